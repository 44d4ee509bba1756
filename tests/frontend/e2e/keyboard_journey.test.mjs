// A new user's first steps by keyboard alone, from the first screen on, against the real data
// server: onboarding, a book added with a rating, opened from the grid, edited, deleted and
// brought back with Undo, then Settings. No pointer event is sent at any point.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { keepScreenshot, openPage, sharedBrowser } from '../support/browser.mjs';
import { startJournalServer } from '../support/journal_server.mjs';
import { isFocused, tabTo, waitForFocus } from '../support/keyboard.mjs';

let server;
before(async () => {
  server = await startJournalServer();
});
after(async () => {
  await server?.stop();
});

// Every pointer event the page receives, so that the test can show there were none.
function countPointerEvents() {
  window.__pointerEvents = 0;
  for (const type of ['pointerdown', 'mousedown', 'click']) {
    document.addEventListener(
      type,
      (event) => {
        // A key press on a button is reported as a click with no pointer behind it (detail 0).
        if (event.detail > 0 || type !== 'click') window.__pointerEvents += 1;
      },
      true,
    );
  }
}

async function press(page, target, key = 'Enter', limit = 40) {
  await tabTo(page, target, limit);
  await page.keyboard.press(key);
}

test('onboarding, add with a rating, open, edit, delete and Undo, Settings: all by keyboard', async () => {
  const { page } = await openPage(await sharedBrowser());
  await page.addInitScript(countPointerEvents);
  await page.goto(server.url);
  const folder = join(server.root, 'journal');
  const books = () => readFileSync(join(folder, 'books.csv'), 'utf8');

  // Onboarding: the name field has the cursor; Enter goes on.
  await waitForFocus(page.locator('.onboarding-name'));
  await page.keyboard.type('Ada');
  await page.keyboard.press('Enter');
  await tabTo(page, page.locator('.onboarding-path'));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(folder);
  await page.keyboard.press('Enter');
  await page.locator('.sidebar').waitFor();

  // "n" opens the add dialog with the cursor in its title; stars are chosen with the arrows.
  await page.keyboard.press('n');
  const dialog = page.getByRole('dialog', { name: 'Add a New Book' });
  await dialog.waitFor();
  await waitForFocus(dialog.getByLabel('Title'));
  await page.keyboard.type('Piranesi');
  await tabTo(page, dialog.getByLabel('Author'));
  await page.keyboard.type('Susanna Clarke');
  // A new book is not rated: Tab stops on the first half star, and each arrow chooses half a
  // star more.
  assert.equal(await dialog.getByRole('radio', { checked: true }).count(), 0);
  await tabTo(page, dialog.getByRole('radio', { name: '0.5 stars' }), 30);
  for (let step = 0; step < 5; step += 1) await page.keyboard.press('ArrowRight');
  assert.ok(await dialog.getByRole('radio', { name: '3 stars' }).isChecked());
  await keepScreenshot(page, 'keyboard-journey-add');
  await press(page, dialog.getByRole('button', { name: 'Add Book' }));
  await dialog.waitFor({ state: 'detached' });
  await page.locator('.media-card', { hasText: 'Piranesi' }).waitFor();
  assert.match(books(), /^Piranesi,Susanna Clarke,,3,/m);

  // Opened from the grid, edited and saved.
  await press(page, page.locator('.media-card').getByRole('button', { name: 'Piranesi' }));
  const detail = page.getByRole('dialog', { name: 'Piranesi' });
  await detail.waitFor();
  await press(page, detail.getByRole('button', { name: 'Edit', exact: true }), 'Enter', 10);
  await tabTo(page, detail.getByLabel('Recommended By'), 20);
  await page.keyboard.type('Ann');
  await press(page, detail.getByRole('button', { name: 'Save & Refresh' }), 'Enter', 20);
  await detail.getByRole('button', { name: 'Edit', exact: true }).waitFor();
  assert.match(books(), /^Piranesi,Susanna Clarke,,3,[^,]*,Ann,/m);

  // Deleted after the question; Undo has the focus once the dialog is gone, and Enter takes it.
  await press(page, detail.getByRole('button', { name: 'Delete' }), 'Enter', 20);
  const question = page.getByRole('dialog', { name: 'Delete this book?' });
  await question.waitFor();
  await press(page, question.getByRole('button', { name: 'Delete' }), 'Enter', 5);
  await detail.waitFor({ state: 'detached' });
  const undo = page.getByRole('button', { name: 'Undo' });
  await page.waitForFunction(() => document.activeElement?.textContent === 'Undo');
  assert.doesNotMatch(books(), /Piranesi/);
  await keepScreenshot(page, 'keyboard-journey-undo');
  assert.ok(await isFocused(undo));
  await page.keyboard.press('Enter');
  await page.locator('.media-card', { hasText: 'Piranesi' }).waitFor();
  assert.match(books(), /^Piranesi,Susanna Clarke,,3,[^,]*,Ann,/m);

  // Ctrl+6 is the sidebar's sixth page.
  await page.keyboard.press('Control+6');
  await page.locator('.page-title', { hasText: 'Settings' }).waitFor();
  assert.equal(await page.evaluate(() => window.__pointerEvents), 0, 'no pointer event reached the page');
});
