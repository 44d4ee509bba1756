// Merging another computer's conflict copies: a table's rows by id, and an entry log's two
// versions.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isCopyNewer, readConflicts } from '../../../frontend/src/lib/conflictCopies.js';
import { parseNotesFromLog, parseReactionFromLog, withNotes } from '../../../frontend/src/lib/entryLogs.js';
import { chosenLogs, combineLogs } from '../../../frontend/src/lib/logMerge.js';
import { mergePlan } from '../../../frontend/src/lib/mergePlan.js';
import { copySummary, mergedText, waitingText } from '../../../frontend/src/lib/mergeReport.js';
import { mergeTableCopies, mergedRows, planRowMerge } from '../../../frontend/src/lib/rowMerge.js';

const dune = { title: 'Dune', author: 'Frank Herbert', my_rating: 5, id: '1' };
const emma = { title: 'Emma', author: 'Jane Austen', my_rating: 0, id: '2' };
const ficciones = { title: 'Ficciones', author: 'Borges', my_rating: 4, id: '3' };

// The merged table's rows with the newer side of every choice, and the choices as
// [id, differing fields, newer side].
function merged(stored, copy, copyIsNewer = true) {
  const plan = planRowMerge(stored, copy, { copyIsNewer });
  const choices = plan.filter((item) => item.choice).map(({ choice }) => [choice.id, choice.fields, choice.newest]);
  return { rows: mergedRows(plan), choices };
}

describe('planRowMerge: the rows of both sides by id', () => {
  const cases = [
    ['the same rows on both sides are kept once', [dune, emma], [emma, dune], [dune, emma], []],
    ['a row only here is kept', [dune, emma], [dune], [dune, emma], []],
    ['a row only in the copy is added after the stored ones', [dune], [ficciones, dune], [dune, ficciones], []],
    ['rows added on both sides are all kept', [dune, emma], [dune, ficciones], [dune, emma, ficciones], []],
    [
      'a rating read as a number and written as text is the same',
      [dune],
      [{ ...dune, my_rating: '5', summary_path: '' }],
      [dune],
      [],
    ],
    [
      'an id changed on both sides is a choice with the newer side taken',
      [dune, emma],
      [{ ...dune, my_rating: 3, status: 'reading' }, emma],
      [{ ...dune, my_rating: 3, status: 'reading' }, emma],
      [['1', ['my_rating', 'status'], 'copy']],
    ],
    [
      'a row without an id is kept unless a stored row is the same',
      [dune, { title: 'Loose', id: '' }],
      [{ title: 'Loose' }, { title: 'Other', author: 'Someone' }],
      [dune, { title: 'Loose', id: '' }, { title: 'Other', author: 'Someone' }],
      [],
    ],
    [
      'a second row of one id in the copy is kept as a row of its own, under the next free id',
      [dune],
      [dune, { ...dune, title: 'Dune Messiah' }],
      [dune, { ...dune, title: 'Dune Messiah', id: '2' }],
      [],
    ],
    [
      'two entries each computer added under the same next id are both kept',
      [dune, emma],
      [dune, { ...ficciones, id: '2' }],
      [dune, emma, ficciones],
      [],
    ],
    [
      'an entry whose title changed on one side is still one entry',
      [dune],
      [{ ...dune, title: 'Dune (Book 1)' }],
      [{ ...dune, title: 'Dune (Book 1)' }],
      [['1', ['title'], 'copy']],
    ],
    ['an empty copy keeps the table', [dune, emma], [], [dune, emma], []],
    ['an empty table takes the copy', [], [dune, emma], [dune, emma], []],
  ];
  for (const [name, stored, copy, rows, choices] of cases) {
    test(name, () => assert.deepEqual(merged(stored, copy), { rows, choices }));
  }

  test('the stored side is taken when it is the newer, and a pick overrides either', () => {
    const changed = { ...emma, my_rating: 2 };
    const plan = planRowMerge([dune, emma], [dune, changed], { copyIsNewer: false });
    assert.deepEqual(mergedRows(plan), [dune, emma]);
    assert.deepEqual(mergedRows(plan, { 2: 'copy' }), [dune, changed]);
  });
});

