// The import from another service against the real server: each service's file previewed,
// stored after a snapshot, and found again on disk and after a reload; Replace, refused files
// and a refused store; and the reactions of the imported entries written afterwards.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { zipSync } from 'fflate';
import { shelfOf } from '../../../frontend/src/lib/shelves.js';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { withGeminiJournal, withJournal } from '../support/journal.mjs';
import { BOOK_HEADER, MOVIE_HEADER } from '../support/journal_server.mjs';
import { openSettings, toastShown } from '../support/settings_page.mjs';
import {
  chooseImportFile,
  IMPORT_FIXTURES,
  importFile,
  importSection,
  previewShown,
  SNAPSHOT_TIME,
  tableRows,
  toastMatching,
} from '../support/service_import.mjs';

// One book and one film the files below also hold.
const STORED = {
  books: 'The Salt Orchard,Ines Duarte,2017,4,2023-05-14,,1,\r\n',
  movies: 'Meadowlark,Ben Aldous,1999,10,2022-06-15,,1,\r\n',
};

const fixture = (name) => join(IMPORT_FIXTURES, name);
const REVIEW_FILE = new URL('../fixtures/review.json', import.meta.url).pathname;
const letterboxdFolder = fixture('letterboxd');
const letterboxdFiles = readdirSync(letterboxdFolder).map((name) => [name, readFileSync(join(letterboxdFolder, name))]);
const letterboxdZip = {
  name: 'letterboxd-export.zip',
  mimeType: 'application/zip',
  buffer: Buffer.from(zipSync(Object.fromEntries(letterboxdFiles))),
};
const BACKUP_LOG =
  '# Piranesi – Susanna Clarke\n- Finished: 2024-03-02\n- Rating: 5/5\n\n## Notes\nThe house.\n\n## Reaction\nOld words.';
const PIRANESI = {
  title: 'Piranesi',
  author: 'Susanna Clarke',
  year: '2020',
  my_rating: 5,
  date_finished: '2024-03-02',
  id: '7',
  summary_path: 'logs/books/piranesi.md',
};
const MEADOWLARK = { title: 'Meadowlark', director: 'Ben Aldous', year: '1999', my_rating: 10, id: '3', summary_path: '' };
const quilloraBackup = {
  name: 'quillora-backup.json',
  mimeType: 'application/json',
  buffer: Buffer.from(JSON.stringify({ books: [PIRANESI], movies: [MEADOWLARK], logs: { [PIRANESI.summary_path]: BACKUP_LOG } })),
};

