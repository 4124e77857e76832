/** The key the host hands the page as globalThis.__KVX_CONFIG__.apiKey; empty when absent. */
export function readApiKey(scope: object): string {
  const config = (scope as { __KVX_CONFIG__?: { apiKey?: unknown } }).__KVX_CONFIG__;
  return typeof config?.apiKey === 'string' ? config.apiKey : '';
}

export const EPHEMERAL_TOKEN_MESSAGE = 'Ephemeral tokens are only supported by the live API.';
export const MISSING_KEY_MESSAGE = 'API key is missing. Please provide a valid API key.';

/**
 * Refuses a key the service would reject anyway, before anything is sent: an ephemeral
 * token (a resource name in the service's "auth_tokens" collection) only works with the
 * live API, and an empty key means the host was started without one.
 */
export function checkApiKey(apiKey: string): void {
  if (apiKey.startsWith('auth_tokens/')) throw new Error(EPHEMERAL_TOKEN_MESSAGE);
  if (apiKey === '') throw new Error(MISSING_KEY_MESSAGE);
}
