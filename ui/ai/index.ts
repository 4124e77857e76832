// Public API of the AI line suggestion: the service client and the suggestion itself.
export { GenerativeServiceClient } from './client.ts';
export { ApiError } from './apiError.ts';
export { readApiKey } from './apiKey.ts';
export { GenerateContentResult } from './generateContentResult.ts';
export { suggestLine, SUGGESTION_FAILED_MESSAGE } from './suggestLine.ts';
