// Every control by keyboard alone, once the page has loaded: the shelf tabs, entries opened from
// the grid and the table, the table's order, the rating's stars, the provider, the import's file
// box, a check box, and the calendar's days; each with a visible focus ring and a name a screen
// reader reads, and an axe-core audit of each page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { GEMINI_SETTINGS, withJournal } from '../support/journal.mjs';
import { isFocused, outlineOf, tabTo, transitionsDone } from '../support/keyboard.mjs';
import { SNAPSHOT_TIME, toastMatching } from '../support/service_import.mjs';
import { recordSettingsSends } from '../support/settings_sends.mjs';

const RING = 'solid rgb(158, 107, 122)';
// The browser's clock and zone are UTC, so this is the calendar's today.
const TODAY = new Date().toISOString().slice(0, 10);
const BOOKS = 'Emma,Jane Austen,1815,4,2024-03-01,,b1,\r\nDune,Frank Herbert,1965,5,2024-02-01,,b2,\r\n';

// Opens the page's sidebar item `label` by keyboard.
async function goTo(page, label) {
  await tabTo(page, page.locator('.nav-item', { hasText: label }), 20);
  await page.keyboard.press('Enter');
}

// The audit of the page as it settles, its colours no longer on their way.
async function audit(page) {
  await transitionsDone(page);
  await expectNoSeriousViolations(page);
}

async function closeDialog(page) {
  await page.keyboard.press('Escape');
  await page.locator('.modal').waitFor({ state: 'detached' });
}

test('the shelves by arrow keys; entries open from the grid and the table, which orders by its headers', async () => {
  await withJournal({ books: BOOKS, timezoneId: 'UTC' }, async ({ page }) => {
    const shelf = (name) => page.getByRole('tab', { name: new RegExp(`^${name} ?\\d+$`) });
    await tabTo(page, shelf('Read'), 30);
    await page.keyboard.press('ArrowRight');
    assert.equal(await shelf('Reading').getAttribute('aria-selected'), 'true');
    assert.ok(await isFocused(shelf('Reading')));
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowRight');
    assert.ok(await isFocused(shelf('Read')));
    assert.equal(await page.locator('.media-card').count(), 2);

    const emmaCard = page.locator('.media-card', { hasText: 'Emma' });
    await tabTo(page, emmaCard.getByRole('button', { name: 'Emma' }), 30);
    assert.equal(await outlineOf(emmaCard), RING);
    assert.equal(await emmaCard.getByRole('img', { name: '4 of 5' }).textContent(), '★ 4/5');
    await keepScreenshot(page, 'keyboard-card-focus');
    await audit(page);
    await page.keyboard.press('Enter');
    await page.locator('.modal-title', { hasText: 'Emma' }).waitFor();
    await closeDialog(page);

    await tabTo(page, page.locator('.view-toggle button', { hasText: '☰' }), 30);
    await page.keyboard.press('Enter');
    const table = page.locator('.media-table');
    await table.waitFor();
    const yearHeader = table.locator('th', { hasText: 'Year' });
    await tabTo(page, yearHeader.getByRole('button'));
    await page.keyboard.press('Enter');
    assert.equal(await yearHeader.getAttribute('aria-sort'), 'ascending');
    assert.deepEqual(await table.locator('.table-title').allTextContents(), ['Emma', 'Dune']);

    const duneRow = table.locator('tbody tr', { hasText: 'Dune' });
    await tabTo(page, duneRow.getByRole('button', { name: 'Dune' }));
    assert.equal(await outlineOf(duneRow), RING);
    await keepScreenshot(page, 'keyboard-row-focus');
    await audit(page);
    await page.keyboard.press('Space');
    await page.locator('.modal-title', { hasText: 'Dune' }).waitFor();
  });
});

test('the rating is a radio group: the arrow keys choose half stars, the choice is stored, and it can be cleared', async () => {
  await withJournal({ books: BOOKS }, async ({ server, page }) => {
    await tabTo(page, page.getByRole('button', { name: 'Emma' }), 30);
    await page.keyboard.press('Enter');
    const dialog = page.locator('.modal');
    assert.equal(await dialog.getByRole('img', { name: '4 of 5 stars' }).count(), 1);
    await tabTo(page, dialog.getByRole('button', { name: 'Edit' }));
    await page.keyboard.press('Enter');

    const rating = dialog.getByRole('radiogroup', { name: 'Rating' });
    const star = (name) => rating.getByRole('radio', { name, exact: true });
    await tabTo(page, star('4 stars'));
    const fourth = rating.locator('.star').nth(3);
    assert.equal(await outlineOf(fourth), RING);
    await keepScreenshot(page, 'keyboard-rating-focus');
    // Each arrow moves half a star.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.ok(await star('3 stars').isChecked());
    await page.keyboard.press('ArrowRight');
    assert.ok(await star('3.5 stars').isChecked());
    assert.ok(await isFocused(star('3.5 stars')));
    assert.equal(await rating.locator('.star.filled').count(), 3);
    assert.equal(await rating.locator('.star.half').count(), 1);

    await tabTo(page, dialog.getByRole('button', { name: 'Save & Refresh' }), 20);
    await page.keyboard.press('Enter');
    await dialog.getByRole('img', { name: '3.5 of 5 stars' }).waitFor();
    assert.match(server.readData('books.csv'), /^Emma,Jane Austen,1815,3.5,2024-03-01,,b1,/m);

    // The rating can be taken back: the entry is then not rated.
    await tabTo(page, dialog.getByRole('button', { name: 'Edit' }));
    await page.keyboard.press('Enter');
    await tabTo(page, dialog.getByRole('button', { name: 'Clear rating' }), 20);
    await page.keyboard.press('Enter');
    assert.equal(await rating.getByRole('radio', { checked: true }).count(), 0);
    await tabTo(page, dialog.getByRole('button', { name: 'Save & Refresh' }), 20);
    await page.keyboard.press('Enter');
    await dialog.getByRole('button', { name: 'Edit' }).waitFor();
    assert.equal(await dialog.getByText('Not rated', { exact: true }).count(), 1);
    assert.match(server.readData('books.csv'), /^Emma,Jane Austen,1815,0,2024-03-01,,b1,/m);
  });
});

