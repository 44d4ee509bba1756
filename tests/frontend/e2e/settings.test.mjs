// The Settings page against the real server: provider and keys, the Goodreads import stored
// in one request, the backup download and a change of data folder.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';
import { recordPosts } from '../support/posts.mjs';
import { chooseReviewFile, openSettings, toastShown } from '../support/settings_page.mjs';
import { recordSettingsSends } from '../support/settings_sends.mjs';

const REVIEW_FILE = new URL('../fixtures/review.json', import.meta.url).pathname;
const BOOK_ROWS =
  'Dune,Frank Herbert,1965,5,2024-01-02,Friend,1,logs/books/dune.md\r\n' +
  'Blood Meridian,Cormac McCarthy,1985,4,2023-05-06,,2,\r\n';
const STORED_BOOKS = BOOK_HEADER + BOOK_ROWS;
// Two books, one film and one log.
const JOURNAL = {
  books: BOOK_ROWS,
  movies: 'Stalker,Andrei Tarkovsky,1979,9,2024-02-03,,1,logs/movies/stalker.md\r\n',
  files: { 'logs/books/dune.md': '# Dune – Frank Herbert\n' },
};

// The journal with its page on Settings.
async function withSettings(run) {
  await withJournal(JOURNAL, async (journal) => {
    await openSettings(journal.page);
    await run(journal);
  });
}

function storedTitles(server) {
  const rows = server.readData('books.csv').split('\r\n').slice(1, -1);
  return rows.map((row) => row.split(',')[0]);
}

// The backup the page offers, parsed.
async function downloadBackup(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('text=📤 Export Backup')]);
  assert.equal(download.suggestedFilename(), 'quillora-backup.json');
  const text = readFileSync(await download.path(), 'utf8');
  return { text, backup: JSON.parse(text) };
}

test('the sections, provider radios and masked keys bound to the settings file', async () => {
  await withSettings(async ({ server, page }) => {
    assert.deepEqual(await page.locator('.settings-title').allTextContents(), [
      '🤖 AI Provider',
      '🔑 Other API Keys',
      '📥 Import Goodreads',
      '📦 Import from another service',
      '📁 Data Directory',
      '🕰️ Snapshots',
      '💾 Backup',
    ]);
    assert.equal(await page.locator('.radio-option:has-text("Gemini Flash Lite 2.0") .radio.selected').count(), 1);
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'settings');

    const sends = recordSettingsSends(page);
    await page.click('.radio-option:has-text("Claude Sonnet")');
    await page.fill('input[placeholder="sk-ant-..."]', 'sk-ant-test');
    await page.fill('input[placeholder="For movie metadata"]', 'tmdb-test');
    assert.deepEqual(
      await page
        .locator('.settings-section .form-input')
        .evaluateAll((inputs) => inputs.slice(0, 3).map((input) => input.type)),
      ['password', 'password', 'password'],
    );
    await page.locator('.sidebar-footer:has-text("Claude key saved")').waitFor();
    await sends.answered({ AI_PROVIDER: 'anthropic', ANTHROPIC_API_KEY: 'sk-ant-test', TMDB_API_KEY: 'tmdb-test' });
    const settings = server.readData('.env');
    assert.match(settings, /^AI_PROVIDER=anthropic$/m);
    assert.match(settings, /^ANTHROPIC_API_KEY=sk-ant-test$/m);
    assert.match(settings, /^TMDB_API_KEY=tmdb-test$/m);
  });
});

test('an append import is stored in one request and survives a reload', async () => {
  await withSettings(async ({ server, page }) => {
    const posts = recordPosts(page, '/api/books');
    await page.setInputFiles('input[type=file]', REVIEW_FILE);
    await toastShown(page, 'Imported 3 books; 1 was already in your journal; 2 were repeated in the file');
    assert.equal(posts.length, 1);
    assert.equal(posts[0].action, 'import');
    // Duplicates by title are dropped: the second Piranesi, the second empty title, and Blood
    // Meridian, already stored.
    const expected = ['Dune', 'Blood Meridian', 'Piranesi', 'Middlemarch', ''];
    assert.deepEqual(storedTitles(server), expected);
    assert.match(server.readData('books.csv'), /\r\nPiranesi,,,5,2024-03-02,Goodreads,3,\r\n/);
    assert.equal(await page.inputValue('input[type=file]'), '', 'the same file can be chosen again');

    await page.reload();
    await openSettings(page);
    const { backup } = await downloadBackup(page);
    assert.deepEqual(
      backup.books.map((book) => [book.id, book.title]),
      [
        ['1', 'Dune'],
        ['2', 'Blood Meridian'],
        ['3', 'Piranesi'],
        ['5', 'Middlemarch'],
        ['6', ''],
      ],
    );
  });
});

