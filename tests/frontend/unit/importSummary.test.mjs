// The Goodreads import's toast: what was added and what was left out, in both modes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { importSummary } from '../../../frontend/src/lib/importSummary.js';

test('the import toast names what was added and what was left out', () => {
  const cases = [
    ['append', 3, 2, 0, 'Imported 3 books; 2 were already in your journal'],
    ['append', 1, 0, 0, 'Imported 1 book'],
    ['append', 5, 0, 0, 'Imported 5 books'],
    ['append', 0, 5, 0, 'No new books; 5 were already in your journal'],
    ['append', 0, 1, 0, 'No new books; 1 was already in your journal'],
    ['append', 1, 1, 1, 'Imported 1 book; 1 was already in your journal; 1 was repeated in the file'],
    ['append', 2, 0, 3, 'Imported 2 books; 3 were repeated in the file'],
    ['replace', 4, 0, 2, 'Replaced your books with 4 imported books; 2 were repeated in the file'],
    ['replace', 1, 0, 0, 'Replaced your books with 1 imported book'],
  ];
  for (const [mode, added, alreadyStored, repeated, expected] of cases) {
    assert.equal(importSummary({ mode, added, alreadyStored, repeated }), expected);
  }
});
