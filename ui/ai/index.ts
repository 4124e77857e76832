// Public API of the AI line suggestion: the service client and the suggestion itself.
export { GenerativeServiceClient, ApiError, readApiKey } from './client.ts';
export type { GenerateContentResult } from './client.ts';
export { suggestLine, SUGGESTION_FAILED_MESSAGE } from './suggestLine.ts';
