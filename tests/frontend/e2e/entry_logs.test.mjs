// Entry logs whose words are never lost: notes that survive an edit whatever they hold, the log
// written before the row, log names for titles in every script, a reaction written later, and
// a long title that leaves the dialog's buttons in reach.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { reactionsWritten } from '../support/collection_page.mjs';
import { field, plainLog, saveEdit } from '../support/entry_dialog.mjs';
import { GEMINI_SETTINGS, withGeminiJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';

// Settings lines without the key the relay needs, and the settings file once it holds the key.
const WITHOUT_KEY = 'AI_PROVIDER=gemini\n';
const WITH_KEY = `USER_NAME=Ada\n${GEMINI_SETTINGS}`;
const TODAY = new Date().toISOString().slice(0, 10);

// A journal whose relay asks a Gemini stand-in, with a folder for book logs, and a page that
// keeps every toast it shows.
function withEntryJournal(options, run) {
  const prepare = async ({ server, context }) => {
    mkdirSync(join(server.dataDir, 'logs/books'), { recursive: true });
    await context.addInitScript(recordToasts);
  };
  return withGeminiJournal({ ...options, beforeOpen: prepare }, run);
}

// Runs in the page: keeps every toast shown, also the ones that have gone since.
function recordToasts() {
  window.shownToasts = [];
  new MutationObserver((changes) => {
    for (const change of changes)
      for (const node of change.addedNodes) {
        if (node.nodeType !== Node.ELEMENT_NODE) continue;
        for (const toast of node.matches('.toast') ? [node] : node.querySelectorAll('.toast'))
          window.shownToasts.push({
            type: toast.classList.contains('error') ? 'error' : 'success',
            text: toast.querySelector('.toast-message')?.textContent ?? '',
          });
      }
  }).observe(document, { childList: true, subtree: true });
}

const toasts = (page, type) =>
  page.evaluate((type) => window.shownToasts.filter((toast) => toast.type === type).map((toast) => toast.text), type);

// Does `action` and waits for a toast of `type` whose text holds `text` shown after it began.
async function expectToast(page, type, text, action) {
  const mark = await page.evaluate(() => window.shownToasts.length);
  await action();
  await page.waitForFunction(
    ([mark, type, text]) =>
      window.shownToasts.slice(mark).some((toast) => toast.type === type && toast.text.includes(text)),
    [mark, type, text],
  );
}

async function fillAdd(page, { title, notes }) {
  await page.click('.fab');
  await field(page, 'Title').fill(title);
  if (notes !== undefined) await field(page, 'Notes').fill(notes);
}

// Adds a book and waits until its reaction has been written (or could not be).
async function addBook(page, entry) {
  await fillAdd(page, entry);
  await expectToast(page, 'success', 'Book added', () => page.click('.modal-footer .btn-primary'));
  await page.locator('.modal').waitFor({ state: 'detached' });
  await reactionsWritten(page, [entry.title]);
}

const logNames = (server, folder = 'logs/books') => readdirSync(join(server.dataDir, folder)).sort();

test('notes survive view, edit and save byte for byte, whatever they hold', async () => {
  const notes = '\n  first\n## Not a heading?\n\n## Reaction\ntyped by me\n\n\n  spaced  \nlast\n';
  await withEntryJournal({ replies: ['One.', 'Two.', 'Three.'] }, async ({ server, page }) => {
    await addBook(page, { title: 'Dune', notes });
    const log = (reaction) =>
      `# Dune – \n- Finished: ${TODAY}\n- Rating: Not rated\n\n## Notes\n${notes}\n\n## Reaction\n${reaction}`;
    assert.equal(server.readData('logs/books/dune.md'), log('One.'));

    await page.locator('.media-card', { hasText: 'Dune' }).click();
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), notes, 'the edit box shows the whole notes');
    await saveEdit(page);
    assert.equal(server.readData('logs/books/dune.md'), log('Two.'), 'saving keeps every line of them');

    // Read back from the server after a reload, and saved once more.
    await page.reload();
    await page.locator('.media-card', { hasText: 'Dune' }).click();
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), notes);
    await saveEdit(page);
    assert.equal(server.readData('logs/books/dune.md'), log('Three.'));
    await page.click('.modal-close');

    // Empty notes are written "(none)", and the edit box shows them empty, not as "(none)".
    await addBook(page, { title: 'Emma' });
    assert.match(server.readData('logs/books/emma.md'), /\n## Notes\n\(none\)\n\n## Reaction\n/);
    await page.locator('.media-card', { hasText: 'Emma' }).click();
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), '');
  });

  // A log on disk with CR LF line ends (written by another program, or notes that came with
  // CR LF): the server reads it with LF, the box shows those lines, and saving writes them with
  // the template's LF, every line kept.
  const crlfNotes = 'one\r\n## two\r\n\r\nthree';
  const books = 'Persuasion,Jane Austen,1817,5,2024-01-02,,p1,logs/books/persuasion.md\r\n';
  await withEntryJournal({ books, replies: ['Fresh.'] }, async ({ server, page }) => {
    server.writeData(
      'logs/books/persuasion.md',
      `# Persuasion – Jane Austen\r\n- Finished: 2024-01-02\r\n- Rating: 5/5\r\n\r\n## Notes\r\n${crlfNotes}\r\n\r\n## Reaction\r\nOld.`,
    );
    await page.reload();
    await page.locator('.media-card', { hasText: 'Persuasion' }).click();
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), 'one\n## two\n\nthree');
    await saveEdit(page);
    assert.equal(
      server.readData('logs/books/persuasion.md'),
      '# Persuasion – Jane Austen\n- Finished: 2024-01-02\n- Rating: 5/5\n\n## Notes\none\n## two\n\nthree\n\n## Reaction\nFresh.',
    );
  });
});

