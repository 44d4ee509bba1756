// An imported entry carries exactly the members its table stores (but the id and the log path,
// which the import gives), so that no importer sends a member the server refuses.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { storedFields } from '../../../frontend/src/lib/entryFields.js';
import { journalEntry } from '../../../frontend/src/lib/imports/journalEntry.js';

test('an imported book and film have the members of their tables, in order', () => {
  const givenByTheImport = new Set(['id', 'summary_path']);
  const cases = [
    ['book', storedFields('book')],
    // A film has no ISBN.
    ['movie', storedFields('movie').filter((field) => field !== 'isbn')],
  ];
  for (const [type, fields] of cases) {
    assert.deepEqual(
      Object.keys(journalEntry(type, { title: 'T', tags: ['x'] })),
      fields.filter((field) => !givenByTheImport.has(field)),
      type,
    );
  }
});
