// Failures said in words the user can act on: the conversation without a key, catalogue lookups
// that can't reach the catalogue or find nothing, a data folder that can't be set up, and an
// error toast too long for the window.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { keepScreenshot, openPage, sharedBrowser } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { startJournalServer } from '../support/journal_server.mjs';
import { importFile } from '../support/service_import.mjs';

// The relay must find no key anywhere, also not in the environment the server inherits.
delete process.env.GEMINI_API_KEY;

const WITH_TMDB_KEY = { settings: 'TMDB_API_KEY=tmdb-key\n' };

test('the conversation without an AI key says so and where to add one', async () => {
  await withJournal(WITH_TMDB_KEY, async ({ page }) => {
    await page.click('.nav-item:has-text("Conversation")');
    await page.click('.chat-suggestion >> nth=0');
    const answer = page.locator('.chat-messages > .chat-message').nth(1);
    await answer.waitFor();
    assert.equal(await answer.textContent(), 'No Gemini API key is set. Add one in Settings, under AI Provider.');
    assert.match(await answer.getAttribute('class'), /\bfailure\b/);
  });
});

describe('a catalogue lookup tells "not reachable" from "nothing found"', () => {
  const HEAT = { id: 949, title: 'Heat', release_date: '1995-12-15', poster_path: '/heat.jpg' };
  const INVALID_KEY = { status_code: 7, status_message: 'Invalid API key: You must be granted a valid key.' };
  const UNREACHABLE = (route) => route.abort('internetdisconnected');
  const NOTHING_FOUND = 'No metadata found for "Heat". Check the title.';
  const cases = [
    {
      name: 'Open Library without a network',
      section: 'Books',
      host: 'openlibrary.org',
      answer: UNREACHABLE,
      shown: 'Open Library could not be reached. Check the internet connection and try again.',
    },
    {
      name: 'Open Library answering with an error',
      section: 'Books',
      host: 'openlibrary.org',
      answer: (route) => route.fulfill({ status: 503, body: 'Service Unavailable' }),
      shown: 'Open Library could not be reached (it answered with status 503). Try again later.',
    },
    {
      name: 'Open Library finding nothing',
      section: 'Books',
      host: 'openlibrary.org',
      answer: (route) => route.fulfill({ json: { numFound: 0, docs: [] } }),
      shown: NOTHING_FOUND,
    },
    {
      name: 'TMDB refusing the key',
      section: 'Movies',
      host: 'api.themoviedb.org',
      answer: (route) => route.fulfill({ status: 401, json: INVALID_KEY }),
      shown: 'TMDB did not accept the API key. Check the TMDB key in Settings.',
    },
    {
      name: 'TMDB without a network',
      section: 'Movies',
      host: 'api.themoviedb.org',
      answer: UNREACHABLE,
      shown: 'TMDB could not be reached. Check the internet connection and try again.',
    },
    {
      name: 'TMDB finding nothing',
      section: 'Movies',
      host: 'api.themoviedb.org',
      answer: (route) => route.fulfill({ json: { page: 1, results: [], total_results: 0 } }),
      shown: NOTHING_FOUND,
    },
  ];
  for (const { name, section, host, answer, shown } of cases) {
    test(name, async () => {
      await withJournal(WITH_TMDB_KEY, async ({ page }) => {
        await page.route((url) => url.hostname === host, answer);
        await page.click(`.nav-item:has-text("${section}")`);
        await page.click('.fab');
        await page.locator('.modal input').first().fill('Heat');
        await page.click('.modal button:has-text("🔍")');
        const toast = page.locator('.toast .toast-message');
        await toast.waitFor();
        assert.equal(await toast.textContent(), shown);
        assert.equal(await page.locator('.toast.error').count(), 1);
      });
    });
  }

  test('a movie found keeps saying so', async () => {
    await withJournal(WITH_TMDB_KEY, async ({ page }) => {
      await page.route('https://api.themoviedb.org/**', (route) =>
        route.fulfill({ json: route.request().url().includes('/credits') ? { crew: [] } : { results: [HEAT] } }),
      );
      await page.click('.nav-item:has-text("Movies")');
      await page.click('.fab');
      await page.locator('.modal input').first().fill('Heat');
      await page.click('.modal button:has-text("🔍")');
      await page.locator('.toast.success .toast-message:text-is("Metadata fetched")').waitFor();
    });
  });
});

test('a data folder that setup refuses shows the server\'s reason on the onboarding screen', async () => {
  const fresh = await startJournalServer();
  const { context, page } = await openPage(await sharedBrowser());
  try {
    await page.goto(fresh.url);
    await page.fill('.onboarding-name', 'Ada');
    await page.press('.onboarding-name', 'Enter');
    await page.fill('.onboarding-path', '/dev/null/journal');
    await page.click('text=Get Started');
    const reason = page.locator('.onboarding-error');
    await reason.waitFor();
    assert.match(
      await reason.textContent(),
      /^Could not set up the data folder: cannot create folder \/dev\/null\/journal: .+/,
    );
    await keepScreenshot(page, 'onboarding-refused');

    await page.fill('.onboarding-path', `${fresh.root}/journal`);
    assert.equal(await reason.count(), 0, 'a changed path clears the reason');
  } finally {
    await context.close();
    await fresh.stop();
  }
});

test('a long error toast stays inside a 900 × 600 window, shortened, its whole text at hand', async () => {
  await withJournal({ ...WITH_TMDB_KEY, viewport: { width: 900, height: 600 } }, async ({ page }) => {
    const reason = `cannot write /home/ada/${'very-long-folder-name/'.repeat(12)}books.csv: No space left on device`;
    await page.route('**/api/books', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 500, json: { error: reason } })
        : route.continue(),
    );
    await page.click('.nav-item:has-text("Settings")');
    await importFile(page, { name: 'review.json', mimeType: 'application/json', buffer: Buffer.from('[{"book": "Stoner", "read_status": "read"}]') });
    const toast = page.locator('.toast.error');
    await toast.waitFor();
    const message = toast.locator('.toast-message');
    // Measured where it settles, once it has slid in.
    await toast.evaluate((node) => Promise.all(node.getAnimations().map((animation) => animation.finished)));
    const box = await toast.boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0, `the toast starts inside the window: ${JSON.stringify(box)}`);
    assert.ok(box.x + box.width <= 900 && box.y + box.height <= 600, `and ends inside it: ${JSON.stringify(box)}`);
    assert.ok(
      await message.evaluate((node) => node.scrollWidth <= node.clientWidth),
      'no line runs past the toast',
    );
    assert.ok((await message.getAttribute('title')).startsWith(`Import failed: Storing the books failed: ${reason}. Restore snapshot `));
    const shown = await message.textContent();
    assert.ok(shown.length < reason.length, 'the text on screen is shortened');
    assert.ok(shown.startsWith('Import failed: Storing the books failed: cannot write /home/ada/') && shown.endsWith('…'), shown);
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'toast-long-error');
  });
});
