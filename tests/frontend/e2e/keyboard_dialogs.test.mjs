// The keyboard in dialogs and the page's shortcuts: where the cursor goes when a dialog opens,
// Tab kept inside it, Escape (asking first when typed text would be lost), focus given back to
// the opener, and the keys that search, add, switch pages and list the shortcuts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { field } from '../support/entry_dialog.mjs';
import { withJournal } from '../support/journal.mjs';
import { isFocused, waitForFocus } from '../support/keyboard.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';

const EMMA = 'Emma,Jane Austen,1815,4,2024-03-01,,b1,\r\n';
const JOURNAL = { books: EMMA };
const PAGES = ['Books', 'Movies', 'Calendar', 'Statistics', 'Conversation', 'Settings'];

// The focused element, described for messages: its tag, class and text or value.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    return `${element.tagName.toLowerCase()}.${element.className} "${element.textContent || element.value || ''}"`;
  });
}

// Presses `key` `times` times and fails naming the first focused element outside `dialog`.
async function expectFocusStaysIn(page, dialog, key, times) {
  for (let press = 1; press <= times; press += 1) {
    await page.keyboard.press(key);
    const inside = await dialog.evaluate((element) => element.contains(document.activeElement));
    assert.ok(inside, `${key} press ${press} left the dialog for ${await focused(page)}`);
  }
}

function topDialog(page) {
  return page.getByRole('dialog').last();
}

test('a dialog is named by its title, starts in its first field, keeps Tab inside and gives the focus back on Escape', async () => {
  await withJournal(JOURNAL, async ({ page }) => {
    const fab = page.locator('.fab');
    await fab.focus();
    await page.keyboard.press('Enter');
    const add = page.getByRole('dialog', { name: 'Add a New Book' });
    assert.equal(await add.getAttribute('aria-modal'), 'true');
    await add.getByRole('button', { name: 'Close' }).waitFor();
    await waitForFocus(field(page, 'Title'));

    const controls = await add.evaluate((element) => element.querySelectorAll('input, select, textarea, button').length);
    await expectFocusStaysIn(page, add, 'Tab', controls + 2);
    await expectFocusStaysIn(page, add, 'Shift+Tab', controls + 2);

    await page.keyboard.press('Escape');
    await add.waitFor({ state: 'detached' });
    await waitForFocus(fab);

    // A dialog without fields starts on its first control; a question over it holds the keys in
    // its turn, and its Escape answers no.
    await page.locator('.media-card', { hasText: 'Emma' }).click();
    const detail = page.getByRole('dialog', { name: 'Emma' });
    await waitForFocus(detail.getByRole('button', { name: 'Close' }));
    const deleteButton = detail.locator('.modal-footer .btn-danger');
    await deleteButton.focus();
    await page.keyboard.press('Enter');
    const question = page.getByRole('dialog', { name: 'Delete this book?' });
    await question.waitFor();
    assert.match(await question.getAttribute('aria-describedby'), /.+/);
    await expectFocusStaysIn(page, question, 'Tab', 4);
    await page.keyboard.press('Escape');
    await question.waitFor({ state: 'detached' });
    await waitForFocus(deleteButton);
    await expectFocusStaysIn(page, detail, 'Shift+Tab', 4);

    // Turned into a form, the dialog puts the cursor in its first field; unchanged, it closes at
    // once.
    await detail.locator('.modal-footer >> text=Edit').click();
    await waitForFocus(field(page, 'Title'));
    await page.keyboard.press('Escape');
    await detail.waitFor({ state: 'detached' });
  });
});

// Closing a form that holds typed text asks first; how the form is reached, changed and closed.
const CHANGED_FORMS = [
  {
    name: 'the add dialog, closed with Escape',
    openedTitle: '',
    open: async (page) => page.keyboard.press('n'),
    close: async (page) => page.keyboard.press('Escape'),
  },
  {
    name: 'the edit form, closed by its overlay',
    openedTitle: 'Emma',
    open: async (page) => {
      await page.locator('.media-card', { hasText: 'Emma' }).click();
      await page.click('.modal-footer >> text=Edit');
    },
    close: async (page) => page.locator('.modal-overlay').first().click({ position: { x: 5, y: 5 } }),
  },
];

