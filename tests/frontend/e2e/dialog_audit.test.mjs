// Every dialog of the app, open, audited by axe-core at the window's minimum and at a common
// size: add, view, edit, the delete question, the discard question, the import's Replace
// question and the shortcuts panel. Each is kept as a screenshot.
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { field } from '../support/entry_dialog.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { transitionsDone } from '../support/keyboard.mjs';
import { importFile } from '../support/service_import.mjs';
import { openSettings } from '../support/settings_page.mjs';

const BOOKS = 'Emma,Jane Austen,1815,4,2024-03-01,Ann,b1,,\r\n';
const SIZES = [
  { width: 900, height: 600 },
  { width: 1280, height: 800 },
];

// Opens a dialog with `open`, audits the window once its entrance has run (colours fading in
// are not yet the dialog's colours) and keeps its picture; `close` puts the page back as it was.
async function audit(page, name, { width, height }, open, close) {
  await open();
  await page.locator('.modal').last().waitFor();
  await page.evaluate(() => document.fonts.ready);
  await transitionsDone(page);
  await keepScreenshot(page, `dialog-${name}-${width}x${height}`);
  await expectNoSeriousViolations(page);
  await close();
  await page.locator('.modal').waitFor({ state: 'detached' });
}

const escape = (page) => () => page.keyboard.press('Escape');

for (const size of SIZES) {
  test(`every dialog passes the audit at ${size.width} × ${size.height}`, async () => {
    await withGeminiJournal({ books: BOOKS, viewport: size }, async ({ page }) => {
      await audit(page, 'add', size, () => page.click('.fab'), escape(page));
      await audit(page, 'shortcuts', size, () => page.keyboard.press('?'), escape(page));

      const openEmma = () => page.locator('.media-card', { hasText: 'Emma' }).click();
      const editEmma = async () => {
        await openEmma();
        await page.click('.modal-footer .btn-primary:text-is("Edit")');
      };
      await audit(page, 'view', size, openEmma, escape(page));
      await audit(page, 'edit', size, editEmma, escape(page));
      await audit(
        page,
        'discard-question',
        size,
        async () => {
          await editEmma();
          await field(page, 'Title').fill('Emma, typed');
          await page.keyboard.press('Escape');
          await page.locator('.modal').nth(1).waitFor();
        },
        async () => {
          await page.locator('.modal').last().locator('button:text-is("Discard")').click();
          await page.locator('.modal').waitFor({ state: 'detached' });
        },
      );
      await audit(
        page,
        'delete-question',
        size,
        async () => {
          await openEmma();
          await page.click('.modal-footer >> text=Delete');
          await page.locator('.modal', { hasText: 'Delete this book?' }).waitFor();
        },
        async () => {
          await page.locator('.modal', { hasText: 'Delete this book?' }).locator('text=Cancel').click();
          await page.keyboard.press('Escape');
        },
      );

      await openSettings(page);
      await audit(
        page,
        'import-replace-question',
        size,
        async () => {
          const review = [{ book: 'Emma', rating: 0, read_status: 'read', updated_at: '2024-05-01 10:00:00 UTC' }];
          await importFile(page, { name: 'review.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(review)) }, 'Replace');
        },
        () => page.locator('.modal').locator('text=Cancel').click(),
      );
    });
  });
}