test('no failure leaves a stored entry without the log that holds its notes', async () => {
  const books = 'Emma,Jane Austen,1815,4,2024-03-01,,b1,logs/books/emma.md\r\n';
  await withEntryJournal({ books }, async ({ server, page }) => {
    const emmaLog = '# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 4/5\n\n## Notes\nWitty.\n\n## Reaction\nOld.';
    server.writeData('logs/books/emma.md', emmaLog);
    await page.reload();
    await page.locator('.media-card', { hasText: 'Emma' }).waitFor();

    // The log can't be written (its folder is a file): nothing is stored, the form stays.
    rmSync(join(server.dataDir, 'logs/books'), { recursive: true });
    writeFileSync(join(server.dataDir, 'logs/books'), 'not a folder');
    await fillAdd(page, { title: 'Dune', notes: 'Spice.\n## Worms' });
    await expectToast(page, 'error', "Saving the book's log failed: ", () => page.click('.modal-footer .btn-primary'));
    assert.deepEqual(await toasts(page, 'success'), []);
    assert.equal(server.readData('books.csv'), BOOK_HEADER + books, 'no row without its log');
    assert.equal(await page.locator('.modal-title').textContent(), 'Add a New Book', 'the dialog stays open');
    assert.equal(await field(page, 'Title').inputValue(), 'Dune');
    assert.equal(await field(page, 'Notes').inputValue(), 'Spice.\n## Worms', 'with what was typed');

    // The same for an edit: the row keeps its values, the form what was typed.
    await page.click('.modal-footer .btn-secondary');
    await page.locator('.media-card', { hasText: 'Emma' }).click();
    await page.click('text=Edit');
    await field(page, 'Notes').fill('Witty, and kind.');
    await page.locator('.rating-input .star').nth(1).click();
    await expectToast(page, 'error', "Saving the book's log failed: ", () => page.click('text=Save & Refresh'));
    assert.equal(server.readData('books.csv'), BOOK_HEADER + books, 'the row is not changed without its log');
    assert.equal(await field(page, 'Notes').inputValue(), 'Witty, and kind.', 'the edit form stays as typed');

    // Once logs can be written, saving again stores both.
    rmSync(join(server.dataDir, 'logs/books'));
    mkdirSync(join(server.dataDir, 'logs/books'));
    await saveEdit(page);
    assert.match(server.readData('logs/books/emma.md'), /\n## Notes\nWitty, and kind\.\n\n## Reaction\n/);
    assert.match(server.readData('books.csv'), /^Emma,Jane Austen,1815,2,2024-03-01,,b1,logs\/books\/emma\.md\r$/m);
    await page.click('.modal-close');

    // The row is refused after the log was written: the log holds the notes, the form stays,
    // and the next try writes that same log again and stores the row.
    rmSync(join(server.dataDir, 'books.csv'));
    mkdirSync(join(server.dataDir, 'books.csv'));
    await fillAdd(page, { title: 'Dune', notes: 'Spice.\n## Worms' });
    await expectToast(page, 'error', 'Adding the book failed: ', () => page.click('.modal-footer .btn-primary'));
    assert.match(server.readData('logs/books/dune.md'), /\n## Notes\nSpice\.\n## Worms\n\n## Reaction\n/);
    assert.equal(await field(page, 'Notes').inputValue(), 'Spice.\n## Worms');
    rmSync(join(server.dataDir, 'books.csv'), { recursive: true });
    writeFileSync(join(server.dataDir, 'books.csv'), BOOK_HEADER + books);
    // The reaction written after the add rewrites the log; its temporary file would show.
    await reactionsWritten(page, ['Dune'], () =>
      expectToast(page, 'success', 'Book added', () => page.click('.modal-footer .btn-primary')),
    );
    assert.deepEqual(logNames(server), ['dune.md', 'emma.md'], 'no second log for the second try');
    assert.match(server.readData('books.csv'), /^Dune,,,0,[-\d]+,,\d+\w*,logs\/books\/dune\.md\r$/m);
  });
});

test('log names keep the letters of every script, are cut to a safe length, and need a title', async () => {
  await withEntryJournal({ replies: ['R.'] }, async ({ server, page }) => {
    const titles = ['שלום עולם', 'ألف ليلة وليلة', '東京物語', 'Amélie', '🎬🍿', '  Padded  '];
    for (const title of titles) await addBook(page, { title });
    const long = 'x'.repeat(2000);
    await addBook(page, { title: long, notes: 'Long notes.' });
    const cut = `${'x'.repeat(120)}.md`;
    assert.deepEqual(
      logNames(server),
      [cut, 'amélie.md', 'entry.md', 'padded.md', 'ألف_ليلة_وليلة.md', 'שלום_עולם.md', '東京物語.md'].sort(),
    );
    assert.match(server.readData(`logs/books/${cut}`), /\n## Notes\nLong notes\.\n/);
    const rows = server.readData('books.csv').split('\r\n').slice(1, -1);
    assert.equal(rows.length, 7);
    assert.ok(rows.some((row) => row.startsWith('Padded,')), 'the title is stored trimmed');
    assert.ok(rows.some((row) => row.startsWith(`${long},`) && row.endsWith(`,logs/books/${cut}`)));

    // A blank or whitespace-only title is refused, in the add dialog and in the edit dialog.
    for (const [title, message] of [
      ['', 'Enter a title'],
      ['   ', 'Enter a title: spaces alone are not a title'],
    ]) {
      await fillAdd(page, { title });
      await expectToast(page, 'error', message, () => page.click('.modal-footer .btn-primary'));
      assert.equal(await page.locator('.modal-title').textContent(), 'Add a New Book');
      await page.click('.modal-footer .btn-secondary');
    }
    assert.equal(logNames(server).length, 7, 'nothing stored for them');
    await page.locator('.media-card', { hasText: 'Padded' }).click();
    await page.click('text=Edit');
    assert.equal(await field(page, 'Title').inputValue(), 'Padded');
    await field(page, 'Title').fill('   ');
    await expectToast(page, 'error', 'spaces alone are not a title', () => page.click('text=Save & Refresh'));
    assert.equal(await page.locator('text=Save & Refresh').count(), 1, 'the edit form stays');
    await field(page, 'Title').fill('  Padded again ');
    await saveEdit(page);
    assert.equal(await page.locator('.modal-title').textContent(), 'Padded again');
    assert.match(server.readData('books.csv'), /^Padded again,.*,logs\/books\/padded\.md\r$/m, 'trimmed, path kept');
    assert.equal(rows.length, server.readData('books.csv').split('\r\n').slice(1, -1).length);
  });
});

test('a reaction that could not be written can be written later from the detail dialog', async () => {
  const books = 'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,\r\n';
  const journal = { books, settings: WITHOUT_KEY, replies: ['Written at last.'] };
  await withEntryJournal(journal, async ({ server, gemini, page }) => {
    await addBook(page, { title: 'Dune', notes: 'Spice.\n## Worms\n\n## Reaction\nmine' });
    const placeholder = server.readData('logs/books/dune.md');
    assert.match(placeholder, /\n## Reaction\n\(Could not generate reaction\)$/, 'the placeholder is stored as before');

    await page.locator('.media-card', { hasText: 'Dune' }).click();
    const write = page.locator('.modal button', { hasText: 'Write reaction' });
    await write.click();
    const error = page.locator('.reaction-later .error-note');
    await error.waitFor();
    const shown = await error.textContent();
    assert.match(shown, /No Gemini API key is set/, 'the cause');
    assert.match(shown, /Settings/, 'and where to fix it');
    assert.equal(server.readData('logs/books/dune.md'), placeholder, 'the log is untouched');
    assert.equal(gemini.prompts.length, 0);
    await keepScreenshot(page, 'entry-reaction-failed');

    server.writeData('.env', WITH_KEY);
    await expectToast(page, 'success', 'Reaction written', () => write.click());
    const expected = placeholder.replace(/\(Could not generate reaction\)$/, 'Written at last.');
    assert.equal(server.readData('logs/books/dune.md'), expected, 'the new reaction, every other byte kept');
    assert.match(gemini.prompts[0], /\nNotes: Spice\.\n## Worms\n\n## Reaction\nmine\n/);
    assert.match(await plainLog(page), /\nWritten at last\.$/);
    assert.equal(await write.count(), 0, 'no button once the reaction is there');
    assert.equal(await error.count(), 0);
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), 'Spice.\n## Worms\n\n## Reaction\nmine');
    await page.click('.modal-footer .btn-secondary');
    await page.click('.modal-close');

    // An entry without a log (an import, say) gets one, and its row the log's path.
    await page.locator('.media-card', { hasText: 'Beloved' }).click();
    await write.click();
    await page.locator('.markdown-content').waitFor();
    assert.equal(
      server.readData('logs/books/beloved.md'),
      '# Beloved – Toni Morrison\n- Finished: 2024-02-01\n- Rating: 5/5\n\n## Notes\n(none)\n\n## Reaction\nWritten at last.',
    );
    assert.match(server.readData('books.csv'), /^Beloved,Toni Morrison,1987,5,2024-02-01,,b2,logs\/books\/beloved\.md\r$/m);
  });
});

test('a very long title leaves the detail dialog and its buttons in reach', async () => {
  const title = `${'A very long title that goes on and on '.repeat(50)}${'Z'.repeat(200)}`.trim();
  const books = `${title},Someone,2001,4,2024-01-01,,long1,\r\n`;
  for (const viewport of [
    { width: 900, height: 600 },
    { width: 1280, height: 800 },
  ]) {
    await withEntryJournal({ books, viewport }, async ({ page }) => {
      await page.locator('.media-card').first().click();
      const inReach = async (name) => {
        const button = page.locator('.modal button', { hasText: name });
        const box = await button.boundingBox();
        assert.ok(box, `${name} is laid out`);
        const inside = box.y >= 0 && box.y + box.height <= viewport.height;
        assert.ok(inside, `${name} lies in the window: ${JSON.stringify(box)}`);
        const hit = await page.evaluate(
          ([x, y]) => document.elementFromPoint(x, y)?.closest('button')?.textContent ?? null,
          [box.x + box.width / 2, box.y + box.height / 2],
        );
        assert.equal(hit, name, `${name} is what a click there reaches`);
      };
      await inReach('Edit');
      await inReach('×');
      const header = await page.locator('.modal-header').boundingBox();
      assert.ok(header.height < viewport.height / 3, `the header stays small: ${header.height}px`);
      await keepScreenshot(page, `entry-long-title-${viewport.width}x${viewport.height}`);
      await page.click('.modal button:has-text("Edit")');
      await inReach('Save & Refresh');
      await inReach('Cancel');
    });
  }
});