test('settings: the provider by arrow keys, the import\'s file box by Enter or a drop, a check box by Space', async () => {
  await withJournal({ books: BOOKS, settings: GEMINI_SETTINGS }, async ({ server, page }) => {
    await goTo(page, 'Settings');
    const sends = recordSettingsSends(page);
    const providers = page.getByRole('radiogroup', { name: 'AI provider' });
    await tabTo(page, providers.getByRole('radio', { name: 'Gemini Flash Lite 2.0' }), 20);
    assert.equal(await outlineOf(providers.locator('.radio').first()), RING);
    await page.keyboard.press('ArrowRight');
    assert.ok(await providers.getByRole('radio', { name: 'Claude Sonnet' }).isChecked());
    await sends.answered({ AI_PROVIDER: 'anthropic' });
    assert.match(server.readData('.env'), /^AI_PROVIDER=anthropic$/m);

    // Waited for ahead: playwright turns on its catching of the chooser without waiting, and
    // Enter opens the chooser at once.
    const chooserOpened = page.waitForEvent('filechooser');
    const fileBox = page.getByRole('button', { name: 'Choose or drop an export (.csv, .zip or .json)' });
    await tabTo(page, fileBox);
    assert.equal(await outlineOf(fileBox), RING);
    await page.keyboard.press('Enter');
    const chooser = await chooserOpened;
    const review = (...books) =>
      JSON.stringify(books.map((book) => ({ book, rating: 0, read_status: 'read', updated_at: '2024-05-01' })));
    await chooser.setFiles({ name: 'review.json', mimeType: 'application/json', buffer: Buffer.from(review('Stoner')) });
    const append = page.getByRole('button', { name: 'Append' });
    await tabTo(page, append);
    await page.keyboard.press('Enter');
    await toastMatching(page, `^Imported 1 book\\. Restore snapshot ${SNAPSHOT_TIME} to undo\\.$`);

    const includeSettings = page.getByRole('checkbox', { name: 'Include settings (holds your API keys)' });
    await tabTo(page, includeSettings, 30);
    const drawnBox = page.locator('.export-zip .checkbox');
    assert.equal(await outlineOf(drawnBox), RING);
    await keepScreenshot(page, 'keyboard-checkbox-focus');
    await page.keyboard.press('Space');
    assert.ok(await includeSettings.isChecked());
    assert.equal(await drawnBox.getAttribute('class'), 'checkbox checked');
    await page.keyboard.press('Space');
    assert.equal(await includeSettings.isChecked(), false);
    await audit(page);

    // A file dropped on the box is read as a chosen one.
    await fileBox.evaluate((box, text) => {
      const files = new DataTransfer();
      files.items.add(new File([text], 'review.json', { type: 'application/json' }));
      box.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
    }, review('Middlemarch', 'Persuasion'));
    await append.click();
    await toastMatching(page, `^Imported 2 books\\. Restore snapshot ${SNAPSHOT_TIME} to undo\\.$`);
    assert.match(server.readData('books.csv'), /^Middlemarch,/m);
  });
});

test('a calendar day is a button named by its date and count; Enter shows its titles and Escape hides them', async () => {
  const books = `Dune,Frank Herbert,1965,5,${TODAY},,b1,\r\nEmma,Jane Austen,1815,4,${TODAY},,b2,\r\n`;
  await withJournal({ books, timezoneId: 'UTC' }, async ({ page }) => {
    await goTo(page, 'Calendar');
    const shownDay = new Intl.DateTimeFormat('en-US', { dateStyle: 'medium', timeZone: 'UTC' }).format(new Date());
    const today = page.getByRole('button', { name: `${shownDay}: 2 entries` });
    assert.equal(await today.getAttribute('aria-current'), 'date');
    await tabTo(page, today, 20);
    assert.equal(await outlineOf(today), RING);
    const titles = page.locator('.calendar-popover .calendar-entry');
    await page.keyboard.press('Escape');
    assert.equal(await titles.count(), 0);

    await page.keyboard.press('Enter');
    assert.equal(await today.getAttribute('aria-expanded'), 'true');
    assert.deepEqual(await titles.locator('.calendar-entry-title').allTextContents(), ['Dune', 'Emma']);
    await keepScreenshot(page, 'keyboard-calendar-titles');
    await page.keyboard.press('Tab');
    assert.ok(await isFocused(titles.first()));
    await page.keyboard.press('Escape');
    assert.equal(await titles.count(), 0);
    assert.ok(await isFocused(today));

    // The days without entries are read too, as text.
    assert.match(await page.locator('.calendar-cell:not(.has-items)').last().textContent(), / \d{4}: no entries$/);
    await audit(page);
    await tabTo(page, page.getByRole('button', { name: '12 Months' }), 40);
    await page.keyboard.press('Enter');
    const thisMonth = new Intl.DateTimeFormat('en-US', { month: 'short', year: 'numeric', timeZone: 'UTC' }).format(
      new Date(),
    );
    await page.getByRole('button', { name: `${thisMonth}: 2 entries` }).waitFor();
    await audit(page);
  });
});
