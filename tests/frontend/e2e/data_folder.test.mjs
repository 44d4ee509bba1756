// Changing the data folder from Settings: the dialog that says what both folders hold, and the
// journal moved, copied, or left where it is.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER, PAGE_DIR } from '../support/journal_server.mjs';
import { tabTo } from '../support/keyboard.mjs';
import { openSettings, toastShown } from '../support/settings_page.mjs';

const JOURNAL = {
  // The settings page shows the folder in use as the settings file names it.
  beforeOpen: ({ server }) => server.writeData('.env', `USER_NAME=Ada\nDATA_PATH=${server.dataDir}\n`),
  books: 'Dune,Frank Herbert,1965,5,2024-01-02,,1,logs/books/dune.md\r\nEmma,Jane Austen,1815,4,,,2,\r\n',
  movies: 'Stalker,Andrei Tarkovsky,1979,9,2024-02-03,,1,\r\n',
  files: { 'logs/books/dune.md': '# Dune – Frank Herbert\n', 'covers/openlibrary-7-M.jpg': 'cover bytes' },
};
// The settings file goes along too, but names its new folder.
const JOURNAL_FILES = ['books.csv', 'movies.csv', 'logs/books/dune.md', 'covers/openlibrary-7-M.jpg'];

// Types `path` as the data folder, saves, and resolves to the dialog that asks what to do.
async function askToChangeFolder(page, path) {
  await page.fill('input[placeholder="~/Documents/quillora_data"]', path);
  await page.click('button:has-text("Save Changes")');
  const dialog = page.locator('.modal');
  await dialog.waitFor();
  return dialog;
}

const choices = (dialog) => dialog.locator('.modal-footer button').allTextContents();
async function shownBookTitles(page) {
  await page.click('.nav-item:has-text("Books")');
  await page.locator('.card-title').first().waitFor();
  return page.locator('.card-title').allTextContents();
}

test('moving the journal: the dialog says what each folder holds, the files arrive and leave the old one', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    await openSettings(page);
    const before = Object.fromEntries(JOURNAL_FILES.map((name) => [name, server.readData(name)]));
    const target = join(server.root, 'moved journal');
    const dialog = await askToChangeFolder(page, target);
    assert.equal(
      await dialog.locator('.folder-choice').innerText(),
      `The current folder ${server.dataDir} holds 2 books, 1 movie, 1 log, 1 cover, and your settings.\n\n` +
        `The new folder ${target} does not exist yet.`,
    );
    assert.deepEqual(await choices(dialog), [
      'Cancel',
      'Move journal there',
      'Copy journal there',
      'Start an empty journal there',
    ]);
    await keepScreenshot(page, 'data-folder-dialog');
    await expectNoSeriousViolations(page, '.modal');

    const move = dialog.locator('button:text-is("Move journal there")');
    await tabTo(page, move);
    await page.keyboard.press('Enter');
    await toastShown(page, `Journal moved to ${target}. The old folder ${server.dataDir} no longer holds it.`);
    for (const [name, content] of Object.entries(before)) {
      assert.equal(readFileSync(join(target, name), 'utf8'), content, name);
    }
    for (const name of [...JOURNAL_FILES, '.env']) assert.ok(!existsSync(join(server.dataDir, name)), `${name} left`);
    assert.match(readFileSync(join(target, '.env'), 'utf8'), /^USER_NAME=Ada$/m);
    assert.equal(readFileSync(server.bootstrapFile, 'utf8'), target);
    assert.equal(await page.inputValue('input[placeholder="~/Documents/quillora_data"]'), target);
    assert.deepEqual(await shownBookTitles(page), ['Dune', 'Emma']);
  });
});

test('copying the journal into an empty folder leaves the old one as it was', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    await openSettings(page);
    const target = join(server.root, 'copy');
    mkdirSync(target);
    const dialog = await askToChangeFolder(page, target);
    assert.match(await dialog.innerText(), new RegExp(`The new folder ${target} holds no journal\\.`));
    await dialog.locator('button:text-is("Copy journal there")').click();
    await toastShown(page, `Journal copied to ${target}. The old folder ${server.dataDir} still holds the original.`);
    for (const name of JOURNAL_FILES) {
      assert.equal(readFileSync(join(target, name), 'utf8'), server.readData(name), name);
    }
    assert.match(server.readData('.env'), new RegExp(`^DATA_PATH=${server.dataDir}$`, 'm'), 'the old settings as they were');
    assert.equal(readFileSync(server.bootstrapFile, 'utf8'), target);
  });
});

test('a folder that holds a journal can only be opened; Cancel and a refused move change nothing', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    await openSettings(page);
    const other = join(server.root, 'other');
    mkdirSync(other);
    writeFileSync(join(other, 'books.csv'), `${BOOK_HEADER}Other Book,Someone,2001,3,2022-02-02,,9,\r\n`);
    const dialog = await askToChangeFolder(page, other);
    assert.match(await dialog.innerText(), /holds 1 book\.\s+It already holds a journal/);
    assert.deepEqual(await choices(dialog), ['Cancel', 'Open the journal there']);
    await page.keyboard.press('Escape');
    assert.equal(await dialog.count(), 0);
    // The trap gives the focus back on its next turn.
    await page.waitForFunction(() => document.activeElement.textContent === 'Save Changes');

    // A folder inside the journal's own can't take it.
    const recorded = existsSync(server.bootstrapFile) ? readFileSync(server.bootstrapFile, 'utf8') : null;
    const inner = join(server.dataDir, 'inner');
    await (await askToChangeFolder(page, inner)).locator('button:text-is("Move journal there")').click();
    const refusal = page.locator('.toast.error .toast-message');
    await refusal.waitFor();
    assert.match(await refusal.textContent(), /^Failed to save: .*inner/);
    assert.equal(existsSync(server.bootstrapFile) ? readFileSync(server.bootstrapFile, 'utf8') : null, recorded);
    assert.equal(server.readData('books.csv'), BOOK_HEADER + JOURNAL.books);
    assert.ok(!existsSync(inner), 'nothing was copied');

    await (await askToChangeFolder(page, other)).locator('button:text-is("Open the journal there")').click();
    await toastShown(
      page,
      `Opened the journal in ${other}. The journal in the old folder ${server.dataDir} is left as it was.`,
    );
    assert.deepEqual(await shownBookTitles(page), ['Other Book']);
    assert.equal(server.readData('books.csv'), BOOK_HEADER + JOURNAL.books);
  });
});

test('a relative folder lies in the home folder, and nothing of the journal is served as a page file', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    await openSettings(page);
    const relative = `relative/journal-${process.pid}`;
    const target = join(server.home, relative);
    const dialog = await askToChangeFolder(page, relative);
    assert.match(await dialog.innerText(), new RegExp(`The new folder ${target} does not exist yet\\.`));
    await dialog.locator('button:text-is("Copy journal there")').click();
    await toastShown(page, `Journal copied to ${target}. The old folder ${server.dataDir} still holds the original.`);
    assert.equal(readFileSync(join(target, 'books.csv'), 'utf8'), server.readData('books.csv'));
    assert.ok(!existsSync(join(PAGE_DIR, relative)), 'the journal landed in the page folder');
    for (const name of ['.env', 'books.csv', 'logs/books/dune.md']) {
      const answer = await page.request.get(`${server.url}/${relative}/${name}`);
      assert.equal(answer.status(), 404, name);
    }
  });
});
