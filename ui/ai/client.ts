import { version } from '../../package.json';
import { ApiError } from './apiError.ts';
import { checkApiKey } from './apiKey.ts';
import { GenerateContentResult } from './generateContentResult.ts';
import { readJson, writeJson, type JsonValue } from './json.ts';
import { reasonPhrase } from './reasonPhrases.ts';

export const DEFAULT_ENDPOINT = 'https://generativelanguage.googleapis.com';
export const API_VERSION = 'v1beta';
/** This client and the runtime it runs in, sent as both User-Agent and x-goog-api-client. */
export const CLIENT_IDENTIFICATION = `kvx-novaro/${version} gl-js/web`;
/** A request that gets no answer within this time fails as if the connection had. */
export const DEFAULT_TIMEOUT_MS = 120_000;

/** The page's client of the generative-language service. Holds the key and nothing else. */
export class GenerativeServiceClient {
  readonly #apiKey: string;
  readonly #endpoint: string;
  readonly #timeoutMs: number;

  /** `endpoint` and `timeoutMs` are for tests; the page uses the defaults. */
  constructor(apiKey: string, endpoint = DEFAULT_ENDPOINT, timeoutMs = DEFAULT_TIMEOUT_MS) {
    this.#apiKey = apiKey;
    this.#endpoint = endpoint.replace(/\/$/, '');
    this.#timeoutMs = timeoutMs;
  }

  /** One POST of the prompt to the model; no retry, no streaming. */
  async generateContent(model: string, prompt: string): Promise<GenerateContentResult> {
    checkApiKey(this.#apiKey);
    const url = `${this.#endpoint}/${API_VERSION}/${modelPath(model)}:generateContent`;
    const { status, statusText, contentType, body } = await this.#post(url, requestBody(prompt));

    if (status >= 200 && status <= 299) return new GenerateContentResult(readJson(body));
    const error = contentType.includes('application/json')
      ? readJson(body)
      : builtError(body, status, reasonPhrase(status, statusText));
    const message = writeJson(error);
    throw status >= 400 && status <= 599 ? new ApiError(message, status) : new Error(message);
  }

  async #post(url: string, body: string): Promise<Answer> {
    const abort = new AbortController();
    const timer = setTimeout(() => {
      abort.abort(new Error(`no answer within ${this.#timeoutMs / 1000} s`));
    }, this.#timeoutMs);
    try {
      const response = await fetch(url, {
        method: 'POST',
        // WebKitGTK sends this User-Agent; Chromium keeps its own and drops ours silently.
        headers: {
          'Content-Type': 'application/json',
          'User-Agent': CLIENT_IDENTIFICATION,
          'x-goog-api-client': CLIENT_IDENTIFICATION,
          'x-goog-api-key': this.#apiKey,
        },
        body: new TextEncoder().encode(body),
        credentials: 'omit',
        signal: abort.signal,
      });
      return {
        status: response.status,
        statusText: response.statusText,
        contentType: response.headers.get('Content-Type') ?? '',
        body: await response.text(),
      };
    } catch (failure) {
      // The timer stays armed while the body arrives, so a stalled body fails here too.
      throw new Error(`exception ${describeFailure(failure)} sending request`, { cause: failure });
    } finally {
      clearTimeout(timer);
    }
  }
}

interface Answer {
  status: number;
  statusText: string;
  contentType: string;
  body: string;
}

function modelPath(model: string): string {
  return model.startsWith('models/') || model.startsWith('tunedModels/')
    ? model
    : `models/${model}`;
}

function requestBody(prompt: string): string {
  const part = new Map([['text', prompt]]);
  const content = new Map<string, JsonValue>([
    ['parts', [part]],
    ['role', 'user'],
  ]);
  return writeJson(new Map([['contents', [content]]]));
}

function builtError(body: string, status: number, reason: string): JsonValue {
  const error = new Map<string, JsonValue>([
    ['message', body],
    ['code', status],
    ['status', reason],
  ]);
  return new Map([['error', error]]);
}

/** The transport's own words; Node's fetch keeps the useful part in the cause. */
function describeFailure(failure: unknown): string {
  if (!(failure instanceof Error)) return String(failure);
  const cause = failure.cause;
  return cause instanceof Error && cause.message !== ''
    ? `${failure.message} (${cause.message})`
    : failure.message;
}
