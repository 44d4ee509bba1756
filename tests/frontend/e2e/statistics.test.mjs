// The Statistics page against the real server for a small known journal over two years: the
// figures shown, the goal kept in the settings file, the year-in-review PNG, the question to
// the companion, the page at the window's smallest size and an accessibility audit.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { GEMINI_SETTINGS, withJournal } from '../support/journal.mjs';

const YEAR = new Date().getUTCFullYear();
const LAST_YEAR = YEAR - 1;
const HEADER = 'title,author,year,my_rating,date_finished,recommended_by,id,summary_path,status\r\n';
const MOVIE_HEADER = 'title,director,year,my_rating,date_watched,recommended_by,id,summary_path,status\r\n';

// This year: four books read (one not rated, two by Jane Austen in March) and two movies; last
// year one of each. A wanted book and a watchlist film, both recommended by Ann, never count.
// "Ann", " ann " and "ANN" are one recommender.
const BOOKS = [
  `Dune,Frank Herbert,1965,5,${YEAR}-01-10,Ann,b1,,`,
  `Emma,Jane Austen,1815,4,${YEAR}-03-05, ann ,b2,,`,
  `Persuasion,Jane Austen,1817,3,${YEAR}-03-20,Bob,b3,,`,
  `Ulysses,James Joyce,1922,,${YEAR}-07-01,,b4,,`,
  `Middlemarch,George Eliot,1871,,,Ann,b5,,want-to-read`,
  `Old Book,A Writer,2000,2,${LAST_YEAR}-06-15,Bob,b6,,`,
];
const MOVIES = [
  `Alien,Ridley Scott,1979,9,${YEAR}-02-14,ANN,m1,,`,
  `Heat,Michael Mann,1995,7,${YEAR}-03-01,,m2,,`,
  `Old Film,Someone,1990,6,${LAST_YEAR}-11-11,Bob,m3,,`,
  `Brazil,Terry Gilliam,1985,,,Ann,m4,,watchlist`,
];

const table = (header, rows) => header + rows.map((row) => `${row}\r\n`).join('');

// The journal above, its page on Statistics in the UTC zone.
async function withStatistics(options, run) {
  const files = { 'books.csv': table(HEADER, BOOKS), 'movies.csv': table(MOVIE_HEADER, MOVIES) };
  await withJournal({ files, timezoneId: 'UTC', ...options }, async (journal) => {
    await journal.page.click('.nav-item:has-text("Statistics")');
    await journal.page.locator('.statistics-page').waitFor();
    await run(journal);
  });
}

// The figures of one kind's glance by their labels.
async function glanceFigures(page, heading) {
  const glance = page.locator(`section.glance[aria-label="${heading}"]`);
  const labels = await glance.locator('.glance-figure dt').allTextContents();
  const values = await glance.locator('.glance-figure dd').allTextContents();
  const creators = await glance.locator('.glance-creators li').allTextContents();
  return { ...Object.fromEntries(labels.map((label, index) => [label, values[index]])), creators };
}

test('the figures of this year, of last year and of all time', async () => {
  await withStatistics({}, async ({ page, consoleLines }) => {
    assert.deepEqual(await glanceFigures(page, 'Books'), {
      'books read': '4',
      'Average rating': '4/5',
      'Busiest month': `Mar ${YEAR} (2)`,
      'Longest gap': `103 days, Mar 20, ${YEAR} – Jul 1, ${YEAR}`,
      creators: ['Jane Austen 2 books', 'Frank Herbert 1 book', 'James Joyce 1 book'],
    });
    assert.deepEqual(await glanceFigures(page, 'Movies'), {
      'movies watched': '2',
      'Average rating': '8/10',
      'Busiest month': `Feb ${YEAR} (1)`,
      'Longest gap': `15 days, Feb 14, ${YEAR} – Mar 1, ${YEAR}`,
      creators: ['Michael Mann 1 movie', 'Ridley Scott 1 movie'],
    });

    // The charts: twelve months, the ratings apart from the not rated, and the same as a table.
    const books = page.locator('section.glance[aria-label="Books"]');
    const monthChart = books.locator('svg.bar-chart').first();
    assert.equal(
      await monthChart.getAttribute('aria-label'),
      `Books per month in ${YEAR}: Jan 1, Feb 0, Mar 2, Apr 0, May 0, Jun 0, Jul 1, Aug 0, Sep 0, Oct 0, Nov 0, Dec 0`,
    );
    assert.equal(await monthChart.locator('rect').count(), 12);
    assert.equal(
      await books.locator('svg.bar-chart').nth(1).getAttribute('aria-label'),
      'Books by rating: 1 0, 2 0, 3 1, 4 1, 5 1; not rated 1',
    );
    await books.locator('.chart-toggle').first().click();
    const rows = books.locator('table.chart-table tbody tr');
    assert.equal(await rows.count(), 12);
    assert.deepEqual(await rows.nth(2).locator('th, td').allTextContents(), ['Mar', '2']);
    assert.equal(await books.locator('svg.bar-chart').count(), 1);

    // Ann, " ann " and "ANN" merge; the wanted book and the watchlist film don't count.
    const recommenders = await page.locator('.recommenders-table tbody tr').evaluateAll((trs) =>
      trs.map((tr) => [...tr.children].map((cell) => cell.textContent)),
    );
    assert.deepEqual(recommenders, [
      ['Ann', '3', '90%', 'Dune (5/5)'],
      ['Bob', '3', '53%', 'Persuasion (3/5)'],
    ]);

    await page.selectOption('.year-chooser-select', String(LAST_YEAR));
    assert.equal((await glanceFigures(page, 'Books'))['books read'], '1');
    assert.equal((await glanceFigures(page, 'Movies'))['Busiest month'], `Nov ${LAST_YEAR} (1)`);
    await page.selectOption('.year-chooser-select', 'all');
    assert.equal((await glanceFigures(page, 'Books'))['books read'], '5');
    assert.equal(
      await page.locator('section.glance[aria-label="Movies"] svg.bar-chart').first().getAttribute('aria-label'),
      `Movies per year: ${LAST_YEAR} 1, ${YEAR} 2`,
    );
    assert.deepEqual(await page.locator('.year-chooser-select option').allTextContents(), [
      String(YEAR),
      String(LAST_YEAR),
      'All time',
    ]);
    assert.deepEqual(
      consoleLines.filter((line) => line.startsWith('page error')),
      [],
    );
  });
});

