// The Settings page against the real server: provider and keys, the backup download and a
// change of data folder.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';
import { openSettings, toastShown } from '../support/settings_page.mjs';
import { recordSettingsSends } from '../support/settings_sends.mjs';

const BOOK_ROWS =
  'Dune,Frank Herbert,1965,5,2024-01-02,Friend,1,logs/books/dune.md\r\n' +
  'Blood Meridian,Cormac McCarthy,1985,4,2023-05-06,,2,\r\n';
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
    const keyFields = ['AIza...', 'sk-ant-...', 'None for a model on this computer', 'For movie metadata'];
    for (const placeholder of keyFields) {
      assert.equal(await page.locator(`input[placeholder="${placeholder}"]`).getAttribute('type'), 'password', placeholder);
    }
    await page.locator('.sidebar-footer:has-text("Claude key saved")').waitFor();
    await sends.answered({ AI_PROVIDER: 'anthropic', ANTHROPIC_API_KEY: 'sk-ant-test', TMDB_API_KEY: 'tmdb-test' });
    const settings = server.readData('.env');
    assert.match(settings, /^AI_PROVIDER=anthropic$/m);
    assert.match(settings, /^ANTHROPIC_API_KEY=sk-ant-test$/m);
    assert.match(settings, /^TMDB_API_KEY=tmdb-test$/m);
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
