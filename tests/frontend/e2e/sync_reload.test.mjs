// The open page follows changes that another computer (through Syncthing) makes in the data
// folder: the named parts are read again without a reload, while an open dialog keeps what was
// typed and the list keeps its scroll position. A server without the change stream breaks
// nothing. A lost connection to the data server is announced, and so is its return.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { field } from '../support/entry_dialog.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';
import { openSettings } from '../support/settings_page.mjs';
import { writeAsSynced } from '../support/synced_files.mjs';

// Forty books finished on forty days, book 40 the latest, so the list scrolls.
const finished = (number) => new Date(Date.UTC(2024, 0, number)).toISOString().slice(0, 10);
const bookRow = (number, title = `Book ${number}`) =>
  `${title},Author ${number},2001,4,${finished(number)},,${number},\r\n`;
const BOOKS = Array.from({ length: 40 }, (_, index) => bookRow(index + 1)).join('');

test('books changed elsewhere show on the open page; the Add dialog and the scroll position stay', async () => {
  await withJournal({ books: BOOKS }, async ({ server, page }) => {
    const list = page.locator('.page-content');
    await list.evaluate((element) => element.scrollTo(0, 600));
    await page.click('.fab');
    const title = field(page, 'Title');
    await title.fill('Half typed');
    await page.evaluate(() => {
      window.notReloaded = true;
      document.querySelector('.modal').dataset.mountedBefore = 'yes';
    });
    const before = await list.evaluate((element) => element.scrollTop);
    assert.ok(before > 0, 'the list scrolled');

    const changed = BOOKS.replace(bookRow(38), bookRow(38, 'Changed Elsewhere'));
    writeAsSynced(server.dataDir, 'books.csv', `${BOOK_HEADER}${changed}${bookRow(41, 'New Arrival')}`);

    await page.locator('.results-count:text-is("41 books")').waitFor();
    await page.locator('.card-title:text-is("Changed Elsewhere")').waitFor({ state: 'attached' });
    assert.equal(await title.inputValue(), 'Half typed');
    const mountedBefore = await page.locator('.modal').getAttribute('data-mounted-before');
    assert.equal(mountedBefore, 'yes', 'the dialog was not mounted anew');
    assert.equal(await list.evaluate((element) => element.scrollTop), before);
    assert.equal(await page.evaluate(() => window.notReloaded), true, 'the page was not reloaded');
    await keepScreenshot(page, 'sync-reload-books');
  });
});

test('a lost connection to the data server is announced, and its return, with the journal read again', async () => {
  await withJournal({ books: bookRow(1) }, async ({ server, page }) => {
    const notice = page.getByRole('status');
    await server.kill();
    await notice.getByText('The connection to the data server was lost. Reconnecting…').waitFor();
    await keepScreenshot(page, 'connection-lost');

    server.writeData('books.csv', `${BOOK_HEADER}${bookRow(1)}${bookRow(2, 'Written While Away')}`);
    await server.start();
    await notice.getByText('The connection to the data server is back.').waitFor();
    await page.locator('.card-title:text-is("Written While Away")').waitFor({ state: 'attached' });
  });
});

test('settings changed elsewhere show at once and are not sent back; the data folder stays', async () => {
  const settings = 'AI_PROVIDER=gemini\nGEMINI_API_KEY=g-key\n';
  await withJournal({ settings }, async ({ server, page }) => {
    await openSettings(page);
    const sent = [];
    page.on('request', (request) => {
      if (request.method() === 'POST') sent.push(request.url());
    });
    const dataPath = await page.getByLabel('Data Path').inputValue();

    const elsewhere = 'USER_NAME=Grace\nAI_PROVIDER=anthropic\nANTHROPIC_API_KEY=a-key\nGEMINI_API_KEY=g-key\n';
    writeAsSynced(server.dataDir, '.env', `${elsewhere}DATA_PATH=/home/grace/journal\n`);

    await page.locator('.sidebar-footer:has-text("Claude key saved")').waitFor();
    assert.equal(await page.getByLabel('Your Name').inputValue(), 'Grace');
    assert.equal(await page.getByRole('radio', { name: 'Claude Sonnet' }).isChecked(), true);
    assert.equal(await page.getByLabel('Anthropic API Key').inputValue(), 'a-key');
    assert.equal(await page.getByLabel('Data Path').inputValue(), dataPath);
    // Longer than the pause after which the page sends a changed setting.
    await page.waitForTimeout(1000);
    assert.deepEqual(sent, [], 'nothing read from the settings file is sent back');
  });
});

test('a server without the change stream or the conflicts list leaves the page as it was', async () => {
  const books = bookRow(1, 'Dune');
  const beforeOpen = ({ page }) =>
    page.route(/\/api\/(events|conflicts)$/, (route) => route.fulfill({ status: 404, body: 'Not found' }));
  await withJournal({ books, beforeOpen }, async ({ page, consoleLines }) => {
    await page.locator('.card-title:text-is("Dune")').waitFor();
    assert.equal(await page.locator('.merge-banner').count(), 0);
    await page.click('.nav-item:has-text("Movies")');
    await page.locator('.page-title:has-text("Movies")').waitFor();
    assert.deepEqual(consoleLines.filter((line) => line.startsWith('page error')), []);
  });
});
