// How the settings file's keys and web storage's combine at the start, and which keys the
// settings file is known to hold.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { heldAfter, keysFromSettingsFile } from '../../../frontend/src/lib/keySettings.js';

const EMPTY_FILE = { ANTHROPIC_API_KEY: '', GEMINI_API_KEY: '', TMDB_API_KEY: '', AI_PROVIDER: '', USER_NAME: 'Ada' };

describe('keysFromSettingsFile', () => {
  const cases = [
    ['a key the file holds replaces web storage', { GEMINI_API_KEY: 'g' }, [], { GEMINI_API_KEY: 'g' }],
    ['a key the file never held keeps web storage', {}, [], {}],
    ['a key the file held and no longer does is cleared', {}, ['TMDB_API_KEY'], { TMDB_API_KEY: '' }],
    [
      'each key on its own',
      { ANTHROPIC_API_KEY: 'a' },
      ['ANTHROPIC_API_KEY', 'TMDB_API_KEY'],
      { ANTHROPIC_API_KEY: 'a', TMDB_API_KEY: '' },
    ],
  ];
  for (const [name, stored, held, expected] of cases) {
    test(name, () => {
      assert.deepEqual(keysFromSettingsFile({ ...EMPTY_FILE, ...stored }, held), expected);
    });
  }
});

describe('heldAfter', () => {
  const cases = [
    ['a sent key is held', [], { TMDB_API_KEY: 'k' }, ['TMDB_API_KEY']],
    ['a key sent empty is held too: its line is in the file', [], { TMDB_API_KEY: '' }, ['TMDB_API_KEY']],
    ['the provider is no key', ['GEMINI_API_KEY'], { AI_PROVIDER: 'gemini' }, ['GEMINI_API_KEY']],
    [
      'keys held before stay, each once',
      ['GEMINI_API_KEY'],
      { GEMINI_API_KEY: 'g', ANTHROPIC_API_KEY: 'a' },
      ['GEMINI_API_KEY', 'ANTHROPIC_API_KEY'],
    ],
  ];
  for (const [name, held, sent, expected] of cases) {
    test(name, () => {
      assert.deepEqual(heldAfter(held, sent), expected);
    });
  }
});
