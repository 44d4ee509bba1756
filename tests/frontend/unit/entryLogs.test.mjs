// Entry logs: slugs and paths (with numbered paths for clashing titles), the template and the
// notes read back from it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  composeLog,
  freeLogPath,
  logPathFor,
  parseNotesFromLog,
  slugify,
} from '../../../frontend/src/lib/entryLogs.js';

describe('slugify and logPathFor', () => {
  const cases = [
    ['The Quiet Year', 'the_quiet_year'],
    ['Night & Day!', 'night_day'],
    ['  Echoes', '_echoes'],
    ['Amélie', 'am_lie'],
    ['Blue_Moon', 'blue_moon'],
    ['12 Angry Men', '12_angry_men'],
    ['Night and Day', 'night_and_day'],
    ['NIGHT-AND-DAY', 'night_and_day'],
    ['?!…', ''],
    ['東京物語', ''],
    ['__x__', '_x'],
  ];
  for (const [title, slug] of cases) {
    test(`${JSON.stringify(title)} gives ${JSON.stringify(slug)}`, () => {
      assert.equal(slugify(title), slug);
      assert.equal(logPathFor('book', title), `logs/books/${slug}.md`);
      assert.equal(logPathFor('movie', title), `logs/movies/${slug}.md`);
    });
  }
});

describe('freeLogPath', () => {
  const books = [
    { id: 'a', title: 'Dune', summary_path: 'logs/books/dune.md' },
    { id: 'b', title: 'Dune', summary_path: 'logs/books/dune-2.md' },
  ];
  const cases = [
    ['an unused title keeps its own path', 'Emma', {}, undefined, 'logs/books/emma.md'],
    ['a path held by other entries is numbered past them', 'DUNE!', {}, 'new', 'logs/books/dune-3.md'],
    ['a log without an entry still counts', 'Emma', { 'logs/books/emma.md': '# Emma' }, 'new', 'logs/books/emma-2.md'],
    ['the entry itself does not count against its path', 'Dune', {}, 'a', 'logs/books/dune.md'],
    ['the empty slug is numbered too', '?!', { 'logs/books/.md': 'x' }, 'new', 'logs/books/-2.md'],
  ];
  for (const [name, title, logs, id, expected] of cases) {
    test(name, () => {
      assert.equal(freeLogPath('book', title, { entries: books, logs, id }), expected);
    });
  }

  test('paths spoken for by writes under way count as taken', () => {
    const taken = new Set(['logs/movies/heat.md']);
    assert.equal(freeLogPath('movie', 'Heat', { taken }), 'logs/movies/heat-2.md');
  });
});

describe('composeLog', () => {
  test('a book with notes of two lines', () => {
    const book = {
      title: 'Dune',
      author: 'Frank Herbert',
      date_finished: '2025-01-02',
      my_rating: 4,
      notes: 'Sand.\nSpice.',
    };
    assert.equal(
      composeLog('book', book, 'Line one.\nLine two.'),
      '# Dune – Frank Herbert\n- Finished: 2025-01-02\n- Rating: 4/5\n\n## Notes\nSand.\nSpice.\n\n## Reaction\nLine one.\nLine two.',
    );
  });

  test('a movie without director or notes', () => {
    const movie = { title: 'Heat', director: '', date_watched: '2024-12-31', my_rating: 9 };
    const log = composeLog('movie', movie, 'Wow.');
    assert.equal(log, '# Heat – \n- Watched: 2024-12-31\n- Rating: 9/10\n\n## Notes\n(none)\n\n## Reaction\nWow.');
    assert.equal(log.split('\n')[5], '(none)');
  });

  test('notes of spaces are written as they are', () => {
    const log = composeLog('book', { title: 'T', author: 'A', date_finished: 'd', my_rating: 1, notes: '   ' }, 'R');
    assert.equal(log.split('\n')[5], '   ');
  });
});

describe('parseNotesFromLog', () => {
  const log = (notes) =>
    composeLog('book', { title: 'T', author: 'A', date_finished: 'd', my_rating: 3, notes }, 'Reaction.');
  const cases = [
    ['notes of two lines come back with their line feed', log('first line\nsecond line'), 'first line\nsecond line'],
    ['empty notes come back as "(none)"', log(''), '(none)'],
    ['a line beginning with "## " ends the notes', log('kept\n## cut here\nand this'), 'kept'],
    ['"##" without a space does not', log('a\n##b'), 'a\n##b'],
    ['white space at both ends goes', '## Notes\n \t kept \n\n', 'kept'],
    ['a log without a Notes section', '# T – A\n## Reaction\nR', ''],
    ['"## Notes" not followed by a line feed', '## Notes', ''],
    ['an empty log', '', ''],
    ['no log at all', undefined, ''],
  ];
  for (const [name, text, expected] of cases) {
    test(name, () => {
      assert.equal(parseNotesFromLog(text), expected);
    });
  }
});