test('a replace import asks first, naming how many stored books go', async () => {
  await withSettings(async ({ server, page }) => {
    await page.click('.radio-option:has-text("Replace")');
    await page.setInputFiles('input[type=file]', REVIEW_FILE);
    const dialog = page.locator('.modal');
    await dialog.waitFor();
    assert.match(await dialog.locator('.modal-body').textContent(), /removes 2 stored books/);
    await keepScreenshot(page, 'settings-replace-dialog');
    await dialog.locator('button:has-text("Cancel")').click();
    assert.equal(await dialog.count(), 0);
    assert.equal(server.readData('books.csv'), STORED_BOOKS);
    assert.equal(await page.locator('.loading').count(), 0);

    await page.setInputFiles('input[type=file]', REVIEW_FILE);
    await dialog.locator('button:has-text("Replace")').click();
    await toastShown(page, 'Replaced your books with 4 imported books; 2 were repeated in the file');
    assert.deepEqual(storedTitles(server), ['Piranesi', 'Middlemarch', '', 'Blood Meridian']);
    assert.match(server.readData('books.csv'), /^title,.*\r\nPiranesi,,,5,2024-03-02,Goodreads,1,\r\n/);
  });
});

test('files without read reviews, broken files and a refused store change nothing', async () => {
  await withSettings(async ({ server, page }) => {
    const upload = (text) => chooseReviewFile(page, text);
    await upload('[{"book": "Stoner", "read_status": "to-read"}]');
    await toastShown(page, 'No read books found');
    await upload('{"book": "Stoner"}');
    await toastShown(page, 'Import failed: review.json does not hold a list of reviews');
    await upload('not json');
    await page.locator('.toast-message:text-matches("^Import failed: .+JSON")').waitFor();

    await page.route('**/api/books', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 500, contentType: 'application/json', body: '{"error": "disk full"}' })
        : route.continue(),
    );
    await upload('[{"book": "Stoner", "read_status": "read"}]');
    await toastShown(page, 'Import failed: disk full');
    assert.equal(server.readData('books.csv'), STORED_BOOKS);
    const { backup } = await downloadBackup(page);
    assert.deepEqual(
      backup.books.map((book) => book.title),
      ['Dune', 'Blood Meridian'],
    );
  });
});

test('"Fill metadata" shows the import\'s progress and fills from Open Library', async () => {
  await withSettings(async ({ images, page }) => {
    // Lookups are held until the test answers them, one at a time as the page sends them.
    const held = [];
    let arrived = () => {};
    await page.route('https://openlibrary.org/search.json**', (route) => {
      held.push(route);
      arrived();
    });
    const nextLookup = () =>
      held.length ? Promise.resolve(held.shift()) : new Promise((resolve) => (arrived = () => resolve(held.shift())));

    await page.click('.checkbox-group:has-text("Fill metadata")');
    await page.setInputFiles('input[type=file]', REVIEW_FILE);
    const loading = page.locator('.loading');
    for (let done = 0; done < 4; done += 1) {
      const lookup = await nextLookup();
      if (done < 2) await page.locator(`.loading:has-text("Importing ${done}/6...")`).waitFor();
      if (done === 1) await keepScreenshot(page, 'settings-import-progress');
      const title = new URL(lookup.request().url()).searchParams.get('title');
      await lookup.fulfill({
        contentType: 'application/json',
        body: JSON.stringify({
          docs: [{ author_name: [`Author of ${title.trim()}`], first_publish_year: 2000 + done, cover_i: 7 }],
        }),
      });
    }
    await toastShown(page, 'Imported 3 books; 1 was already in your journal; 2 were repeated in the file');
    assert.equal(await loading.count(), 0);
    const { backup } = await downloadBackup(page);
    const piranesi = backup.books.find((book) => book.title === 'Piranesi');
    assert.deepEqual(
      [piranesi.author, piranesi.year, piranesi.cover],
      ['Author of Piranesi', 2000, 'covers/openlibrary-7-M.png'],
      'the cover is kept in the data folder, named by what its bytes are',
    );
    assert.deepEqual(images.asked, ['/b/id/7-M.jpg'], 'one download: the books share the cover');
  });
});

