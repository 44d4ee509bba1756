// Tags against the real data server: an old table kept byte for byte until a tag is written,
// tags typed in the edit and add forms with the journal's tags offered, shown on cards, in the
// table and the detail dialog, filtered by and searched, and counted in Statistics.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { waitForToast } from '../support/collection_page.mjs';
import { field, saveEdit } from '../support/entry_dialog.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';

const EMMA = 'Emma,Jane Austen,1815,4,2024-03-01,"Ann, my aunt",b1,logs/books/emma.md\r\n';
const BELOVED = 'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,\r\n';
const EMMA_LOG = '# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 4/5\n\n## Notes\nWitty.\n\n## Reaction\nOld.';
const JOURNAL = { books: EMMA + BELOVED, files: { 'logs/books/emma.md': EMMA_LOG } };

const card = (page, title) => page.locator('.media-card', { hasText: title });
const tagsOn = (locator) => locator.locator('.tag-list .tag').allTextContents();
const shownTitles = (page) => page.locator('.media-card .card-title').allTextContents();

async function openEntry(page, title) {
  await card(page, title).click();
  await page.locator('.modal-title', { hasText: title }).waitFor();
}

async function typeTag(page, text) {
  await field(page, 'Tags').fill(text);
  await field(page, 'Tags').press('Enter');
}

test('tags through edit and add: an old table stays as it was until a tag is written, then one column holds them', async () => {
  await withGeminiJournal(JOURNAL, async ({ server, page }) => {
    const before = server.readData('books.csv');
    await openEntry(page, 'Emma');
    await page.click('text=Edit');
    await saveEdit(page);
    await waitForToast(page, 'success', 'Book updated');
    assert.equal(server.readData('books.csv'), before, 'saved without a tag, the table is byte for byte the same');

    await page.click('text=Edit');
    await typeTag(page, 'Regency, "wit"');
    await typeTag(page, 'classic');
    await typeTag(page, 'CLASSIC');
    await typeTag(page, 'typo');
    await page.click('button[aria-label="Remove tag typo"]');
    assert.deepEqual(await tagsOn(page.locator('.modal')), ['Regency, "wit"×', 'classic×']);
    // A tag typed but not yet entered is kept too.
    await field(page, 'Tags').fill('日本語');
    await keepScreenshot(page, 'tags-edit-form');
    await saveEdit(page);
    await waitForToast(page, 'success', 'Book updated');
    assert.equal(
      server.readData('books.csv'),
      BOOK_HEADER.replace('\r\n', ',tags\r\n') +
        'Emma,Jane Austen,1815,4,2024-03-01,"Ann, my aunt",b1,logs/books/emma.md,"[""Regency, \\""wit\\"""",""classic"",""日本語""]"\r\n' +
        'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,,\r\n',
    );
    assert.deepEqual(await tagsOn(page.locator('.modal')), ['Regency, "wit"', 'classic', '日本語']);
    await page.click('.modal-close');
    assert.deepEqual(await tagsOn(card(page, 'Emma')), ['Regency, "wit"', 'classic', '日本語']);

    // The add form offers the tags the journal already uses.
    await page.click('.fab');
    await field(page, 'Title').fill('Persuasion');
    const listId = await field(page, 'Tags').getAttribute('list');
    const offered = await page.locator(`datalist[id="${listId}"] option`).evaluateAll(
      (options) => options.map((option) => option.value),
    );
    assert.deepEqual(offered.sort(), ['Regency, "wit"', 'classic', '日本語'].sort());
    await typeTag(page, 'classic');
    await page.click('.modal-footer .btn-primary');
    await waitForToast(page, 'success', 'Book added');
    assert.match(server.readData('books.csv'), /^Persuasion,.*,"\[""classic""\]"\r$/m);

    await page.reload();
    assert.deepEqual(await tagsOn(card(page, 'Persuasion')), ['classic']);
    await keepScreenshot(page, 'tags-cards');
  });
});

test('a tag filter and the search find tagged entries; the table and Statistics show the tags', async () => {
  const books =
    'Emma,Jane Austen,1815,4,2024-03-01,,b1,,"[""Regency"",""classic""]"\r\n' +
    'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,,"[""classic""]"\r\n' +
    'Dune,Frank Herbert,1965,3,2024-01-01,,b3,,\r\n';
  const movies = 'Heat,Michael Mann,1995,8,2024-01-02,,m1,,"[""classic"",""heist""]"\r\n';
  await withGeminiJournal(
    {
      files: {
        'books.csv': BOOK_HEADER.replace('\r\n', ',tags\r\n') + books,
        'movies.csv': 'title,director,year,my_rating,date_watched,recommended_by,id,summary_path,tags\r\n' + movies,
      },
    },
    async ({ page }) => {
      const filter = page.getByRole('combobox', { name: 'Tag' });
      assert.deepEqual(await filter.locator('option').allTextContents(), ['All tags', 'classic (2)', 'Regency (1)']);
      await filter.selectOption('Regency');
      assert.deepEqual(await shownTitles(page), ['Emma']);
      await filter.selectOption('classic');
      assert.deepEqual((await shownTitles(page)).sort(), ['Beloved', 'Emma']);
      await filter.selectOption('');
      await page.fill('.search-input', 'regen');
      assert.deepEqual(await shownTitles(page), ['Emma']);
      await page.fill('.search-input', '');

      await page.click('button[aria-label="Table view"]');
      const emmaRow = page.locator('.media-table tbody tr', { hasText: 'Emma' });
      assert.deepEqual(await tagsOn(emmaRow), ['Regency', 'classic']);
      await keepScreenshot(page, 'tags-table');

      await page.click('.nav-item:has-text("Statistics")');
      await page.locator('.statistics-page').waitFor();
      // "classic" spans books and films, so its average is a share of each one's scale.
      await page.getByLabel('Period').selectOption('all');
      const section = page.locator('section[aria-labelledby="tags-heading"]');
      await section.scrollIntoViewIfNeeded();
      const rows = await section
        .locator('tbody tr')
        .evaluateAll((trs) => trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent)));
      assert.deepEqual(rows, [
        ['classic', '3', '87%'],
        ['heist', '1', '8/10'],
        ['Regency', '1', '4/5'],
      ]);
      await keepScreenshot(page, 'tags-statistics');
    },
  );
});