describe('isCopyNewer', () => {
  const cases = [
    ['the copy written later', '2026-12-17T10:16:00Z', '2026-12-17T10:15:00Z', true],
    ['the stored file written later', '2026-12-17T10:15:00Z', '2026-12-17T10:16:02Z', false],
    ['both in the same second: this computer keeps its own', '2026-12-17T10:15:00Z', '2026-12-17T10:15:00Z', false],
    ['the stored file gone', '2026-12-17T10:15:00Z', null, true],
  ];
  for (const [name, modified, currentModified, newer] of cases) {
    test(name, () => assert.equal(isCopyNewer({ modified, currentModified }), newer));
  }
});

test('mergeTableCopies merges each copy into what the ones before it left, with picks per file', () => {
  const currentModified = '2026-12-17T10:20:00Z';
  const copyOf = (stamp) => ({
    file: `books.sync-conflict-20261217-${stamp}00-AAAAAAA.csv`,
    modified: `2026-12-17T10:${stamp.slice(2)}:00Z`,
    currentModified,
  });
  const [older, newer] = [copyOf('1015'), copyOf('1030')];
  const copies = [
    { ...older, rows: [{ ...dune, my_rating: 1 }, emma] },
    { ...newer, rows: [{ ...dune, my_rating: 2 }, ficciones] },
  ];
  const { plans, rows } = mergeTableCopies([dune], copies, { [older.file]: { 1: 'copy' } });
  assert.deepEqual(plans.map(({ file }) => file), [older.file, newer.file]);
  assert.deepEqual(plans[1].plan[0].choice.stored, { ...dune, my_rating: 1 }, 'the second copy meets the first pick');
  assert.deepEqual(rows, [{ ...dune, my_rating: 2 }, emma, ficciones]);
});

const log = (notes, reaction = 'Vast.') =>
  `# Dune – Frank Herbert\n- Finished: 2024-01-02\n- Rating: 5/5\n\n## Notes\n${notes}\n\n## Reaction\n${reaction}`;

describe("combineLogs: this computer's log with the other's notes after its own", () => {
  const cases = [
    ['notes of both, each once', log('Sand.'), log('Spice.', 'Other.'), log('Sand.\n\nSpice.')],
    ['the same notes on both sides', log('Sand.'), log('Sand.', 'Other.'), log('Sand.')],
    ['notes that only go on from these', log('Sand.'), log('Sand.\nAnd worms.'), log('Sand.\nAnd worms.')],
    ['notes the other already lost', log('Sand.\nAnd worms.'), log('Sand.'), log('Sand.\nAnd worms.')],
    ['no notes here', log('(none)'), log('Spice.'), log('Spice.')],
    ['no notes there', log('Sand.'), log('(none)'), log('Sand.')],
    [
      'a reaction only the other wrote',
      log('Sand.', '(Could not generate reaction)'),
      log('Spice.'),
      log('Sand.\n\nSpice.', 'Vast.'),
    ],
    [
      'a typed "## Reaction" in the other\'s notes',
      log('Sand.'),
      log('## Reaction\nmine'),
      log('Sand.\n\n## Reaction\nmine'),
    ],
    ['the log gone here', null, log('Spice.'), log('Spice.')],
  ];
  for (const [name, current, other, combined] of cases) {
    test(name, () => {
      const result = combineLogs(current, other);
      assert.equal(result, combined);
      assert.equal(parseReactionFromLog(result), parseReactionFromLog(combined));
    });
  }

  test('a log without a Notes section gets one before its reaction', () => {
    const bare = '# Dune\n\n## Reaction\nVast.';
    const combined = combineLogs(bare, log('Spice.'));
    assert.equal(combined, '# Dune\n\n## Notes\nSpice.\n\n## Reaction\nVast.');
    assert.equal(parseNotesFromLog(withNotes('# Dune', 'Spice.')), 'Spice.');
  });
});