test('the goal is kept in the settings file with its year and shows the progress', async () => {
  await withStatistics({}, async ({ page, server }) => {
    await page.getByLabel(`Books in ${YEAR}`).fill('10');
    await page.getByLabel(`Movies in ${YEAR}`).fill('2');
    await page.click('button:has-text("Set goal")');
    await page.locator('.goal-progress').nth(1).waitFor();
    const settings = server.readData('.env');
    assert.match(settings, /^BOOK_GOAL=10$/m);
    assert.match(settings, /^MOVIE_GOAL=2$/m);
    assert.match(settings, new RegExp(`^GOAL_YEAR=${YEAR}$`, 'm'));
    const texts = await page.locator('.goal-progress-text').allTextContents();
    assert.match(texts[0], /^4 of 10 books: /);
    assert.equal(texts[1], '2 of 2 movies: goal reached');

    // Read back from the settings file when the page comes again.
    await page.reload();
    await page.click('.nav-item:has-text("Statistics")');
    await page.locator('.goal-progress').nth(1).waitFor();
    assert.equal(await page.getByLabel(`Books in ${YEAR}`).inputValue(), '10');
  });
});

test('a goal set for another year is no goal for this one', async () => {
  const settings = `BOOK_GOAL=30\nMOVIE_GOAL=5\nGOAL_YEAR=${LAST_YEAR}\n`;
  await withStatistics({ settings }, async ({ page }) => {
    await page.locator('.goal-form').waitFor();
    assert.equal(await page.getByLabel(`Books in ${YEAR}`).inputValue(), '');
    assert.equal(await page.locator('.goal-progress').count(), 0);
  });
});

// The width and height a PNG's IHDR chunk gives, after checking the signature.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('the year in review is saved as a PNG of the card', async () => {
  await withStatistics({}, async ({ page }) => {
    const card = page.locator('.review-canvas');
    const counts = `${YEAR} in review: 4 books read, 2 movies watched`;
    const topRated = 'top rated: Dune (5/5), Alien (9/10), Emma (4/5)';
    assert.equal(await card.getAttribute('aria-label'), `${counts}; ${topRated}; top recommender: Ann`);
    const save = page.locator('button:has-text("Save as PNG")');
    await save.and(page.locator(':enabled')).waitFor();
    const [download] = await Promise.all([page.waitForEvent('download'), save.click()]);
    assert.equal(download.suggestedFilename(), `quillora-${YEAR}-in-review.png`);
    assert.deepEqual(pngSize(readFileSync(await download.path())), { width: 1080, height: 1350 });
  });
});

test('the companion is asked about the year with its figures', async () => {
  await withStatistics({ settings: GEMINI_SETTINGS, replies: ['A fine year.'] }, async ({ page, gemini }) => {
    await page.click(`button:has-text("Ask the companion about ${YEAR}")`);
    await page.locator('.chat-message.assistant:has-text("A fine year.")').waitFor();
    const question = await page.locator('.chat-message.user').textContent();
    assert.ok(question.startsWith(`Tell me about my reading and watching in ${YEAR}\nBooks read: 4`), question);
    assert.equal(gemini.prompts.length, 1);
    assert.ok(gemini.prompts[0].includes(question), gemini.prompts[0]);
  });
});

for (const viewport of [
  { width: 1280, height: 800 },
  { width: 900, height: 600 },
]) {
  const size = `${viewport.width} × ${viewport.height}`;
  test(`the page at ${size}: no sideways scroll, no serious accessibility faults`, async () => {
    await withStatistics({ viewport }, async ({ page }) => {
      await page.locator('button:has-text("Save as PNG"):enabled').waitFor();
      const widths = await page.evaluate(() =>
        [document.documentElement, document.querySelector('.page-content')].map(
          (box) => box.scrollWidth - box.clientWidth,
        ),
      );
      assert.deepEqual(widths, [0, 0]);
      await keepScreenshot(page, `statistics-${viewport.width}x${viewport.height}`);
      await expectNoSeriousViolations(page);
    });
  });
}
