// TEMPORARY placeholder until the client lands (AI issue).
export type GenerateContentResult = unknown;

export class ApiError extends Error {
  override readonly name = 'ApiError';
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

/** The key the host hands the page as globalThis.__KVX_CONFIG__.apiKey; empty when absent. */
export function readApiKey(scope: object): string {
  const config = (scope as { __KVX_CONFIG__?: { apiKey?: unknown } }).__KVX_CONFIG__;
  return typeof config?.apiKey === 'string' ? config.apiKey : '';
}

export class GenerativeServiceClient {
  readonly #apiKey: string;
  constructor(apiKey: string) {
    this.#apiKey = apiKey;
  }
  async generateContent(_model: string, _prompt: string): Promise<GenerateContentResult> {
    void this.#apiKey;
    throw new Error('API key is missing. Please provide a valid API key.');
  }
}
