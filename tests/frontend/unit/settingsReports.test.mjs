// What the Settings page says about snapshots, folders and an import from another service.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { folderContents } from '../../../frontend/src/lib/folderReport.js';
import { importedSummary, previewCounts, replaceQuestion } from '../../../frontend/src/lib/importReport.js';
import { snapshotTime } from '../../../frontend/src/lib/snapshotNames.js';

test('a snapshot is named by its local time, a second one in the same second by its number', () => {
  const cases = [
    ['2026-12-16T10-31-00', 'Dec 16, 2026, 10:31:00'],
    ['2026-01-02T00-00-09-3', 'Jan 2, 2026, 00:00:09 (3)'],
    ['2026-12-16 10:31', '2026-12-16 10:31'],
    ['2026-12-16T10-31-00-', '2026-12-16T10-31-00-'],
  ];
  for (const [name, shown] of cases) assert.equal(snapshotTime(name), shown, name);
});

test('what a folder holds, as inspected', () => {
  const folder = { exists: true, books: 0, movies: 0, logs: 0, covers: 0, settings: false, journal: false };
  const cases = [
    [{ exists: false }, 'does not exist yet'],
    [{}, 'holds no journal'],
    [{ journal: true }, 'holds an empty journal'],
    [{ journal: true, books: 12, movies: 1, covers: 2, settings: true }, 'holds 12 books, 1 movie, 2 covers, and your settings'],
    [{ settings: true }, 'holds your settings'],
  ];
  for (const [inspected, text] of cases) assert.equal(folderContents({ ...folder, ...inspected }), text);
});

test('the preview, the Replace question and the toast count each kind the file holds', () => {
  const plan = (book, movie, skipped = 0) => ({
    counts: { book, movie },
    skipped: Array.from({ length: skipped }, (_, row) => ({ row, reason: 'no title' })),
  });
  const none = { added: 0, alreadyStored: 0, removed: 0 };
  const both = plan({ added: 3, alreadyStored: 1, removed: 12 }, { added: 1, alreadyStored: 2, removed: 0 }, 2);
  assert.deepEqual(previewCounts(both, ['book', 'movie']), {
    added: '3 books and 1 movie will be added',
    alreadyStored: '3 already in your journal will be skipped',
    skipped: '2 rows of the file skipped',
  });
  assert.deepEqual(previewCounts(plan({ ...none, alreadyStored: 4 }, none), ['book']), {
    added: 'Nothing new will be added',
    alreadyStored: '4 already in your journal will be skipped',
    skipped: null,
  });
  assert.match(replaceQuestion(both, ['book', 'movie']).message, /removes 12 stored books and keeps only/);
  assert.equal(replaceQuestion(plan(none, { ...none, added: 2 }), ['movie']), null, 'nothing stored to remove');

  const snapshot = '2026-12-16T10-31-00';
  assert.equal(
    importedSummary(both, ['book', 'movie'], 'append', snapshot),
    'Imported 3 books and 1 movie; 3 were already in your journal; 2 rows skipped. Restore snapshot Dec 16, 2026, 10:31:00 to undo.',
  );
  assert.equal(
    importedSummary(plan({ ...none, alreadyStored: 1 }, none), ['book'], 'append', snapshot),
    'No new entries; 1 was already in your journal. Restore snapshot Dec 16, 2026, 10:31:00 to undo.',
  );
  assert.equal(
    importedSummary(plan(none, { ...none, added: 2 }), ['movie'], 'replace', snapshot),
    'Replaced your movies with 2 movies. Restore snapshot Dec 16, 2026, 10:31:00 to undo.',
  );
});
