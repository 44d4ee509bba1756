// Entry logs: slugs and paths (with numbered paths for clashing titles), the template and the
// notes read back from it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  composeLog,
  cutToBytes,
  freeLogPath,
  logNameFor,
  logPathFor,
  logPathReserver,
  needsReaction,
  parseNotesFromLog,
  parseReactionFromLog,
  reactionForLog,
  slugify,
  withReaction,
} from '../../../frontend/src/lib/entryLogs.js';
import { REACTION_FALLBACK } from '../../../frontend/src/lib/reaction.js';

// Titles in plain ASCII give the slugs they always gave: runs of characters other than a-z and
// 0-9 become one underscore, trailing ones go.
describe('slugify: ASCII titles as before', () => {
  const cases = [
    ['The Quiet Year', 'the_quiet_year'],
    ['Night & Day!', 'night_day'],
    ['  Echoes', '_echoes'],
    ['Blue_Moon', 'blue_moon'],
    ['12 Angry Men', '12_angry_men'],
    ['Night and Day', 'night_and_day'],
    ['NIGHT-AND-DAY', 'night_and_day'],
    ['__x__', '_x'],
    ['Dr. Strangelove or: How I Learned to Stop Worrying', 'dr_strangelove_or_how_i_learned_to_stop_worrying'],
    ['?!', ''],
    ['', ''],
  ];
  for (const [title, slug] of cases) {
    test(`${JSON.stringify(title)} gives ${JSON.stringify(slug)}`, () => assert.equal(slugify(title), slug));
  }

  test('every printable ASCII character is kept or turned into "_" exactly as before', () => {
    const oldSlugify = (title) => title.toLowerCase().replace(/[^a-z0-9]+/g, '_').replace(/_+$/, '');
    for (let code = 0; code < 128; code += 1) {
      const title = `A${String.fromCharCode(code)}b ${String.fromCharCode(code)}`;
      assert.equal(slugify(title), oldSlugify(title), `character ${code}`);
    }
  });
});

// Letters (with their marks) and digits of every script are kept; the name is cut to 120 UTF-8
// bytes at a character's edge; a title with nothing usable gives "entry".
describe('slugify and logPathFor across scripts', () => {
  const cases = [
    ['Latin with accents', 'Amélie', 'amélie', 'amélie'],
    ['accents typed as combining marks', 'Ame\u0301lie', 'amélie', 'amélie'],
    ['German and Polish', 'Straße Łódź', 'straße_łódź', 'straße_łódź'],
    ['Greek, lower-cased', 'Ζορμπάς ο Έλληνας', 'ζορμπάς_ο_έλληνας', 'ζορμπάς_ο_έλληνας'],
    ['Cyrillic', 'Война и мир', 'война_и_мир', 'война_и_мир'],
    ['Hebrew', 'שלום עולם', 'שלום_עולם', 'שלום_עולם'],
    ['Arabic', 'ألف ليلة وليلة', 'ألف_ليلة_وليلة', 'ألف_ليلة_وليلة'],
    ['Devanagari with its vowel signs', 'नमस्ते दुनिया', 'नमस्ते_दुनिया', 'नमस्ते_दुनिया'],
    ['CJK', '東京物語', '東京物語', '東京物語'],
    ['Japanese kana and ASCII', 'となりのトトロ 2', 'となりのトトロ_2', 'となりのトトロ_2'],
    ['Korean', '기생충', '기생충', '기생충'],
    ['Arabic-Indic digits', '١٩٨٤', '١٩٨٤', '١٩٨٤'],
    ['emoji beside words', '🎬 Heat 🔥', '_heat', '_heat'],
    ['emoji-only', '🎬🍿', '', 'entry'],
    ['emoji with a variation selector', '❤️', '', 'entry'],
    ['a keycap', '1️⃣', '1', '1'],
    ['a family emoji joined by ZWJ', '👨‍👩‍👧', '', 'entry'],
    ['a flag', '🇮🇱', '', 'entry'],
    ['punctuation only', '?!…', '', 'entry'],
    ['whitespace-only', '   ', '', 'entry'],
    ['tabs, no-break and ideographic spaces', '\t\u00a0\u3000', '', 'entry'],
    ['a Hangul filler', '\u3164', '', 'entry'],
    ['a lone combining mark', '\u0301', '', 'entry'],
    ['the empty title', '', '', 'entry'],
    ['no title', undefined, '', 'entry'],
  ];
  for (const [name, title, slug, fileName] of cases) {
    test(`${name}: ${JSON.stringify(title)}`, () => {
      assert.equal(slugify(title), slug);
      assert.equal(logNameFor(title), fileName);
      assert.equal(logPathFor('book', title), `logs/books/${fileName}.md`);
      assert.equal(logPathFor('movie', title), `logs/movies/${fileName}.md`);
    });
  }
});