test('chosenLogs writes only the logs a choice changes, copies of one path one after the other', () => {
  const copy = (path, stamp, current, content) => ({
    path,
    file: path.replace('.md', `.sync-conflict-20261217-${stamp}-ABCDEFG.md`),
    modified: '2026-12-17T10:15:00Z',
    currentModified: '2026-12-17T10:16:00Z',
    current,
    content,
  });
  const dunePath = 'logs/books/dune.md';
  const copies = [
    copy(dunePath, '101500', log('Sand.'), log('Spice.')),
    copy(dunePath, '101600', log('Sand.'), log('Worms.')),
    copy('logs/books/emma.md', '101500', log('Emma.'), log('Knightley.')),
    copy('logs/books/gone.md', '101500', null, log('Gone.')),
  ];
  assert.deepEqual(chosenLogs(copies), [], 'this computer\'s is the newer: nothing to write');
  const choices = {
    [copies[0].file]: 'combined',
    [copies[1].file]: 'combined',
    [copies[2].file]: 'current',
    [copies[3].file]: 'other',
  };
  assert.deepEqual(chosenLogs(copies, choices), [
    { path: dunePath, content: log('Sand.\n\nSpice.\n\nWorms.') },
    { path: 'logs/books/gone.md', content: log('Gone.') },
  ]);
});

test('mergePlan leaves out the copies the server could not read and sets aside only those merged', () => {
  const stamp = '20261217-101500-ABCDEFG';
  const times = { modified: '2026-12-17T10:15:00Z', currentModified: '2026-12-17T10:16:00Z' };
  const conflicts = readConflicts({
    tables: [
      {
        table: 'books',
        file: `books.sync-conflict-${stamp}.csv`,
        ...times,
        rows: [{ ...dune, my_rating: '5' }, { ...emma, my_rating: '' }],
      },
      { table: 'movies', file: `movies.sync-conflict-${stamp}.csv`, ...times, error: 'not CSV' },
    ],
    logs: [
      {
        path: 'logs/books/dune.md',
        file: `logs/books/dune.sync-conflict-${stamp}.md`,
        modified: '2026-12-17T10:17:00Z',
        currentModified: '2026-12-17T10:16:00Z',
        content: log('Spice.'),
        current: log('stale'),
      },
    ],
  });
  const journal = { books: [dune], movies: [], logs: { 'logs/books/dune.md': log('Sand.') } };
  const plan = mergePlan(journal, conflicts, { rows: {}, logs: {} });
  assert.deepEqual(
    plan.tables.map(({ part, rows }) => [part, rows]),
    [['books', [dune, emma]]],
  );
  const newer = [{ path: 'logs/books/dune.md', content: log('Spice.') }];
  assert.deepEqual(plan.logs, newer, 'the newer copy, over the log as the page holds it');
  assert.equal(plan.logCopies[0].current, log('Sand.'));
  assert.deepEqual(plan.files, [`books.sync-conflict-${stamp}.csv`, `logs/books/dune.sync-conflict-${stamp}.md`]);
  assert.equal(
    mergedText(plan),
    'Merged the books and 1 log from another computer. The copies were kept in the "sync-conflicts" folder.',
  );
  assert.equal(waitingText(conflicts), "3 changes from another computer clash with this computer's.");
});

describe('copySummary: what merging one table copy does', () => {
  const choice = { choice: { id: '1' } };
  const cases = [
    [[{ row: dune }], "Nothing in it differs from this computer's books."],
    [[{ row: dune }, { row: emma, added: true }], '1 book only the other computer has is added.'],
    [
      [choice, { row: emma, added: true }, { row: ficciones, added: true }],
      '2 books only the other computer has are added; 1 book changed on both: choose which version to keep.',
    ],
  ];
  for (const [plan, text] of cases) test(text, () => assert.equal(copySummary(plan, 'book'), text));
});
