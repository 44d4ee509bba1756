// The collection pages' grid and table: the order menu belongs to the grid, the table orders by
// its column headers, and each page remembers its view across page changes and restarts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';

const TABLES = {
  books:
    'Beloved,Toni Morrison,1987,3,2024-01-05,,1,\r\n' +
    'Anon,,,5,2024-01-04,,2,\r\n' +
    'Emma,Jane Austen,1815,4,2024-01-06,,3,\r\n',
  movies: 'Heat,Michael Mann,1995,8,2024-03-01,,1,\r\n',
};

const cardTitles = (page) => page.locator('.card-title').allTextContents();
const rowTitles = (page) => page.locator('.media-table .table-title').allTextContents();
const showView = (page, glyph) => page.click(`.view-toggle button:has-text("${glyph}")`);
const activeView = (page) => page.locator('.view-toggle button.active').textContent();
const goTo = (page, name) => page.click(`.nav-item:has-text("${name}")`);

test('the order menu orders the grid; the table offers its column headers instead', async () => {
  await withJournal(TABLES, async ({ page }) => {
    assert.deepEqual(await cardTitles(page), ['Emma', 'Beloved', 'Anon']);
    await page.selectOption('.sort-select', 'rating');
    assert.deepEqual(await cardTitles(page), ['Anon', 'Emma', 'Beloved']);
    await page.selectOption('.sort-select', 'title');
    assert.deepEqual(await cardTitles(page), ['Anon', 'Beloved', 'Emma']);

    await showView(page, '☰');
    assert.equal(await page.locator('.sort-select').count(), 0, 'no menu that would do nothing');
    assert.deepEqual(await rowTitles(page), ['Emma', 'Beloved', 'Anon']);
    await page.click('th:has-text("Rating")');
    assert.deepEqual(await rowTitles(page), ['Beloved', 'Emma', 'Anon']);
    await keepScreenshot(page, 'collection-view-table');

    await showView(page, '▦');
    assert.equal(await page.inputValue('.sort-select'), 'title', 'the grid keeps its order');
    assert.deepEqual(await cardTitles(page), ['Anon', 'Beloved', 'Emma']);
  });
});

test('each page remembers grid or table across page changes and reloads', async () => {
  await withJournal(TABLES, async ({ page }) => {
    assert.equal(await activeView(page), '▦', 'the grid at first');
    await showView(page, '☰');
    await goTo(page, 'Movies');
    assert.equal(await activeView(page), '▦', 'the movies page has its own choice');
    await goTo(page, 'Calendar');
    await goTo(page, 'Books');
    assert.equal(await activeView(page), '☰');
    assert.deepEqual(await rowTitles(page), ['Emma', 'Beloved', 'Anon']);

    await page.reload();
    await page.locator('.media-table').waitFor();
    await goTo(page, 'Movies');
    await showView(page, '☰');
    await goTo(page, 'Books');
    await showView(page, '▦');
    await page.reload();
    await page.locator('.media-card').first().waitFor();
    assert.equal(await activeView(page), '▦');
    await goTo(page, 'Movies');
    assert.equal(await activeView(page), '☰');
  });
});
