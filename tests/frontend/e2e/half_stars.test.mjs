// Half-star book ratings against the real data server: a whole-star journal saved unchanged
// until a half star is written, half stars chosen by pointer in the add and edit forms and shown
// on the card, in the detail dialog and the stats row, and the exports: Goodreads in whole stars
// (said where it is offered), the journal zip keeping the half through its import.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { unzipSync } from 'fflate';
import Papa from 'papaparse';
import { keepScreenshot } from '../support/browser.mjs';
import { waitForToast } from '../support/collection_page.mjs';
import { field, saveEdit } from '../support/entry_dialog.mjs';
import { withGeminiJournal, withJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';
import { openSettings } from '../support/settings_page.mjs';
import { downloadFrom, importFile, settingsSection, tableRows, toastMatching } from '../support/service_import.mjs';

const EMMA = 'Emma,Jane Austen,1815,4,2024-03-01,,b1,logs/books/emma.md\r\n';
const DUNE = 'Dune,Frank Herbert,1965,5,2024-01-02,,b2,logs/books/dune.md\r\n';
const log = (title, author, rating) =>
  `# ${title} – ${author}\n- Finished: 2024-03-01\n- Rating: ${rating}/5\n\n## Notes\nKept.\n\n## Reaction\nOld.`;
const FILES = { 'logs/books/emma.md': log('Emma', 'Jane Austen', 4), 'logs/books/dune.md': log('Dune', 'Frank Herbert', 5) };

// Clicks the left or the right half of the star at `index` (0 for the first) of the open form.
async function clickStarHalf(page, index, half) {
  const star = page.locator('.modal .rating-input .star').nth(index);
  const box = await star.boundingBox();
  await star.click({ position: { x: box.width * (half === 'left' ? 0.25 : 0.75), y: box.height / 2 } });
}

const card = (page, title) => page.locator('.media-card', { hasText: title });

test('a whole-star journal is saved byte for byte until a half star is written, which then changes only its cell', async () => {
  await withGeminiJournal({ books: EMMA + DUNE, files: FILES }, async ({ server, page }) => {
    await card(page, 'Emma').click();
    await page.click('.modal-footer >> text=Edit');
    await saveEdit(page);
    assert.equal(server.readData('books.csv'), BOOK_HEADER + EMMA + DUNE);

    // The left half of the fifth star gives four and a half.
    await page.click('.modal-footer >> text=Edit');
    await clickStarHalf(page, 4, 'left');
    await keepScreenshot(page, 'half-star-edit');
    assert.ok(await page.getByRole('radio', { name: '4.5 stars', exact: true }).isChecked());
    await saveEdit(page);
    const dialog = page.locator('.modal');
    await dialog.getByRole('img', { name: '4.5 of 5 stars' }).waitFor();
    assert.equal(await dialog.locator('.rating .star.half').count(), 1);
    await keepScreenshot(page, 'half-star-detail');
    assert.equal(server.readData('books.csv'), BOOK_HEADER + EMMA.replace(',4,', ',4.5,') + DUNE);
    assert.match(server.readData('logs/books/emma.md'), /\n- Rating: 4\.5\/5\n/);
    await page.keyboard.press('Escape');

    assert.equal(await card(page, 'Emma').locator('.rating-badge').textContent(), '★ 4.5/5');
    // (4.5 + 5) / 2, not whole stars averaged.
    const average = page.locator('.stat-card', { hasText: 'Avg rating' }).locator('.stat-value');
    assert.equal(await average.textContent(), '4.8');
  });
});

test('a new book rated two and a half stars by the pointer is stored as 2.5', async () => {
  await withGeminiJournal({}, async ({ server, page }) => {
    await page.click('.fab');
    await field(page, 'Title').fill('Piranesi');
    await clickStarHalf(page, 2, 'left');
    await page.click('.modal-footer .btn-primary');
    await waitForToast(page, 'success', 'Book added');
    assert.match(server.readData('books.csv'), /^Piranesi,,,2\.5,/m);
    assert.equal(await card(page, 'Piranesi').locator('.rating-badge').textContent(), '★ 2.5/5');
  });
});

test('the Goodreads export rounds a half star up and says so; the journal zip keeps it through its import', async () => {
  let goodreads;
  let zip;
  await withJournal({ books: EMMA.replace(',4,', ',4.5,') + DUNE, files: FILES }, async ({ page }) => {
    await openSettings(page);
    const backup = settingsSection(page, 'Backup');
    assert.equal(
      await backup.locator('.export-note').textContent(),
      'Goodreads takes whole stars only: 1 half-star rating will be rounded up (4.5 → 5). The journal zip keeps the halves.',
    );
    goodreads = await downloadFrom(page, backup.locator('button:text-is("Export books for Goodreads")'));
    zip = await downloadFrom(page, backup.locator('button:text-is("Export whole journal (.zip)")'));
  });
  const rows = Papa.parse(Buffer.from(goodreads.bytes).toString(), { header: true }).data;
  assert.deepEqual(
    rows.map((row) => [row.Title, row['My Rating']]),
    [
      ['Emma', '5'],
      ['Dune', '5'],
    ],
  );
  assert.match(Buffer.from(unzipSync(zip.bytes)['books.csv']).toString(), /^Emma,Jane Austen,1815,4\.5,/m);

  await withJournal({}, async ({ server, page }) => {
    await openSettings(page);
    await importFile(page, { name: zip.name, mimeType: 'application/zip', buffer: zip.bytes });
    await toastMatching(page, '^Imported 2 books\\. ');
    assert.deepEqual(
      tableRows(server, 'books.csv').map((row) => [row.title, row.my_rating]),
      [
        ['Emma', '4.5'],
        ['Dune', '5'],
      ],
    );
    assert.equal(await settingsSection(page, 'Backup').locator('.export-note').count(), 1);
  });
});
