// The journal's folder before it is chosen and when it goes missing: nothing is written into a
// folder before setup, onboarding offers the folder the server was started on, and a missing
// folder gets a screen of its own instead of onboarding.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { keepScreenshot, launchBrowser, openPage } from '../support/browser.mjs';
import { BOOK_HEADER, startJournalServer } from '../support/journal_server.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Opens the page and goes to onboarding's folder step; resolves to the requests the page sent
// that could write (every POST), as "METHOD target", and the errors it logged.
async function reachFolderStep(server) {
  const { page } = await openPage(browser);
  const posts = [];
  const errors = [];
  page.on('request', (request) => {
    if (request.method() === 'POST') posts.push(`POST ${new URL(request.url()).pathname}`);
  });
  // Chromium asks for a favicon the page does not have.
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) errors.push(message.text());
  });
  await page.goto(server.url);
  await page.fill('.onboarding-name', 'Ada');
  await page.press('.onboarding-name', 'Enter');
  await page.locator('.onboarding-path').waitFor();
  return { page, posts, errors };
}

test('first start writes nothing before setup and onboarding offers the folder it was given', async (t) => {
  for (const [name, options, folderOf] of [
    ['--data-dir, made', {}, (server) => server.dataDir],
    ['--data-dir, not made', { dataDirMade: false }, (server) => server.dataDir],
    ['the default beside the program', { dataDirGiven: false }, (server) => join(server.appDir, 'quillora_data')],
  ]) {
    await t.test(name, async () => {
      const server = await startJournalServer(options);
      try {
        const folder = folderOf(server);
        const { page, posts, errors } = await reachFolderStep(server);
        assert.deepEqual(existsSync(folder) ? readdirSync(folder) : [], [], `${folder} stays empty`);
        if (options.dataDirGiven === false) assert.deepEqual(readdirSync(server.appDir), ['frontend']);
        assert.deepEqual(posts, [], 'nothing is sent to be stored before setup');
        assert.equal(await page.locator('.onboarding-path').inputValue(), folder);
        assert.deepEqual(errors, [], 'every start-up request answered');

        // Setup is the choice: the journal is made there, and the settings follow it.
        await page.click('text=Get Started');
        await page.locator('.sidebar').waitFor();
        assert.match(readFileSync(join(folder, '.env'), 'utf8'), /^USER_NAME=Ada$/m);
        assert.ok(existsSync(join(folder, 'books.csv')));
        await page.close();
      } finally {
        await server.stop();
      }
    });
  }
});

test('a folder given on the command line that holds a journal simply opens', async () => {
  const server = await startJournalServer({
    files: { '.env': 'USER_NAME=Ada\n', 'books.csv': `${BOOK_HEADER}Dune,Frank Herbert,1965,5,2026-01-02,,b1,\r\n` },
  });
  try {
    const { page } = await openPage(browser);
    await page.goto(server.url);
    await page.locator('.media-card').first().waitFor();
    assert.match(await page.locator('.media-card').first().textContent(), /Dune/);
  } finally {
    await server.stop();
  }
});

test('a missing journal folder is named on its own screen and opens once it is back', async () => {
  // The bootstrap file names a folder that is not there.
  const server = await startJournalServer({ dataDirGiven: false, bootstrap: (root) => join(root, 'drive', 'journal') });
  try {
    const folder = join(server.root, 'drive', 'journal');
    const { page } = await openPage(browser);
    await page.goto(server.url);
    const title = page.locator('.missing-folder h2');
    await title.waitFor();
    assert.equal(await title.textContent(), 'The journal folder cannot be found');
    assert.equal(await page.locator('.missing-folder-path').textContent(), folder);
    assert.equal(await page.locator('.onboarding-step').count(), 0, 'no onboarding');
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'journal-folder-missing');

    await page.click('text=Look again');
    await page.locator('.missing-folder-note').waitFor();
    assert.equal(await page.locator('.missing-folder-note').textContent(), `${folder} is still not there.`);
    assert.ok(!existsSync(join(server.root, 'drive')), 'the folder is not made');

    // Another folder without a journal is not taken for one.
    await page.click('text=Choose another folder');
    const empty = join(server.root, 'empty');
    mkdirSync(empty);
    await page.fill('.missing-folder-choice input', empty);
    await page.click('.missing-folder-choice >> text=Open');
    await page.locator(`text=There is no journal in ${empty}.`).waitFor();
    assert.deepEqual(readdirSync(empty), []);

    // The drive is back.
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, '.env'), 'USER_NAME=Ada\n');
    writeFileSync(join(folder, 'books.csv'), `${BOOK_HEADER}Dune,Frank Herbert,1965,5,2026-01-02,,b1,\r\n`);
    await page.click('text=Look again');
    await page.locator('.media-card').first().waitFor();
    assert.match(await page.locator('.media-card').first().textContent(), /Dune/);
    assert.equal(readFileSync(server.bootstrapFile, 'utf8'), folder);
  } finally {
    await server.stop();
  }
});

test('a missing journal folder can be started anew or left for another journal', async (t) => {
  for (const way of ['start anew', 'another folder']) {
    await t.test(way, async () => {
      const server = await startJournalServer({ dataDirGiven: false, bootstrap: (root) => join(root, 'journal') });
      const folder = join(server.root, 'journal');
      const other = join(server.root, 'other');
      mkdirSync(other);
      writeFileSync(join(other, '.env'), 'USER_NAME=Grace\n');
      writeFileSync(join(other, 'books.csv'), `${BOOK_HEADER}Emma,Jane Austen,1815,4,2026-01-03,,b2,\r\n`);
      try {
        const { page } = await openPage(browser);
        await page.goto(server.url);
        await page.locator('.missing-folder').waitFor();
        if (way === 'start anew') {
          await page.click('text=Start a new journal there');
          await page.fill('.onboarding-name', 'Ada');
          await page.press('.onboarding-name', 'Enter');
          assert.equal(await page.locator('.onboarding-path').inputValue(), folder);
          await page.click('text=Get Started');
          await page.locator('.empty-title').waitFor();
          assert.equal(await page.locator('.empty-title').textContent(), 'Your library awaits');
          assert.match(readFileSync(join(folder, '.env'), 'utf8'), /^USER_NAME=Ada$/m);
        } else {
          await page.click('text=Choose another folder');
          await page.fill('.missing-folder-choice input', other);
          await page.press('.missing-folder-choice input', 'Enter');
          await page.locator('.media-card').first().waitFor();
          assert.match(await page.locator('.media-card').first().textContent(), /Emma/);
          assert.ok(!existsSync(folder));
          assert.equal(readFileSync(server.bootstrapFile, 'utf8'), other);
        }
      } finally {
        await server.stop();
      }
    });
  }
});
