// Every page and onboarding at the window's minimum of 900 × 600 and at 1280 × 800: no sideways
// scroll, a compact header, the add button clear of the list's end, a usable search; an axe-core
// audit of each; less motion when the system asks for it; toasts in live regions.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot, openPage, sharedBrowser } from '../support/browser.mjs';
import { waitForToast } from '../support/collection_page.mjs';
import { withJournal } from '../support/journal.mjs';
import { transitionsDone } from '../support/keyboard.mjs';
import { startJournalServer } from '../support/journal_server.mjs';

const SMALL = { width: 900, height: 600 };
const LARGE = { width: 1280, height: 800 };
const YEAR = new Date().getFullYear();

// The page header measured 118 px at 900 × 600 (193 px before it was made compact).
const HEADER_MAX_HEIGHT = 130;
// Wide enough for "Search books..." after the icon.
const SEARCH_MIN_WIDTH = 180;

// Every page as the sidebar opens it, in an order that leaves each remembered view as found;
// `list` is the last card or row where the page has the add button.
const PAGES = [
  { name: 'books-grid', nav: 'Books', ready: '.media-card', list: '.media-card:last-child' },
  { name: 'books-table', nav: 'Books', view: 'Table view', ready: '.media-table', list: '.media-table tbody tr:last-child' },
  { name: 'movies', nav: 'Movies', ready: '.media-card', list: '.media-card:last-child' },
  { name: 'calendar', nav: 'Calendar', ready: '.calendar-grid' },
  { name: 'conversation', nav: 'Conversation', ready: '.chat-welcome' },
  { name: 'statistics', nav: 'Statistics', ready: '.review-card' },
  { name: 'settings', nav: 'Settings', ready: '.settings-section' },
];

// Resolves once the faces are in and the entrances have run; colours and boxes are read at
// their end.
async function settled(page) {
  await page.evaluate(() => document.fonts.ready);
  await transitionsDone(page);
}

async function showPage(page, { nav, view, ready }) {
  await page.click(`.nav-item:has-text("${nav}")`);
  if (view) await page.click(`.view-toggle button[aria-label="${view}"]`);
  await page.locator(ready).first().waitFor();
  await settled(page);
}

// How far the document and the page's scrolling box reach past their width.
function sidewaysOverflow(page) {
  return page.evaluate(() =>
    [document.documentElement, document.querySelector('.page-content')]
      .filter(Boolean)
      .map((box) => box.scrollWidth - box.clientWidth),
  );
}

const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// The sample journal (the tables are empty) with a Gemini key, at `viewport`.
function withSamples(viewport, run, options = {}) {
  return withJournal({ settings: 'GEMINI_API_KEY=g-key\n', viewport, ...options }, run);
}

// The onboarding screen of a data server that has no user yet.
async function withOnboarding(viewport, run) {
  const server = await startJournalServer();
  const { context, page } = await openPage(await sharedBrowser(), { viewport });
  try {
    await page.goto(server.url);
    await page.locator('.onboarding-name').waitFor();
    await settled(page);
    await run(page);
  } finally {
    await context.close();
    await server.stop();
  }
}