// Each service's file: what the preview says, what the table holds afterwards (titles in
// order), and a log written from the file's notes.
const FORMATS = [
  {
    file: fixture('goodreads_library_export.csv'),
    title: 'Goodreads library export: goodreads_library_export.csv',
    counts: ['4 books will be added', '2 already in your journal will be skipped', '1 row of the file skipped'],
    firstSample: ['Lanterns for the Quarry', 'Tomas Berg', '2021', 'Not rated', 'Nov 2, 2022', 'Read'],
    toast: 'Imported 4 books; 2 were already in your journal; 1 row skipped',
    table: 'books.csv',
    titles: [
      'The Salt Orchard',
      'Lanterns for the Quarry',
      'Ember, Atlas and Tide',
      'A Meadow Without Walls',
      'Glass Harbour',
    ],
    row: { title: 'Ember, Atlas and Tide', status: 'reading', isbn: '9781861972712', my_rating: '', tags: '["to-lend"]' },
  },
  {
    file: fixture('storygraph_export.csv'),
    title: 'StoryGraph export: storygraph_export.csv',
    counts: ['5 books will be added', '1 already in your journal will be skipped'],
    notice: '2 ratings in quarter stars rounded up to the next half star, e.g. 3.75 → 4',
    firstSample: ['Lanterns for the Quarry', 'Tomas Berg, Lev Orlov', '', '★ 3.5/5', 'Nov 2, 2022', 'Read'],
    toast: 'Imported 5 books; 1 was already in your journal',
    table: 'books.csv',
    titles: ['The Salt Orchard', 'Lanterns for the Quarry', 'Harbour Lights', 'Ember Atlas', 'Quarry Songs', 'Tide Tables'],
    row: { title: 'Quarry Songs', status: 'did-not-finish', author: 'Ben Aldous' },
    // A quarter star stored as the half above it.
    rated: ['Harbour Lights', '3.5'],
    tagged: ['Harbour Lights', '["sea; storms","\\"night\\" reads"]'],
  },
  {
    file: fixture('imdb_ratings.csv'),
    title: 'IMDb ratings export: imdb_ratings.csv',
    counts: ['2 movies will be added', '1 already in your journal will be skipped', '1 row of the file skipped'],
    notice: '"imdb_ratings.csv" is not UTF-8 text; it was read as Windows-1252',
    firstSample: ['Café Nocturne', 'Lise Garnier', '2012', '★ 8/10', 'Feb 10, 2024', 'Watched'],
    toast: 'Imported 2 movies; 1 was already in your journal; 1 row skipped',
    table: 'movies.csv',
    titles: ['Meadowlark', 'Café Nocturne', 'The Long Harbour'],
    row: { title: 'The Long Harbour', director: 'Milan Kral, Ada Park', my_rating: '7', date_watched: '2023-11-20' },
  },
  {
    file: letterboxdZip,
    title: 'Letterboxd export: letterboxd-export.zip',
    counts: ['4 movies will be added'],
    notice: 'Star ratings are points out of 10 in the journal, e.g. 3.5 ★ → 7/10',
    firstSample: ['Salt Harbour', '', '2011', '★ 8/10', 'Jan 4, 2024', 'Watched'],
    toast: 'Imported 4 movies',
    table: 'movies.csv',
    titles: ['Meadowlark', 'Salt Harbour', 'The Glass Meadow', 'Ember Lane', 'Atlas of Tides'],
    row: { title: 'Atlas of Tides', status: 'watchlist', date_watched: '' },
    tagged: ['Salt Harbour', '["sea","harbour","港口"]'],
    log: ['logs/movies/the_glass_meadow.md', 'Patient, odd, lovely.\nThe long shot at the end.'],
  },
  {
    file: quilloraBackup,
    title: 'Quillora backup: quillora-backup.json',
    counts: ['1 book will be added', '1 already in your journal will be skipped'],
    firstSample: ['Piranesi', 'Susanna Clarke', '2020', '★ 5/5', 'Mar 2, 2024', 'Read'],
    toast: 'Imported 1 book; 1 was already in your journal',
    table: 'books.csv',
    titles: ['The Salt Orchard', 'Piranesi'],
    row: { title: 'Piranesi', summary_path: 'logs/books/piranesi.md', id: '2' },
    log: ['logs/books/piranesi.md', BACKUP_LOG],
  },
  {
    file: REVIEW_FILE,
    title: 'Goodreads review.json: review.json',
    counts: ['3 books will be added', '3 rows of the file skipped'],
    notice: '2 reviews not marked read left out',
    firstSample: ['Piranesi', '', '', '★ 5/5', 'Mar 2, 2024', 'Read'],
    toast: 'Imported 3 books; 3 rows skipped',
    table: 'books.csv',
    titles: ['The Salt Orchard', 'Piranesi', 'Middlemarch', 'Blood Meridian'],
    row: { title: 'Piranesi', recommended_by: 'Goodreads', my_rating: '5', date_finished: '2024-03-02' },
    log: ['logs/books/piranesi.md', 'Dreamlike.'],
  },
];

const firstLines = (texts) => texts.map((text) => text.split('\n')[0]);

function snapshotNames(server) {
  const folder = join(server.dataDir, 'backups');
  return existsSync(folder) ? readdirSync(folder) : [];
}

const storedTable = (table) => (table === 'books.csv' ? BOOK_HEADER + STORED.books : MOVIE_HEADER + STORED.movies);

for (const format of FORMATS) {
  const service = format.title.split(':')[0];
  test(`${service}: preview, append after a snapshot, stored on disk and matched again after a reload`, async () => {
    await withJournal(STORED, async ({ server, page }) => {
      await openSettings(page);
      await chooseImportFile(page, format.file);
      const preview = await previewShown(page);
      assert.equal(preview.title, format.title);
      assert.deepEqual(firstLines(preview.counts), format.counts);
      if (format.notice) assert.ok(preview.notices.includes(format.notice), preview.notices.join('\n'));
      assert.deepEqual(preview.sample[0], format.firstSample);
      assert.ok(preview.sample.length <= 5);
      await importSection(page).locator('.import-preview').scrollIntoViewIfNeeded();
      await keepScreenshot(page, `service-import-${service.toLowerCase().replaceAll(' ', '-')}`);
      assert.equal(server.readData(format.table), storedTable(format.table), 'the preview stores nothing');

      await importSection(page).locator('button:text-is("Append")').click();
      await toastMatching(page, `^${format.toast}\\. Restore snapshot ${SNAPSHOT_TIME} to undo\\.$`);
      assert.equal(await importSection(page).locator('.import-preview').count(), 0);

      const [snapshot] = snapshotNames(server);
      assert.equal(readFileSync(join(server.dataDir, 'backups', snapshot, 'books.csv'), 'utf8'), BOOK_HEADER + STORED.books);
      const rows = tableRows(server, format.table);
      assert.deepEqual(rows.map((row) => row.title), format.titles);
      const row = rows.find((candidate) => candidate.title === format.row.title && candidate.id !== '1');
      for (const [column, value] of Object.entries(format.row)) assert.equal(row[column], value, column);
      if (format.rated) assert.equal(rows.find(({ title }) => title === format.rated[0]).my_rating, format.rated[1]);
      if (format.tagged) {
        const [title, tags] = format.tagged;
        assert.equal(rows.find((candidate) => candidate.title === title).tags, tags, `${title}'s tags`);
      }
      if (format.log) {
        const [path, text] = format.log;
        assert.ok(rows.some((stored) => stored.summary_path === path), `an entry names ${path}`);
        assert.ok(server.readData(path).includes(text), path);
      }

      // The page shows what it stored at once, on the entry's own shelf.
      const type = format.table === 'books.csv' ? 'book' : 'movie';
      await page.click(`.nav-item:has-text("${type === 'book' ? 'Books' : 'Movies'}")`);
      await page.getByRole('tab', { name: new RegExp(`^${shelfOf(format.row, type).label}( \\d+)?$`) }).click();
      await page.locator('.media-card', { hasText: format.row.title }).first().waitFor();

      await page.reload();
      await openSettings(page);
      await chooseImportFile(page, format.file);
      assert.equal(firstLines((await previewShown(page)).counts)[0], 'Nothing new will be added');
    });
  });
}

