import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { afterAll, afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { version } from '../../package.json';
import { ApiError } from './apiError.ts';
import { CLIENT_IDENTIFICATION, DEFAULT_ENDPOINT, GenerativeServiceClient } from './client.ts';
import { MULTIPLE_CANDIDATES_WARNING } from './generateContentResult.ts';

const KEY = 'test-key-7f3a9c';

interface SeenRequest {
  method: string;
  url: string;
  /** Header names as they came on the wire, lower-cased, in order. */
  headerNames: string[];
  headers: IncomingMessage['headers'];
  body: Buffer;
}

type Responder = (request: IncomingMessage, response: ServerResponse) => void;

// A stand-in for the service on 127.0.0.1: records every request and answers with the
// responder the test sets.
let server: Server;
let endpoint: string;
let seen: SeenRequest[] = [];
let respond: Responder = (_request, response) => response.end();

beforeAll(async () => {
  server = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      seen.push({
        method: request.method ?? '',
        url: request.url ?? '',
        headerNames: request.rawHeaders.filter((_, i) => i % 2 === 0).map((n) => n.toLowerCase()),
        headers: request.headers,
        body: Buffer.concat(chunks),
      });
      respond(request, response);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no address');
  endpoint = `http://127.0.0.1:${address.port}`;
});

afterEach(() => {
  seen = [];
  server.closeAllConnections();
  vi.restoreAllMocks();
});

afterAll(async () => {
  await new Promise((resolve) => server.close(resolve));
});

function answerWith(status: number, contentType: string, body: string): void {
  respond = (_request, response) => {
    response.writeHead(status, { 'Content-Type': contentType });
    response.end(body);
  };
}

function answerJson(body: unknown): void {
  answerWith(200, 'application/json; charset=UTF-8', JSON.stringify(body));
}

function client(key = KEY): GenerativeServiceClient {
  return new GenerativeServiceClient(key, endpoint);
}

function silenceWarnings() {
  return vi.spyOn(console, 'warn').mockImplementation(() => {});
}

async function failureOf(promise: Promise<unknown>): Promise<Error> {
  const outcome = await promise.then(
    () => undefined,
    (error: unknown) => error,
  );
  if (!(outcome instanceof Error)) throw new Error(`expected a failure, got ${String(outcome)}`);
  return outcome;
}

describe('the request on the wire', () => {
  test('one POST with the compact body and exactly its own four headers', async () => {
    answerJson({ candidates: [] });
    await client().generateContent('gemini-2.5-flash', 'Hi');

    expect(seen).toHaveLength(1);
    const [request] = seen;
    expect(request?.method).toBe('POST');
    expect(request?.url).toBe('/v1beta/models/gemini-2.5-flash:generateContent');
    expect(request?.body.toString('utf8')).toBe(
      '{"contents":[{"parts":[{"text":"Hi"}],"role":"user"}]}',
    );
    expect(request?.headers['content-type']).toBe('application/json');
    expect(request?.headers['user-agent']).toBe(CLIENT_IDENTIFICATION);
    expect(request?.headers['x-goog-api-client']).toBe(CLIENT_IDENTIFICATION);
    expect(request?.headers['x-goog-api-key']).toBe(KEY);
    expect(Number(request?.headers['content-length'])).toBe(request?.body.length);
    // Everything else is what Node's fetch adds for any request.
    const transport = [
      'host',
      'connection',
      'content-length',
      'accept',
      'accept-language',
      'sec-fetch-mode',
      'accept-encoding',
    ];
    const own = request?.headerNames.filter((name) => !transport.includes(name));
    expect(own?.sort()).toEqual([
      'content-type',
      'user-agent',
      'x-goog-api-client',
      'x-goog-api-key',
    ]);
  });

  test('the identification names this client with its version, then the runtime', () => {
    expect(CLIENT_IDENTIFICATION).toBe(`kvx-novaro/${version} gl-js/web`);
    expect(CLIENT_IDENTIFICATION).toMatch(/^[^\s/]+\/[^\s/]+ [^\s/]+\/web$/);
  });

  test('the key goes nowhere but its header', async () => {
    answerWith(401, 'text/plain', 'denied');
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'Hi'));
    const [request] = seen;
    expect(request?.url).not.toContain(KEY);
    expect(request?.body.toString('utf8')).not.toContain(KEY);
    expect(
      Object.entries(request?.headers ?? {}).filter(([, v]) => String(v).includes(KEY)),
    ).toEqual([['x-goog-api-key', KEY]]);
    expect(error.message).not.toContain(KEY);
  });

  test('the prompt is escaped only where the wire format says so', async () => {
    answerJson({});
    const prompt = 'Line 1\n"Quote" \\ back\t\b\f\r\u0001\u001f/ é ☢ 🔥 \u2028\u2029\u007f end';
    await client().generateContent('gemini-2.5-flash', prompt);
    expect(seen[0]?.body.toString('utf8')).toBe(
      '{"contents":[{"parts":[{"text":"Line 1\\n\\"Quote\\" \\\\ back\\t\\b\\f\\r\\u0001\\u001f/ é ☢ 🔥 \u2028\u2029\u007f end"}],"role":"user"}]}',
    );
  });

  test('a lone surrogate goes out unescaped, as UTF-8 makes it: the replacement character', async () => {
    answerJson({});
    await client().generateContent('gemini-2.5-flash', 'a\ud800b');
    expect(seen[0]?.body).toEqual(
      Buffer.from('{"contents":[{"parts":[{"text":"a\ufffdb"}],"role":"user"}]}', 'utf8'),
    );
  });

  test.each([
    ['gemini-2.5-flash', '', '/v1beta/models/gemini-2.5-flash:generateContent'],
    ['models/gemini-2.5-pro', '', '/v1beta/models/gemini-2.5-pro:generateContent'],
    ['tunedModels/my-tune', '', '/v1beta/tunedModels/my-tune:generateContent'],
    ['gemini-2.5-flash', '/', '/v1beta/models/gemini-2.5-flash:generateContent'],
  ])('model %j under endpoint%j goes to %s', async (model, endpointEnd, path) => {
    answerJson({});
    await new GenerativeServiceClient(KEY, endpoint + endpointEnd).generateContent(model, 'x');
    expect(seen.map((request) => request.url)).toEqual([path]);
  });

  test('the page talks to the service itself by default', () => {
    expect(DEFAULT_ENDPOINT).toBe('https://generativelanguage.googleapis.com');
  });
});

