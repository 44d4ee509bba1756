// Snapshots and exports against the real server: an import undone by restoring the snapshot
// taken before it, and each export read back through the matching import into a new journal.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { unzipSync } from 'fflate';
import Papa from 'papaparse';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER, MOVIE_HEADER } from '../support/journal_server.mjs';
import { tabTo } from '../support/keyboard.mjs';
import { openSettings, toastShown } from '../support/settings_page.mjs';
import {
  downloadFrom,
  IMPORT_FIXTURES,
  importFile,
  settingsSection,
  SNAPSHOT_TIME,
  tableRows,
  toastMatching,
} from '../support/service_import.mjs';


test('restoring the snapshot taken before an import undoes it, and keeps the state before in a new one', async () => {
  const books = 'Dune,Frank Herbert,1965,5,2024-01-02,,1,\r\n';
  await withJournal({ books }, async ({ server, page }) => {
    await openSettings(page);
    const snapshots = settingsSection(page, 'Snapshots');
    const none = 'No snapshots yet: one is taken before every import.';
    assert.equal(await snapshots.locator('.snapshot-none').textContent(), none);
    await importFile(page, `${IMPORT_FIXTURES}goodreads_library_export.csv`);
    await toastMatching(page, '^Imported 5 books; 2 rows skipped\\. ');
    const rows = snapshots.locator('.snapshot-row');
    await rows.first().waitFor();
    const newest = rows.first().locator('.snapshot-text');
    assert.match(await newest.innerText(), new RegExp(`^${SNAPSHOT_TIME}\\n1 book · 0 movies · 0 logs$`));
    await snapshots.scrollIntoViewIfNeeded();
    await keepScreenshot(page, 'snapshots');
    await expectNoSeriousViolations(page);

    const restore = rows.first().locator('button');
    assert.match(await restore.getAttribute('aria-label'), new RegExp(`^Restore snapshot ${SNAPSHOT_TIME}$`));
    await tabTo(page, restore, 40);
    await page.keyboard.press('Enter');
    const dialog = page.locator('.modal');
    assert.match(await dialog.locator('.confirm-message').textContent(), /: 1 book and 0 movies, and its logs are written back\./);
    await dialog.locator('button:text-is("Restore")').click();
    const restored = `^Restored snapshot ${SNAPSHOT_TIME}\\. Snapshot ${SNAPSHOT_TIME} holds the journal as it was before\\.$`;
    await toastMatching(page, restored);

    assert.equal(server.readData('books.csv'), BOOK_HEADER + books);
    assert.ok(server.readData('logs/books/the_salt_orchard.md').includes('Slow start.'), 'a stored log is never deleted');
    await snapshots.locator('.snapshot-row >> nth=1').waitFor();
    assert.match(await newest.innerText(), /\n6 books · 0 movies · 1 log$/, 'the newest holds the journal before the restore');
    await page.click('.nav-item:has-text("Books")');
    await page.locator('.card-title').first().waitFor();
    assert.deepEqual(await page.locator('.card-title').allTextContents(), ['Dune']);
  });
});

const DUNE_LOG =
  '# Dune – Frank Herbert\n- Finished: 2024-01-02\n- Rating: 5/5\n\n## Notes\nSand, "quoted", and a comma.\nSecond line.\n\n## Reaction\nVast.';
const STALKER_LOG = '# Stalker – Andrei Tarkovsky\n- Watched: 2024-02-03\n- Rating: 9/10\n\n## Notes\nThe Zone.\n\n## Reaction\nSlow.';
const JOURNAL = {
  settings: 'GEMINI_API_KEY=secret-key\n',
  files: {
    'books.csv':
      `${BOOK_HEADER.trimEnd()},status,tags\r\n` +
      'Dune,Frank Herbert,1965,5,2024-01-02,,1,logs/books/dune.md,,"[""Sci Fi"",""desert, spice""]"\r\n' +
      '"Middlemarch, Vol. 1",George Eliot,1871,,,,2,,want-to-read,\r\n' +
      // Cells a spreadsheet would run as formulas.
      '"=HYPERLINK(""http://example.com"",""Stoner"")",John Williams,1965,3,2023-05-06,,3,,,\r\n',
    'movies.csv':
      `${MOVIE_HEADER.trimEnd()},status,tags\r\n` +
      'Stalker,Andrei Tarkovsky,1979,9,2024-02-03,,1,logs/movies/stalker.md,,"[""Zone"",""слово""]"\r\n' +
      'Heat,@Michael Mann,1995,7,2023-01-01,,2,,,\r\n' +
      'Ran,Akira Kurosawa,1985,,,,3,,watchlist,\r\n',
    'logs/books/dune.md': DUNE_LOG,
    'logs/movies/stalker.md': STALKER_LOG,
    'covers/openlibrary-7-M.jpg': 'cover bytes',
    'backups/2026-01-01T00-00-00/books.csv': BOOK_HEADER,
  },
};

const asDropped = ({ name, bytes }) => ({ name, mimeType: 'application/octet-stream', buffer: bytes });
const pick = (rows, columns) => rows.map((row) => columns.map((column) => row[column]));

async function exportsOf(page) {
  await openSettings(page);
  const backup = settingsSection(page, 'Backup');
  const goodreads = await downloadFrom(page, backup.locator('button:text-is("Export books for Goodreads")'));
  const letterboxd = await downloadFrom(page, backup.locator('button:text-is("Export movies for Letterboxd")'));
  const zip = await downloadFrom(page, backup.locator('button:text-is("Export whole journal (.zip)")'));
  await backup.locator('.checkbox-group:has-text("Include settings (holds your API keys)")').click();
  const zipWithSettings = await downloadFrom(page, backup.locator('button:text-is("Export whole journal (.zip)")'));
  return { goodreads, letterboxd, zip, zipWithSettings };
}