// Where a user drops the file Goodreads' "Export Library" gives them: the first box Settings
// shows for imports.
test('a Goodreads library export dropped on the first import box is previewed and stored', async () => {
  await withJournal(STORED, async ({ server, page }) => {
    await openSettings(page);
    const text = readFileSync(fixture('goodreads_library_export.csv'), 'utf8');
    await page
      .locator('.file-upload')
      .first()
      .evaluate((box, csv) => {
        const files = new DataTransfer();
        files.items.add(new File([csv], 'goodreads_library_export.csv', { type: 'text/csv' }));
        box.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
      }, text);
    const outcome = page.locator('.import-preview-title, .toast-message:has-text("Import failed")').first();
    await outcome.waitFor();
    assert.equal(await outcome.textContent(), FORMATS[0].title);
    await importSection(page).locator('button:text-is("Append")').click();
    await toastMatching(page, `^${FORMATS[0].toast}\\. `);
    assert.deepEqual(
      tableRows(server, 'books.csv').map((row) => row.title),
      FORMATS[0].titles,
    );
  });
});

test('Replace asks, naming what goes; Cancel stores nothing; the other kind stays', async () => {
  await withJournal(STORED, async ({ server, page }) => {
    await openSettings(page);
    const section = importSection(page);
    await chooseImportFile(page, fixture('goodreads_library_export.csv'));
    await expectNoSeriousViolations(page);
    await section.locator('button:text-is("Replace")').click();
    const dialog = page.locator('.modal');
    await dialog.waitFor();
    const question = await dialog.locator('.confirm-message').textContent();
    assert.match(question, /^Importing in Replace mode removes 1 stored book and keeps only/);
    await keepScreenshot(page, 'service-import-replace');
    await dialog.locator('button:text-is("Cancel")').click();
    assert.equal(server.readData('books.csv'), BOOK_HEADER + STORED.books);
    assert.deepEqual(snapshotNames(server), [], 'no snapshot either');

    await section.locator('button:text-is("Replace")').click();
    await dialog.locator('button:text-is("Replace")').click();
    await toastMatching(page, '^Replaced your books with 5 books; 2 rows skipped\\. ');
    assert.deepEqual(
      tableRows(server, 'books.csv').map((row) => [row.id, row.title]),
      [
        ['1', 'The Salt Orchard'],
        ['2', 'Lanterns for the Quarry'],
        ['3', 'Ember, Atlas and Tide'],
        ['4', 'A Meadow Without Walls'],
        ['5', 'Glass Harbour'],
      ],
    );
    assert.ok(server.readData('logs/books/the_salt_orchard.md').includes('Slow start.'));
    assert.equal(server.readData('movies.csv'), MOVIE_HEADER + STORED.movies);
  });
});