test("the backup holds exactly the page's lists and logs, indented by two spaces", async () => {
  await withSettings(async ({ page }) => {
    const { text, backup } = await downloadBackup(page);
    await toastShown(page, 'Backup downloaded');
    assert.deepEqual(backup, {
      books: [
        {
          title: 'Dune',
          author: 'Frank Herbert',
          year: '1965',
          my_rating: 5,
          date_finished: '2024-01-02',
          recommended_by: 'Friend',
          id: '1',
          summary_path: 'logs/books/dune.md',
        },
        {
          title: 'Blood Meridian',
          author: 'Cormac McCarthy',
          year: '1985',
          my_rating: 4,
          date_finished: '2023-05-06',
          recommended_by: '',
          id: '2',
          summary_path: '',
        },
      ],
      movies: [
        {
          title: 'Stalker',
          director: 'Andrei Tarkovsky',
          year: '1979',
          my_rating: 9,
          date_watched: '2024-02-03',
          recommended_by: '',
          id: '1',
          summary_path: 'logs/movies/stalker.md',
        },
      ],
      logs: { 'logs/books/dune.md': '# Dune – Frank Herbert\n' },
    });
    assert.equal(text, JSON.stringify(backup, null, 2));
  });
});

test('a new data folder through "Save Changes" reloads the lists from it', async () => {
  await withSettings(async ({ server, page }) => {
    const save = page.locator('button:has-text("Save Changes")');
    const pathField = page.locator('input[placeholder="~/Documents/quillora_data"]');
    assert.ok(await save.isDisabled(), 'nothing changed yet');
    await pathField.fill('x');
    assert.ok(await save.isEnabled());
    await pathField.fill('');
    assert.ok(await save.isDisabled(), 'back to the stored texts');
    assert.equal(await pathField.evaluate((field) => getComputedStyle(field).fontFamily), 'monospace');

    await pathField.fill('/dev/null/journal');
    await save.click();
    await page.click('.modal button:text-is("Start an empty journal there")');
    const refusal = '^Failed to save: cannot create folder /dev/null/journal: .+';
    await page.locator(`.toast-message:text-matches(${JSON.stringify(refusal)})`).waitFor();
    assert.ok(await save.isEnabled());

    const other = join(server.root, 'other journal');
    mkdirSync(other);
    writeFileSync(join(other, 'books.csv'), `${BOOK_HEADER}Other Book,Someone,2001,3,2022-02-02,,9,\r\n`);
    await pathField.fill(other);
    await page.fill('input[placeholder="Name or nickname"]', 'Ada L. ');
    const sends = recordSettingsSends(page);
    const setup = page.waitForRequest((request) => new URL(request.url()).pathname === '/api/data-folder/switch');
    await save.click();
    await page.click('.modal button:text-is("Open the journal there")');
    assert.equal((await setup).postDataJSON().userName, 'Ada L. ', 'the name is sent as typed');
    await toastShown(page, `Opened the journal in ${other}. The journal in the old folder ${server.dataDir} is left as it was.`);
    assert.equal(await save.textContent(), 'Save Changes');
    assert.ok(await save.isDisabled(), 'the fields equal the stored name and path again');
    assert.equal(readFileSync(server.bootstrapFile, 'utf8'), other);
    // The settings go with the user into the new folder.
    await sends.answered({ AI_PROVIDER: 'gemini' });
    assert.match(readFileSync(join(other, '.env'), 'utf8'), /^USER_NAME=Ada L\./m);
    assert.match(readFileSync(join(other, '.env'), 'utf8'), /^AI_PROVIDER=gemini$/m);

    const { backup } = await downloadBackup(page);
    assert.deepEqual(
      backup.books.map((book) => [book.title, book.my_rating]),
      [['Other Book', 3]],
    );
    assert.deepEqual(backup.movies, [], 'an empty table stays empty: no samples');
    assert.deepEqual(backup.logs, {});
  });
});