test('at 900 × 600 every page fits the width, keeps a compact header and clears the add button', async () => {
  await withSamples(SMALL, async ({ page }) => {
    for (const shown of PAGES) {
      await showPage(page, shown);
      await keepScreenshot(page, `small-${shown.name}`);
      assert.deepEqual(await sidewaysOverflow(page), [0, 0], `${shown.name}: no sideways scroll`);
      const header = await page.locator('.page-header').boundingBox();
      assert.ok(header.height <= HEADER_MAX_HEIGHT, `${shown.name}: header ${header.height} px high`);
      if (!shown.list) continue;

      const search = await page.locator('.search-box').boundingBox();
      assert.ok(search.width >= SEARCH_MIN_WIDTH, `${shown.name}: search ${search.width} px wide`);
      await page.locator('.page-content').evaluate((box) => box.scrollTo(0, box.scrollHeight));
      const last = await page.locator(shown.list).boundingBox();
      const add = await page.locator('.fab').boundingBox();
      await keepScreenshot(page, `small-${shown.name}-end`);
      assert.ok(!overlaps(last, add), `${shown.name}: the add button ${JSON.stringify(add)} covers ${JSON.stringify(last)}`);
    }
  });
  await withOnboarding(SMALL, async (page) => {
    await keepScreenshot(page, 'small-onboarding');
    assert.deepEqual(await sidewaysOverflow(page), [0]);
    const container = await page.locator('.onboarding-container').boundingBox();
    assert.ok(container.y >= 0 && container.y + container.height <= SMALL.height, JSON.stringify(container));
  });
});

for (const viewport of [SMALL, LARGE]) {
  test(`every page and onboarding pass the audit at ${viewport.width} × ${viewport.height}`, async () => {
    await withSamples(viewport, async ({ page }) => {
      for (const shown of PAGES) {
        await showPage(page, shown);
        await expectNoSeriousViolations(page);
      }
    });
    await withOnboarding(viewport, (page) => expectNoSeriousViolations(page));
  });
}

// The entrance animations and the transitions each setting leaves to the cards, the page and
// the toasts.
const MOTION_CASES = [
  ['no-preference', { card: 'cardIn', page: 'pageIn', cardTransition: '0.35s', toast: 'toastIn' }],
  ['reduce', { card: 'none', page: 'none', cardTransition: '0s', toast: 'none' }],
];
const styleOf = (page, selector, property) =>
  page
    .locator(selector)
    .first()
    .evaluate((node, name) => getComputedStyle(node)[name], property);

for (const [reducedMotion, expected] of MOTION_CASES) {
  test(`with reduced motion "${reducedMotion}" the cards, pages and toasts move or stay still`, async () => {
    const beforeOpen = ({ page }) => page.emulateMedia({ reducedMotion });
    await withSamples(
      LARGE,
      async ({ page }) => {
        await page.locator('.media-card').first().waitFor();
        const shown = {
          card: await styleOf(page, '.media-card', 'animationName'),
          page: await styleOf(page, '.page-enter', 'animationName'),
          cardTransition: await styleOf(page, '.media-card', 'transitionDuration'),
        };
        await showPage(page, { nav: 'Statistics', ready: '.goal-form' });
        await page.getByLabel(`Books in ${YEAR}`).fill('12');
        await page.click('button:has-text("Set goal")');
        await waitForToast(page, 'success', `Goal for ${YEAR} saved`);
        shown.toast = await styleOf(page, '.toast', 'animationName');
        assert.deepEqual(shown, expected);
      },
      { beforeOpen },
    );
  });
}

test('toasts land in live regions that are there before the first: notices polite, errors assertive', async () => {
  await withSamples(LARGE, async ({ page }) => {
    const regions = page.locator('.toast-container > .toast-region');
    const roles = await regions.evaluateAll((nodes) =>
      nodes.map((node) => [node.getAttribute('role'), node.getAttribute('aria-live'), node.childElementCount]),
    );
    assert.deepEqual(roles, [
      ['status', 'polite', 0],
      ['alert', 'assertive', 0],
    ]);

    await showPage(page, { nav: 'Statistics', ready: '.goal-form' });
    await page.getByLabel(`Movies in ${YEAR}`).fill('5');
    await page.click('button:has-text("Set goal")');
    await page.locator('[role="status"] .toast.success', { hasText: `Goal for ${YEAR} saved` }).waitFor();

    await showPage(page, { nav: 'Books', ready: '.media-card' });
    await page.click('.fab');
    await page.click('.lookup-button');
    await page.locator('[role="alert"] .toast.error', { hasText: 'Enter title first' }).waitFor();
  });
});