test('a file of another kind shows why and stores nothing; a refused table stops the import', async () => {
  await withJournal(STORED, async ({ server, page }) => {
    await openSettings(page);
    const section = importSection(page);
    const csv = (name, text) => ({ name, mimeType: 'text/csv', buffer: Buffer.from(text) });
    const refusals = [
      [csv('notes.csv', 'Name,Colour\nAda,green\n'), /^"notes\.csv" is not an export Quillora can import: expected /],
      [
        { name: 'list.json', mimeType: 'application/json', buffer: Buffer.from('[1, 2]') },
        /^"list\.json" is not a Goodreads review\.json: expected a list of reviews$/,
      ],
      [csv('empty.csv', ''), /^"empty\.csv" is empty$/],
    ];
    for (const [file, message] of refusals) {
      await chooseImportFile(page, file);
      assert.match(await section.locator('.import-error[role=alert]').textContent(), message);
      assert.equal(await section.locator('.import-preview').count(), 0);
    }
    await section.scrollIntoViewIfNeeded();
    await keepScreenshot(page, 'service-import-refused');
    assert.equal(server.readData('books.csv'), BOOK_HEADER + STORED.books);
    assert.deepEqual(snapshotNames(server), []);

    await page.route('**/api/movies', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 500, contentType: 'application/json', body: '{"error": "disk full"}' })
        : route.continue(),
    );
    await chooseImportFile(page, letterboxdZip);
    assert.equal(await section.locator('.import-error').count(), 0, 'a new file clears the last refusal');
    await section.locator('button:text-is("Append")').click();
    const failed = `^Import failed: Storing the movies failed: disk full\\. Restore snapshot ${SNAPSHOT_TIME} to undo what`;
    await toastMatching(page, failed);
    assert.equal(server.readData('movies.csv'), MOVIE_HEADER + STORED.movies);
    assert.ok(existsSync(join(server.dataDir, 'logs/movies/the_glass_meadow.md')), 'the logs went first');
    assert.equal(snapshotNames(server).length, 1);
    assert.equal(await section.locator('.import-preview').count(), 1, 'the preview stays for another try');
  });
});

test('the reactions of the imported entries are written one at a time and can be stopped', async () => {
  await withGeminiJournal({ replies: ['A reaction.'] }, async ({ server, gemini, page }) => {
    await openSettings(page);
    const section = importSection(page);
    await importFile(page, fixture('storygraph_export.csv'));
    const write = section.locator('button:text-is("Write reactions for 6 imported entries")');
    await write.waitFor();

    const release = gemini.hold();
    await write.click();
    await section.locator('.loading:text-is("Writing reaction 1 of 6...")').waitFor();
    await keepScreenshot(page, 'import-reactions-progress');
    await section.locator('button:text-is("Stop")').click();
    await section.locator('.loading:text-is("Stopping after reaction 1 of 6...")').waitFor();
    release();
    await toastShown(page, 'Wrote 1 reaction; 5 still to write');
    // The log written from the file's notes keeps them; only its reaction is filled in.
    const orchard = server.readData('logs/books/the_salt_orchard.md');
    assert.match(orchard, /\n## Notes\nQuiet and strange\.\nI keep thinking of the orchard\.\n\n## Reaction\nA reaction\.$/);

    // A preview shown while the reactions are written is planned again when stored, so the
    // log paths those gave the entries stay.
    await chooseImportFile(page, fixture('goodreads_library_export.csv'));
    await section.locator('button:text-is("Write reactions for 5 imported entries")').click();
    await toastShown(page, 'Wrote 5 reactions');
    assert.equal(await section.locator('button:has-text("Write reactions")').count(), 0);
    assert.equal(gemini.prompts.length, 6);
    await section.locator('button:text-is("Append")').click();
    await toastMatching(page, '^Imported 3 books; 3 were already in your journal; 1 row skipped\\. ');
    await section.locator('button:text-is("Write reactions for 3 imported entries")').waitFor();
    // An entry without notes gets a log in the template and its path.
    const lanterns = tableRows(server, 'books.csv').find((row) => row.title === 'Lanterns for the Quarry');
    assert.equal(lanterns.summary_path, 'logs/books/lanterns_for_the_quarry.md');
    const log = server.readData(lanterns.summary_path);
    assert.match(log, /^# Lanterns for the Quarry – Tomas Berg, Lev Orlov\n[\s\S]*## Notes\n\(none\)\n\n## Reaction\nA reaction\.$/);
  });
});

test("a reaction the AI can't write stops the batch and says why beside the button", async () => {
  await withJournal({}, async ({ server, page }) => {
    await openSettings(page);
    const section = importSection(page);
    await importFile(page, letterboxdZip);
    await section.locator('button:text-is("Write reactions for 4 imported entries")').click();
    const reason = 'Could not write the reaction. No Gemini API key is set. Add one in Settings, under AI Provider.';
    await section.locator(`.error-note[role=alert]:text-is(${JSON.stringify(reason)})`).waitFor();
    await toastShown(page, 'Wrote 0 reactions; 4 still to write');
    assert.ok(await section.locator('button:text-is("Write reactions for 4 imported entries")').isVisible());
    assert.ok(!server.readData('movies.csv').includes('logs/movies/salt_harbour.md'), 'nothing written');
  });
});