for (const form of CHANGED_FORMS) {
  test(`${form.name}: typed text is kept or discarded as answered`, async () => {
    await withJournal(JOURNAL, async ({ server, page }) => {
      await form.open(page);
      const title = field(page, 'Title');
      await title.fill('Middlemarch');
      await form.close(page);
      const question = page.getByRole('dialog', { name: 'Discard your changes?' });
      await question.waitFor();
      await keepScreenshot(page, 'dialog-discard-question');

      // Escape in the question means no, as does its cancel button.
      await page.keyboard.press('Escape');
      await question.waitFor({ state: 'detached' });
      assert.equal(await title.inputValue(), 'Middlemarch');
      await form.close(page);
      await question.getByRole('button', { name: 'Keep editing' }).click();
      await question.waitFor({ state: 'detached' });
      assert.equal(await title.inputValue(), 'Middlemarch', 'the text stays');

      await form.close(page);
      await question.getByRole('button', { name: 'Discard' }).click();
      await page.locator('.modal').waitFor({ state: 'detached' });
      assert.equal(server.readData('books.csv'), BOOK_HEADER + EMMA, 'nothing stored');

      // Opened again, the form is as it was before the text was typed, and closes at once.
      await form.open(page);
      assert.equal(await title.inputValue(), form.openedTitle);
      await form.close(page);
      await page.locator('.modal').waitFor({ state: 'detached' });
    });
  });
}

test('shortcuts search, add, switch pages and list themselves, and show where they apply', async () => {
  await withJournal(JOURNAL, async ({ page }) => {
    const search = page.locator('.search-input');
    assert.equal(await search.getAttribute('aria-keyshortcuts'), '/');
    assert.equal(await search.getAttribute('title'), 'Search (/)');
    assert.equal(await page.locator('.fab').getAttribute('aria-keyshortcuts'), 'N');
    assert.equal(await page.locator('.fab').getAttribute('title'), 'Add Book (N)');
    const items = page.locator('.nav-item');
    assert.deepEqual(
      await items.evaluateAll((buttons) => buttons.map((button) => [button.title, button.ariaKeyShortcuts])),
      PAGES.map((label, index) => [`${label} (Ctrl+${index + 1})`, `Control+${index + 1}`]),
    );

    await page.keyboard.press('/');
    assert.ok(await isFocused(search));
    assert.equal(await search.inputValue(), '', 'the slash is not typed');

    await page.locator('.page-title').click();
    await page.keyboard.press('n');
    await page.getByRole('dialog', { name: 'Add a New Book' }).waitFor();
    await page.keyboard.press('Escape');

    for (const [index, label] of [...PAGES.entries()].reverse()) {
      await page.keyboard.press(`Control+${index + 1}`);
      await page.locator('.nav-item.active', { hasText: label }).waitFor();
    }

    await page.keyboard.press('?');
    const panel = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
    await panel.waitFor();
    const listed = await panel.locator('dt').allTextContents();
    for (const keys of ['/', 'N', ...PAGES.map((_, index) => `Ctrl+${index + 1}`), '?', 'Enter', 'Escape'])
      assert.ok(listed.includes(keys), `${keys} is listed among ${listed.join(', ')}`);
    await keepScreenshot(page, 'keyboard-shortcuts');
    await expectNoSeriousViolations(page, '.modal');
    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });
  });
});

test('no shortcut fires while typing in a field or while a dialog is open', async () => {
  await withJournal(JOURNAL, async ({ page }) => {
    const search = page.locator('.search-input');
    await search.focus();
    for (const key of ['n', '/', '?', 'Control+2']) await page.keyboard.press(key);
    assert.equal(await search.inputValue(), 'n/?');
    assert.equal(await page.locator('.modal').count(), 0);
    assert.match(await page.locator('.nav-item.active').textContent(), /Books/);

    // In a dialog, the keys stay the dialog's.
    await page.locator('.page-title').click();
    await page.keyboard.press('n');
    await page.getByRole('dialog', { name: 'Add a New Book' }).waitFor();
    await page.locator('.modal-close').focus();
    for (const key of ['n', '?', 'Control+2']) await page.keyboard.press(key);
    assert.equal(await page.getByRole('dialog').count(), 1);
    assert.match(await page.locator('.nav-item.active').textContent(), /Books/);

    // A page without a collection has no search box and nothing to add.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+4');
    await page.locator('.nav-item.active', { hasText: 'Statistics' }).waitFor();
    await page.keyboard.press('n');
    await page.keyboard.press('/');
    assert.equal(await page.locator('.modal').count(), 0);
  });
});
