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

test('the request carries the history and the new message as typed', () => {
  const history = [
    { role: 'user', content: 'Hi' },
    { role: 'assistant', content: 'Hello!' },
  ];
  const body = buildChatRequest('  What next?\n', [], movies, history);
  assert.deepEqual(Object.keys(body), ['model', 'max_tokens', 'system', 'messages']);
  assert.equal(body.model, 'claude-sonnet-4-20250514');
  assert.equal(body.max_tokens, 1000);
  assert.deepEqual(body.messages, [...history, { role: 'user', content: '  What next?\n' }]);
});

describe('chat', () => {
  const answering = (body) => async () => ({ json: async () => body });
  const cases = [
    ['the first content text', answering({ content: [{ text: 'Try Piranesi.' }] }), 'Try Piranesi.'],
    ['a relay error answer', answering({ error: 'No Gemini API key configured' }), 'Sorry, something went wrong.'],
    ['an empty reply text', answering({ content: [{ text: '' }] }), 'Sorry, something went wrong.'],
    ['an empty content list', answering({ content: [] }), 'Sorry, something went wrong.'],
    [
      'a request without an answer',
      async () => {
        throw new TypeError('Failed to fetch');
      },
      'Error: Failed to fetch',
    ],
    [
      'a body that is not JSON',
      async () => ({
        json: async () => {
          throw new SyntaxError('Unexpected token < in JSON at position 0');
        },
      }),
      'Error: Unexpected token < in JSON at position 0',
    ],
  ];
  for (const [name, send, expected] of cases) {
    test(`${name} gives ${JSON.stringify(expected)}`, async () => {
      assert.equal(await chat('Hi', [], [], [], send), expected);
    });
  }

  test('sends the request body it built', async () => {
    let sent;
    await chat('Hi', books, movies, [], async (body) => {
      sent = body;
      return { json: async () => ({ content: [{ text: 'ok' }] }) };
    });
    assert.deepEqual(sent, buildChatRequest('Hi', books, movies, []));
  });
});