describe('keys refused before sending', () => {
  test.each([
    ['auth_tokens/abc123', 'Ephemeral tokens are only supported by the live API.'],
    ['auth_tokens/', 'Ephemeral tokens are only supported by the live API.'],
    ['', 'API key is missing. Please provide a valid API key.'],
  ])('key %j fails with %j and sends nothing', async (key, message) => {
    answerJson({});
    const error = await failureOf(client(key).generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toBe(message);
    expect(seen).toEqual([]);
  });

  test('a key that merely contains the token collection name is sent', async () => {
    answerJson({});
    await client('key-auth_tokens/1').generateContent('gemini-2.5-flash', 'x');
    expect(seen).toHaveLength(1);
  });
});

describe('a successful answer', () => {
  test.each([
    [
      'text parts joined in order',
      { candidates: [{ content: { parts: [{ text: 'Hel' }, { text: 'lo' }], role: 'model' } }] },
      'Hello',
      [],
    ],
    [
      'thought parts left out',
      {
        candidates: [
          { content: { parts: [{ text: 'Planning...', thought: true }, { text: 'Go away.' }] } },
        ],
      },
      'Go away.',
      [],
    ],
    [
      'only a thought part: no text',
      { candidates: [{ content: { parts: [{ text: 'Hmm', thought: true }] } }] },
      undefined,
      [],
    ],
    [
      'no candidates: no text, no warning',
      { usageMetadata: { totalTokenCount: 3 } },
      undefined,
      [],
    ],
    [
      'two candidates: the first one, with a warning',
      {
        candidates: [
          { content: { parts: [{ text: 'First' }] } },
          { content: { parts: [{ text: 'Second' }] } },
        ],
      },
      'First',
      [MULTIPLE_CANDIDATES_WARNING],
    ],
  ])('%s', async (_name, answer, text, warnings) => {
    const warn = silenceWarnings();
    answerJson(answer);
    const result = await client().generateContent('gemini-2.5-flash', 'x');
    expect(result.text).toBe(text);
    expect(warn.mock.calls).toEqual(warnings.map((warning) => [warning]));
  });

  test('a body in UTF-8 without a charset is read as UTF-8', async () => {
    answerWith(200, 'application/json', '{"candidates":[{"content":{"parts":[{"text":"Ça ☢"}]}}]}');
    const result = await client().generateContent('gemini-2.5-flash', 'x');
    expect(result.text).toBe('Ça ☢');
  });

  test("a body that is not JSON fails with the JSON reader's error", async () => {
    answerWith(200, 'application/json', '<html>oops</html>');
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error).toBeInstanceOf(SyntaxError);
    expect(error.message).toBe(messageOf(() => JSON.parse('<html>oops</html>')));
  });
});

