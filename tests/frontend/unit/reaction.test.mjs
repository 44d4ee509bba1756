// The reaction prompt, the request sent to the relay and how its answer is read.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  askForReaction,
  generateReaction,
  reactionPrompt,
  REACTION_FALLBACK,
} from '../../../frontend/src/lib/reaction.js';

const INSTRUCTION =
  "Write exactly 3 sentences: 1) their emotional reaction, 2) why they liked/disliked it, 3) connection to their tastes. Don't mention being an AI.";

describe('reactionPrompt', () => {
  test('a book with a context of books and movies', () => {
    const books = [
      { title: 'Emma', year: '1815', my_rating: 4.5 },
      { title: 'Dune', year: 1965, my_rating: 5 },
    ];
    const movies = [{ title: 'Heat', year: 1995, my_rating: 9 }];
    const item = { title: 'Ulysses', author: 'James Joyce', year: 1922, my_rating: 3, notes: 'Long.\nDense.' };
    assert.equal(
      reactionPrompt('book', item, books, movies),
      [
        'You are quillora, an AI that contextualizes reactions to books.',
        '',
        'The book: Ulysses by James Joyce (1922), rated 3/5',
        'Notes: Long.\nDense.',
        '',
        "User's books:",
        'Emma (1815) – 4.5/5\nDune (1965) – 5/5',
        '',
        "User's movies:",
        'Heat (1995) – 9/10',
        '',
        INSTRUCTION,
      ].join('\n'),
    );
  });

  test('a movie with empty notes and empty lists', () => {
    const item = { title: 'Heat', director: 'Michael Mann', year: 1995, my_rating: 10, notes: '' };
    const lines = reactionPrompt('movie', item, [], []).split('\n');
    assert.equal(lines[0], 'You are quillora, an AI that contextualizes reactions to movies.');
    assert.equal(lines[2], 'The movie: Heat by Michael Mann (1995), rated 10/10');
    assert.equal(lines[3], 'Notes: none');
    assert.deepEqual(lines.slice(5, 10), ["User's books:", 'None', '', "User's movies:", 'None']);
    assert.equal(lines.length, 12);
  });

  test('only the first ten entries of each list are given', () => {
    const books = Array.from({ length: 12 }, (_, index) => ({ title: `B${index}`, year: 2000, my_rating: 3 }));
    const prompt = reactionPrompt('book', { title: 'T', author: 'A', year: 2001, my_rating: 3 }, books, []);
    assert.match(prompt, /B9 \(2000\) – 3\/5\n\nUser's movies:/);
    assert.doesNotMatch(prompt, /B10/);
  });

  test('a missing year is left out and a missing rating shown as "?", never as null', () => {
    const prompt = reactionPrompt(
      'book',
      { title: 'T', author: 'A', year: null, my_rating: 2 },
      [{ title: 'X', year: '' }],
      [],
    );
    assert.match(prompt, /^The book: T by A, rated 2\/5$/m);
    assert.match(prompt, /^X – \?\/5$/m);
  });

  test('an entry not yet read or watched is told by its shelf, not by a rating of 0', () => {
    const prompt = reactionPrompt(
      'movie',
      { title: 'Heat', director: 'M', my_rating: 0, status: 'watchlist' },
      [{ title: 'Dune', my_rating: 0, status: 'did-not-finish' }],
      [{ title: 'Alien', my_rating: 8, status: '' }],
    );
    assert.match(prompt, /^The movie: Heat by M, on the shelf Watchlist$/m);
    assert.match(prompt, /^Dune – Did not finish$/m);
    assert.match(prompt, /^Alien – 8\/10$/m);
  });
});

describe('generateReaction', () => {
  const item = { title: 'Heat', director: 'Michael Mann', year: 1995, my_rating: 9, notes: '' };

  test('sends the prompt as one user message with the fixed limit, the model left to the relay', async () => {
    const sent = [];
    const send = async (body) => {
      sent.push(body);
      return { json: async () => ({ content: [{ text: 'Three sentences.' }] }) };
    };
    assert.equal(await generateReaction('movie', item, [], [], send), 'Three sentences.');
    assert.deepEqual(sent, [
      {
        max_tokens: 300,
        messages: [{ role: 'user', content: reactionPrompt('movie', item, [], []) }],
      },
    ]);
  });

  const failures = [
    ['an empty text', async () => ({ json: async () => ({ content: [{ text: '' }] }) })],
    ['no content list', async () => ({ json: async () => ({ error: 'No Gemini API key configured' }) })],
    ['an empty content list', async () => ({ json: async () => ({ content: [] }) })],
    ['a body that is not JSON', async () => ({ json: async () => JSON.parse('<html>') })],
    ['a request that cannot be sent', async () => Promise.reject(new TypeError('Failed to fetch'))],
  ];
  for (const [name, send] of failures) {
    test(`${name} gives the fallback`, async () => {
      assert.equal(await generateReaction('movie', item, [], [], send), REACTION_FALLBACK);
    });
  }
  test('the fallback text', () => assert.equal(REACTION_FALLBACK, '(Could not generate reaction)'));
});

// What the detail dialog's "Write reaction" tells: the text, or why there is none.
describe('askForReaction', () => {
  const item = { title: 'Heat', director: 'Michael Mann', year: 1995, my_rating: 9, notes: '' };
  const answer = (status, body) => async () => ({ ok: status === 200, status, json: async () => body });
  const QUOTA = { error: 'RESOURCE_EXHAUSTED: quota', code: 'refused', provider: 'gemini', status: 429 };
  const cases = [
    ['a reply', answer(200, { content: [{ text: 'Three.' }] }), { reaction: 'Three.' }],
    ["a provider's refusal: the relay's own failure", answer(500, QUOTA), { error: QUOTA }],
    ['an empty text', answer(200, { content: [{ text: '' }] }), { error: { error: 'the AI answered without text' } }],
    [
      'a body that is not JSON',
      async () => ({ ok: false, status: 502, json: async () => JSON.parse('<') }),
      { error: { error: 'status 502' } },
    ],
    [
      'a request that cannot be sent',
      async () => Promise.reject(new TypeError('Failed to fetch')),
      { error: { error: 'Failed to fetch' } },
    ],
  ];
  for (const [name, send, expected] of cases) {
    test(name, async () => assert.deepEqual(await askForReaction('movie', item, [], [], send), expected));
  }
});
