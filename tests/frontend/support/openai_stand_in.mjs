// A local stand-in for an OpenAI-compatible chat-completions endpoint (the local servers of
// llama.cpp, Ollama, LM Studio, vLLM), speaking its answer and error shapes. The settings name
// it as OPENAI_BASE_URL, `baseUrl` here, which ends in /v1 as users type it.
import { createServer } from 'node:http';

function success(text) {
  return {
    status: 200,
    body: {
      id: 'chatcmpl-1',
      object: 'chat.completion',
      created: 1766000000,
      model: 'llama3',
      choices: [{ index: 0, message: { role: 'assistant', content: text }, finish_reason: 'stop' }],
      usage: { prompt_tokens: 80, completion_tokens: 40, total_tokens: 120 },
    },
  };
}

function failure(status, message) {
  return { status, body: { error: { message, type: 'invalid_request_error', param: null, code: null } } };
}

// `replies` is a list of answers given in turn, each a text (a success) or { status, message }
// (an error); the last one repeats. `requests` holds each request's headers and body.
export async function startOpenaiStandIn(replies) {
  const requests = [];
  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      if (request.method !== 'POST' || request.url !== '/v1/chat/completions') {
        response.writeHead(404).end();
        return;
      }
      requests.push({ headers: request.headers, body: JSON.parse(body) });
      const reply = replies[Math.min(requests.length - 1, replies.length - 1)];
      const { status, body: answer } = typeof reply === 'string' ? success(reply) : failure(reply.status, reply.message);
      response.writeHead(status, { 'Content-Type': 'application/json' });
      response.end(JSON.stringify(answer));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    baseUrl: `http://127.0.0.1:${server.address().port}/v1`,
    requests,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}