describe('an error answer', () => {
  test('503 in plain text: ApiError with the built error object', async () => {
    answerWith(503, 'text/plain', 'The model is overloaded.');
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error).toBeInstanceOf(ApiError);
    expect(error.name).toBe('ApiError');
    expect((error as ApiError).status).toBe(503);
    expect(error.message).toBe(
      '{"error":{"message":"The model is overloaded.","code":503,"status":"Service Unavailable"}}',
    );
    expect(seen).toHaveLength(1);
  });

  test('404 in JSON: the parsed object, compact, its members in the order they came', async () => {
    const body = `{
      "error": {
        "code": 404,
        "message": "models/nope is not found for API version v1beta, or is not supported.",
        "status": "NOT_FOUND",
        "details": [{ "10": "ten", "2": "two", "@type": "x/y", "ratio": 1.50, "ok": true, "n": null }]
      }
    }`;
    answerWith(404, 'application/json; charset=UTF-8', body);
    const error = await failureOf(client().generateContent('nope', 'x'));
    expect(error).toBeInstanceOf(ApiError);
    expect((error as ApiError).status).toBe(404);
    expect(error.message).toBe(
      '{"error":{"code":404,"message":"models/nope is not found for API version v1beta, or is not supported.","status":"NOT_FOUND","details":[{"10":"ten","2":"two","@type":"x/y","ratio":1.5,"ok":true,"n":null}]}}',
    );
  });

  test('the reason phrase falls back to the standard one when the transport gives none', async () => {
    respond = (request) => {
      request.socket.end(
        'HTTP/1.1 429 \r\nContent-Type: text/plain\r\nContent-Length: 4\r\nConnection: close\r\n\r\nslow',
      );
    };
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toBe(
      '{"error":{"message":"slow","code":429,"status":"Too Many Requests"}}',
    );
  });

  test("the transport's own reason phrase is kept", async () => {
    respond = (_request, response) => {
      response.writeHead(500, 'Kaput', { 'Content-Type': 'text/html' });
      response.end('<p>"bad"</p>');
    };
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toBe(
      '{"error":{"message":"<p>\\"bad\\"</p>","code":500,"status":"Kaput"}}',
    );
  });

  test.each([
    [
      'Application/JSON',
      '{"a":1}',
      '{"error":{"message":"{\\"a\\":1}","code":400,"status":"Bad Request"}}',
    ],
    ['text/x-application/json-ish', '{"a":1}', '{"a":1}'],
  ])('the content type %j is matched case-sensitively', async (contentType, body, message) => {
    answerWith(400, contentType, body);
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toBe(message);
  });

  test("an error body claimed as JSON that does not parse fails with the JSON reader's error", async () => {
    answerWith(500, 'application/json', 'Internal error');
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error).toBeInstanceOf(SyntaxError);
    expect(error.message).toBe(messageOf(() => JSON.parse('Internal error')));
  });

  test('a status outside 200 to 599 is a plain error with the same message', async () => {
    answerWith(300, 'text/plain', 'pick one');
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error).not.toBeInstanceOf(ApiError);
    expect(error.name).toBe('Error');
    expect(error.message).toBe(
      '{"error":{"message":"pick one","code":300,"status":"Multiple Choices"}}',
    );
  });
});

describe('no answer', () => {
  test('a connection closed before the answer fails as a sending exception, once', async () => {
    respond = (request) => request.socket.destroy();
    const error = await failureOf(client().generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toMatch(/^exception \S.* sending request$/);
    expect(error).not.toBeInstanceOf(ApiError);
    expect(seen).toHaveLength(1);
  });

  test('a refused connection fails the same way', async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const address = closed.address();
    await new Promise((resolve) => closed.close(resolve));
    if (address === null || typeof address === 'string') throw new Error('no address');
    const error = await failureOf(
      new GenerativeServiceClient(KEY, `http://127.0.0.1:${address.port}`).generateContent(
        'gemini-2.5-flash',
        'x',
      ),
    );
    expect(error.message).toMatch(/^exception .*ECONNREFUSED.* sending request$/);
    expect(error.message).not.toContain(KEY);
  });

  test.each([
    ['no status line', () => {}],
    [
      'a body that stops half way',
      (_request: IncomingMessage, response: ServerResponse) => {
        response.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': '100' });
        response.write('{"candidates":');
      },
    ],
  ])('%s fails after the time limit like a lost connection', async (_name, responder) => {
    respond = responder;
    const impatient = new GenerativeServiceClient(KEY, endpoint, 200);
    const error = await failureOf(impatient.generateContent('gemini-2.5-flash', 'x'));
    expect(error.message).toBe('exception no answer within 0.2 s sending request');
  });
});

function messageOf(action: () => unknown): string {
  try {
    action();
  } catch (error) {
    return (error as Error).message;
  }
  throw new Error('expected a throw');
}