test('each export reads back through the matching import into a new journal', async () => {
  let exported;
  let original;
  await withJournal(JOURNAL, async ({ server, page }) => {
    exported = await exportsOf(page);
    original = { books: tableRows(server, 'books.csv'), movies: tableRows(server, 'movies.csv') };
  });
  assert.deepEqual(
    [exported.goodreads.name, exported.letterboxd.name, exported.zip.name],
    ['quillora-goodreads.csv', 'quillora-letterboxd.csv', 'quillora-journal.zip'],
  );
  const zipped = unzipSync(exported.zip.bytes);
  assert.deepEqual(Object.keys(zipped).filter((name) => !name.endsWith('/')).sort(), [
    'books.csv',
    'covers/openlibrary-7-M.jpg',
    'logs/books/dune.md',
    'logs/movies/stalker.md',
    'movies.csv',
  ]);
  assert.match(Buffer.from(unzipSync(exported.zipWithSettings.bytes)['.env']).toString(), /^GEMINI_API_KEY=secret-key$/m);
  // The apostrophe keeps a spreadsheet from running the cell; the imports take it off again.
  const cells = (file) => Papa.parse(Buffer.from(file.bytes).toString(), { header: true }).data;
  assert.equal(cells(exported.goodreads)[2].Title, `'=HYPERLINK("http://example.com","Stoner")`);
  assert.equal(cells(exported.letterboxd)[1].Directors, "'@Michael Mann");

  await withJournal({}, async ({ server, page }) => {
    await openSettings(page);
    const BOOK_FIELDS = ['title', 'author', 'year', 'my_rating', 'date_finished', 'status'];
    await importFile(page, asDropped(exported.goodreads));
    await toastMatching(page, '^Imported 3 books\\. ');
    assert.deepEqual(pick(tableRows(server, 'books.csv'), BOOK_FIELDS), pick(original.books, BOOK_FIELDS));
    assert.match(server.readData('logs/books/dune.md'), /\n## Notes\nSand, "quoted", and a comma\.\nSecond line\.\n/);
    // Tags come back as Goodreads spells shelves; a comma inside one has no place in its list.
    assert.equal(tableRows(server, 'books.csv')[0].tags, '["sci-fi","desert-spice"]');

    const MOVIE_FIELDS = ['title', 'director', 'year', 'my_rating', 'date_watched'];
    await importFile(page, asDropped(exported.letterboxd));
    await toastMatching(page, '^Imported 2 movies\\. ');
    const watched = original.movies.slice(0, 2);
    assert.deepEqual(pick(tableRows(server, 'movies.csv'), MOVIE_FIELDS), pick(watched, MOVIE_FIELDS), 'no watchlist');
    assert.equal(tableRows(server, 'movies.csv')[0].tags, '["Zone","слово"]');

    await importFile(page, asDropped(exported.zip), 'Replace');
    await page.locator('.modal button:text-is("Replace")').click();
    await toastMatching(page, '^Replaced your books and movies with 3 books and 3 movies\\. ');
    const ALL_FIELDS = [...BOOK_FIELDS, 'recommended_by', 'id', 'tags'];
    assert.deepEqual(pick(tableRows(server, 'books.csv'), ALL_FIELDS), pick(original.books, ALL_FIELDS));
    const dune = tableRows(server, 'books.csv')[0];
    assert.equal(server.readData(dune.summary_path), DUNE_LOG, 'a backup brings each log whole');
    assert.equal(tableRows(server, 'movies.csv')[2].status, 'watchlist');
  });
});

test('an export the server refuses says why', async () => {
  await withJournal({}, async ({ page }) => {
    await openSettings(page);
    await page.route('**/api/export', (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: '{"error": "cannot read covers/x.jpg"}' }),
    );
    await settingsSection(page, 'Backup').locator('button:text-is("Export whole journal (.zip)")').click();
    await toastShown(page, 'Export failed: cannot read covers/x.jpg');
    await settingsSection(page, 'Backup').locator('button:text-is("Export books for Goodreads")').click();
    await toastShown(page, 'Your journal holds no books to export');
  });
});

test('the page tells what the start did with a restore and an import a kill cut short', async () => {
  const files = {
    // A restore killed among its renames, and an import killed before anything was put in place.
    '.quillora-work.quillora-tmp-record-aaaaaa': JSON.stringify({
      work: 'The restore of snapshot 2020-01-01T00-00-00 (the journal before it is in snapshot 2020-01-02T00-00-00)',
      files: [],
    }),
    '.quillora-work.quillora-tmp-record-bbbbbb': JSON.stringify({ work: 'The import of 3 logs' }),
  };
  await withJournal({ files }, async ({ page, server }) => {
    await toastMatching(
      page,
      '^The restore of snapshot 2020-01-01T00-00-00 \\(the journal before it is in snapshot 2020-01-02T00-00-00\\) was completed after an interruption\\.$',
    );
    await toastMatching(page, '^The import of 3 logs was interrupted and undone: the journal is as it was before\\.$');
    assert.throws(() => server.readData('.quillora-work.quillora-tmp-record-aaaaaa'), { code: 'ENOENT' }, 'the record is settled');
  });
});
