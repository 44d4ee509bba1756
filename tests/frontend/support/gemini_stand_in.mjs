// A local stand-in for the Gemini API, speaking its generateContent answer and error shapes.
// The data server reaches it through QUILLORA_GEMINI_BASE_URL.
import { createServer } from 'node:http';

const GENERATE_PATH = /^\/v1beta\/models\/[^/:]+:generateContent$/;

function success(text) {
  return {
    status: 200,
    body: {
      candidates: [{ content: { parts: [{ text }], role: 'model' }, finishReason: 'STOP', index: 0 }],
      usageMetadata: { promptTokenCount: 80, candidatesTokenCount: 40, totalTokenCount: 120 },
      modelVersion: 'gemini-2.0-flash-lite',
    },
  };
}

function failure(status, message) {
  const names = { 400: 'INVALID_ARGUMENT', 429: 'RESOURCE_EXHAUSTED', 500: 'INTERNAL', 503: 'UNAVAILABLE' };
  return { status, body: { error: { code: status, message, status: names[status] ?? 'UNKNOWN' } } };
}

// `replies` is a list of answers given in turn, each a text (a success) or
// { status, message } (an error); the last one repeats. `hold()` keeps the answers to the
// requests that arrive from then on back until the returned release function is called;
// `letThrough()` answers the requests that arrive after it at once again, the held ones still
// waiting for their release.
export async function startGeminiStandIn(replies) {
  const prompts = [];
  let answered = 0;
  let gate = Promise.resolve();

  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', async () => {
      if (request.method !== 'POST' || !GENERATE_PATH.test(request.url)) {
        response.writeHead(404).end();
        return;
      }
      prompts.push(JSON.parse(body).contents[0].parts[0].text);
      const reply = replies[Math.min(answered, replies.length - 1)];
      answered += 1;
      await gate;
      const { status, body: answer } =
        typeof reply === 'string' ? success(reply) : failure(reply.status, reply.message);
      response.writeHead(status, { 'Content-Type': 'application/json; charset=UTF-8' });
      response.end(JSON.stringify(answer));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

  return {
    baseUrl: `http://127.0.0.1:${server.address().port}`,
    prompts,
    hold() {
      let release;
      gate = new Promise((resolve) => (release = resolve));
      return release;
    },
    letThrough() {
      gate = Promise.resolve();
    },
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}
