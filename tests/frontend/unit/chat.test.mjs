// The conversation's request: system prompt, message list, and the reply that never fails.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { buildChatRequest, buildSystemPrompt, chat } from '../../../frontend/src/lib/chat.js';

const books = Array.from({ length: 20 }, (_, index) => ({
  title: `Book ${index + 1}`,
  author: `Author ${index + 1}`,
  year: '19' + String(index + 10),
  my_rating: index === 0 ? 4.5 : 4,
}));
const movies = [{ title: 'Stalker', director: 'Andrei Tarkovsky', year: 1979, my_rating: 9 }];

describe('system prompt', () => {
  test('lists the first 15 books and the movies, one line each', () => {
    const lines = buildSystemPrompt(books, movies).split('\n');
    assert.equal(lines[0], "You are quillora, a warm AI companion for discussing books and movies. User's books:");
    assert.equal(lines[1], 'Book 1 by Author 1 (1910) – 4.5/5');
    assert.equal(lines[15], 'Book 15 by Author 15 (1924) – 4/5');
    assert.deepEqual(lines.slice(16), [
      '',
      "User's movies:",
      'Stalker by Andrei Tarkovsky (1979) – 9/10',
      '',
      'Be conversational, insightful, and reference their history when relevant.',
    ]);
  });

  test('an empty list reads "None"; a missing year is left out', () => {
    const imported = [{ title: 'Piranesi', author: '', year: null, my_rating: 5 }];
    assert.equal(
      buildSystemPrompt(imported, []),
      [
        "You are quillora, a warm AI companion for discussing books and movies. User's books:",
        'Piranesi by  – 5/5',
        '',
        "User's movies:",
        'None',
        '',
        'Be conversational, insightful, and reference their history when relevant.',
      ].join('\n'),
    );
  });
});

// The model is the relay's to choose from the settings: a model named here was once sent to every
// provider, Anthropic's name to Gemini and the rest.
test('the request carries the history and the new message as typed, and no model', () => {
  const history = [
    { role: 'user', content: 'Hi' },
    { role: 'assistant', content: 'Hello!' },
  ];
  const body = buildChatRequest('  What next?\n', [], movies, history);
  assert.deepEqual(Object.keys(body), ['max_tokens', 'system', 'messages']);
  assert.equal(body.max_tokens, 1000);
  assert.deepEqual(body.messages, [...history, { role: 'user', content: '  What next?\n' }]);
});

describe('chat', () => {
  // An answer with `status` whose body is `body`, or what `body()` gives or throws.
  const answering = (body, status = 200) => async () => ({
    ok: status === 200,
    status,
    json: async () => (typeof body === 'function' ? body() : body),
  });
  const notJson = () => {
    throw new SyntaxError('Unexpected token < in JSON at position 0');
  };
  const failed = (text) => ({ text, failed: true });
  const NO_REPLY = 'The AI provider sent no reply. Try again.';
  const cases = [
    [
      'the first content text',
      answering({ content: [{ text: 'Try Piranesi.' }] }),
      { text: 'Try Piranesi.', failed: false },
    ],
    [
      "the relay's refusal",
      answering({ error: 'No Gemini API key configured', code: 'no-key', provider: 'gemini' }, 500),
      failed('No Gemini API key is set. Add one in Settings, under AI Provider.'),
    ],
    ['an empty reply text', answering({ content: [{ text: '' }] }), failed(NO_REPLY)],
    ['an empty content list', answering({ content: [] }), failed(NO_REPLY)],
    [
      'a request without an answer',
      async () => {
        throw new TypeError('Failed to fetch');
      },
      failed("Quillora's data server did not answer (Failed to fetch). Restart Quillora if this keeps happening."),
    ],
    ['a reply body that is not JSON', answering(notJson), failed(NO_REPLY)],
    ['a refusal whose body is not JSON', answering(notJson, 502), failed('The AI companion could not answer: status 502')],
  ];
  for (const [name, send, expected] of cases) {
    test(`${name} gives ${JSON.stringify(expected.text)}`, async () => {
      assert.deepEqual(await chat('Hi', [], [], [], send), expected);
    });
  }

  test('sends the request body it built', async () => {
    let sent;
    await chat('Hi', books, movies, [], async (body) => {
      sent = body;
      return { ok: true, status: 200, json: async () => ({ content: [{ text: 'ok' }] }) };
    });
    assert.deepEqual(sent, buildChatRequest('Hi', books, movies, []));
  });
});