describe('log names are cut to 120 UTF-8 bytes', () => {
  const bytes = (text) => Buffer.byteLength(text, 'utf8');
  const cases = [
    ['a 2,000-character title', 'x'.repeat(2000), 'x'.repeat(120)],
    ['an ASCII title of 120 characters stays whole', 'a'.repeat(120), 'a'.repeat(120)],
    ['one character more is cut', 'a'.repeat(121), 'a'.repeat(120)],
    ['two-byte letters: 60 fit', 'é'.repeat(200), 'é'.repeat(60)],
    ['three-byte letters: 40 fit', '語'.repeat(100), '語'.repeat(40)],
    ['four-byte letters: 30 fit', '𝒜'.repeat(50), '𝒜'.repeat(30)],
    ['a two-byte letter is not split at the edge', `a${'é'.repeat(100)}`, `a${'é'.repeat(59)}`],
    ['a letter keeps its marks', `${'a'.repeat(118)}नि`, 'a'.repeat(118)],
    ['an underscore left at the cut goes', `${'a'.repeat(119)} b`, 'a'.repeat(119)],
    ['Hebrew words', 'ספר '.repeat(200), `${'ספר_'.repeat(16)}ספר`],
  ];
  for (const [name, title, fileName] of cases) {
    test(name, () => {
      const cut = logNameFor(title);
      assert.equal(cut, fileName);
      assert.ok(bytes(cut) <= 120, `${bytes(cut)} bytes`);
      assert.ok(slugify(title).startsWith(cut), 'the start of the slug, whole characters only');
      assert.ok(!cut.includes('\ufffd'));
      const path = freeLogPath('book', title, { logs: { [`logs/books/${cut}.md`]: 'x' } });
      const name = path.slice('logs/books/'.length);
      assert.ok(bytes(name) < 255 / 2, `the numbered file name ${name} is far below 255 bytes`);
    });
  }

  test('cutToBytes cuts between whole characters only', () => {
    assert.equal(cutToBytes('abc', 2), 'ab');
    assert.equal(cutToBytes('aé', 2), 'a');
    assert.equal(cutToBytes('😀😀', 5), '😀');
    assert.equal(cutToBytes('e\u0301e\u0301', 3), 'e\u0301');
    assert.equal(cutToBytes('e\u0301e\u0301', 2), '');
    assert.equal(cutToBytes('', 10), '');
  });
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
    ['a title with nothing usable is named "entry"', '?!', {}, 'new', 'logs/books/entry.md'],
    ['and numbered like any other', '   ', { 'logs/books/entry.md': 'x' }, 'new', 'logs/books/entry-2.md'],
    ['Hebrew titles are not numbered against each other', 'שלום', { 'logs/books/עולם.md': 'x' }, 'new', 'logs/books/שלום.md'],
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

describe('logPathReserver', () => {
  test('hands out the paths freeLogPath would, each taken once handed out', () => {
    const used = new Set(['logs/books/dune.md', 'logs/books/dune-3.md', 'logs/movies/dune.md']);
    const reserve = logPathReserver(used);
    const paths = ['Dune', 'DUNE!', 'Dune', 'Emma', '?!'].map((title) => reserve('book', title));
    assert.deepEqual(paths, [
      'logs/books/dune-2.md',
      'logs/books/dune-4.md',
      'logs/books/dune-5.md',
      'logs/books/emma.md',
      'logs/books/entry.md',
    ]);
    assert.equal(reserve('movie', 'Dune'), 'logs/movies/dune-2.md');
    assert.ok(used.has('logs/books/dune-5.md') && used.has('logs/movies/dune-2.md'));
  });

  test('a path taken after a title was numbered is still never handed out', () => {
    const used = new Set();
    const reserve = logPathReserver(used);
    assert.equal(reserve('book', 'Emma'), 'logs/books/emma.md');
    used.add('logs/books/emma-2.md');
    assert.equal(reserve('book', 'Emma'), 'logs/books/emma-3.md');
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

  test('an entry not finished names its shelf in place of the date', () => {
    const book = { title: 'Dune', author: 'F', date_finished: '', my_rating: 0, status: 'reading', notes: 'Slow.' };
    const log = composeLog('book', book, 'R');
    assert.equal(log, '# Dune – F\n- Shelf: Reading\n- Rating: Not rated\n\n## Notes\nSlow.\n\n## Reaction\nR');
    assert.equal(parseNotesFromLog(log), 'Slow.');
  });

  test('notes of spaces are written as they are', () => {
    const log = composeLog('book', { title: 'T', author: 'A', date_finished: 'd', my_rating: 1, notes: '   ' }, 'R');
    assert.equal(log.split('\n')[5], '   ');
  });
});

// The notes run from the line after "## Notes" to the empty line before the log's last
// "## Reaction" heading: whatever the notes hold comes back byte for byte.
describe('parseNotesFromLog', () => {
  const entry = { title: 'T', author: 'A', date_finished: 'd', my_rating: 3 };
  const roundTrips = [
    ['two lines', 'first line\nsecond line'],
    ['a line beginning with "## "', 'first\n## Not a heading?\nlast'],
    ['headings of every level', '# One\n## Two\n### Three\n## Notes\nmore'],
    ['"## Reaction" typed by the user', 'before\n## Reaction\nafter'],
    ['"## Reaction" after an empty line, as the template writes it', 'before\n\n## Reaction\nafter'],
    ['"## Reaction" at the very end', 'before\n\n## Reaction'],
    ['"## Reaction" and a line end at the very end', 'before\n\n## Reaction\n'],
    ['the whole closing section typed', '\n\n## Reaction\n(Could not generate reaction)'],
    ['"##" without a space', 'a\n##b'],
    ['empty lines inside', 'a\n\n\nb'],
    ['empty lines at both ends', '\n\na\n\n'],
    ['spaces and tabs at both ends', '  \t indented \t  '],
    ['spaces only', '   '],
    ['a line end only', '\n'],
    ['CR LF line ends, as an import may bring them', 'one\r\ntwo\r\n\r\n## Reaction\r\nthree\r\n'],
    ['a lone CR', 'one\rtwo'],
    ['"(none)" inside other text', '(none) yet'],
    ['Hebrew and emoji', 'שלום 👋\n## כותרת'],
  ];
  for (const [name, notes] of roundTrips) {
    test(`comes back byte for byte: ${name}`, () => {
      for (const reaction of ['Reaction.', 'Line one.\n\nLine two.', REACTION_FALLBACK, '']) {
        const log = composeLog('book', { ...entry, notes }, reaction);
        assert.equal(parseNotesFromLog(log), notes);
        assert.equal(parseReactionFromLog(log), reaction);
        const saved = composeLog('book', { ...entry, notes: parseNotesFromLog(log) }, reaction);
        assert.equal(saved, log, 'saved again, the log is unchanged');
      }
    });
  }

  const log = (notes) => composeLog('book', { ...entry, notes }, 'Reaction.');
  const cases = [
    ['empty notes, written "(none)", give the empty text', log(''), ''],
    ['notes that are literally "(none)" are written, and so read, the same way', log('(none)'), ''],
    [
      'a title that holds a Notes heading does not move the notes',
      composeLog('book', { ...entry, title: 'x\n## Notes\ny', notes: 'n' }, 'R'),
      'n',
    ],
    [
      'a whole log with CR LF line ends',
      '# T – A\r\n- Finished: d\r\n- Rating: 3/5\r\n\r\n## Notes\r\nA\r\n## B\r\n\r\n## Reaction\r\nR',
      'A\r\n## B',
    ],
    ['a log by hand: notes up to "## Reaction" without an empty line', '## Notes\nkept\n## Reaction\nR', 'kept'],
    [
      'a log by hand without a Reaction section: to the end',
      '## Notes\nkept\n## Other\nand this',
      'kept\n## Other\nand this',
    ],
    ['a log by hand with empty notes', '## Notes\n\n## Reaction\nR', ''],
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

describe('the reaction of a log', () => {
  const movie = { title: 'Heat', director: 'M', date_watched: 'd', my_rating: 9, notes: 'a\n\n## Reaction\nb' };
  const log = (reaction) => composeLog('movie', movie, reaction);
  const cases = [
    ['a written reaction', log('Wow.'), 'Wow.', false],
    ['the placeholder', log(REACTION_FALLBACK), REACTION_FALLBACK, true],
    ['an empty reaction', log(''), '', true],
    ['a reaction of spaces', log(' \n'), ' \n', true],
    ['no Reaction section', '# Heat – M\n\n## Notes\nx', null, true],
    ['no log', undefined, null, true],
  ];
  for (const [name, text, reaction, missing] of cases) {
    test(name, () => {
      assert.equal(parseReactionFromLog(text), reaction);
      assert.equal(needsReaction(text), missing);
    });
  }

  test('withReaction replaces the reaction and keeps every byte before it', () => {
    const before = log(REACTION_FALLBACK);
    const after = withReaction(before, 'Better.');
    assert.equal(after, log('Better.'));
    assert.equal(parseNotesFromLog(after), 'a\n\n## Reaction\nb');
    assert.equal(withReaction('# by hand\n', 'R.'), '# by hand\n\n\n## Reaction\nR.');
    assert.equal(parseReactionFromLog(withReaction('# by hand\n', 'R.')), 'R.');
    assert.equal(withReaction(undefined, 'R.'), '\n\n## Reaction\nR.');
  });

  test('reactionForLog leaves out a line that would look like the closing heading', () => {
    assert.equal(reactionForLog('Three sentences.'), 'Three sentences.');
    assert.equal(reactionForLog('## Reaction\nText.'), 'Text.');
    assert.equal(reactionForLog('One.\n\n## Reaction\nTwo.'), 'One.\n\nTwo.');
    assert.equal(reactionForLog('One.\r\n\r\n## Reaction\r\nTwo.'), 'One.\n\nTwo.');
    assert.equal(reactionForLog('### Reaction'), '### Reaction');
    const notes = 'mine\n\n## Reaction\nstill mine';
    const book = { title: 'T', author: 'A', date_finished: 'd', my_rating: 1, notes };
    const log = composeLog('book', book, reactionForLog('x\n\n## Reaction\ny'));
    assert.equal(parseNotesFromLog(log), notes);
  });
});
