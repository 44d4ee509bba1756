// The frame after the start-up load: samples, status footer, settings sent back, navigation,
// the faces loaded before the first screen and the logs behind it, and the screen shown when the
// data server doesn't answer.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { describe, test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { plainLog } from '../support/entry_dialog.mjs';
import { frameReady, withJournal } from '../support/journal.mjs';
import { BOOK_HEADER, MOVIE_HEADER } from '../support/journal_server.mjs';
import { recordSettingsSends } from '../support/settings_sends.mjs';

const SAMPLE_BOOK_TITLES = [
  'The Brothers Karamazov',
  'Pale Fire',
  'Blood Meridian',
  'The Remains of the Day',
  'Ficciones',
  'The Master and Margarita',
];

test('empty tables show the sample journal without writing it to the data server', async () => {
  await withJournal({ settings: 'GEMINI_API_KEY=g-key\n', open: false }, async ({ server, page, consoleLines }) => {
    await page.goto(server.url);
    await page.locator('.media-card').nth(5).waitFor();

    assert.deepEqual(await page.locator('.card-title').allTextContents(), SAMPLE_BOOK_TITLES);
    assert.equal(await page.locator('.nav-item.active').textContent(), '📚Books');
    assert.equal(await page.title(), 'Quillora — Your Media Journal');
    await page.evaluate(() => document.fonts.ready);
    assert.ok(await page.evaluate(() => document.fonts.check('15px "DM Sans"')));
    assert.ok(await page.evaluate(() => document.fonts.check('italic 26px "Cormorant Garamond"')));
    const look = await page.evaluate(() => ({
      background: getComputedStyle(document.body).backgroundColor,
      sidebar: getComputedStyle(document.querySelector('.sidebar')).width,
      title: getComputedStyle(document.querySelector('.page-title')).fontFamily,
    }));
    assert.deepEqual(look, { background: 'rgb(247, 244, 239)', sidebar: '260px', title: '"Cormorant Garamond", serif' });
    await keepScreenshot(page, 'frame-samples');

    await page.locator('.media-card').first().click();
    assert.match(await plainLog(page), /^# The Brothers Karamazov – .+\n- Finished: 2025-12-15\n- Rating: 5\/5\n/);
    await page.click('.modal-close');
    const logs = await page.evaluate(() => JSON.parse(localStorage.getItem('quillora_logs')));
    assert.deepEqual(logs, {}, 'the sample logs are drawn, never mirrored');

    await page.click('.nav-item:has-text("Movies")');
    assert.equal(await page.locator('.media-card').count(), 5);

    assert.equal(server.readData('books.csv'), BOOK_HEADER);
    assert.equal(server.readData('movies.csv'), MOVIE_HEADER);
    assert.deepEqual(readdirSync(server.dataDir).sort(), ['.env', '.stignore', 'books.csv', 'movies.csv']);
    assert.deepEqual(
      consoleLines.filter((line) => !line.includes('favicon') && !line.includes('404')),
      [],
      'no script, style or policy errors',
    );
  });
});

// Before any request to the provider, a stored key is only known to be saved.
describe('status footer', () => {
  const cases = [
    ['gemini with its key', 'AI_PROVIDER=gemini\nGEMINI_API_KEY=g\n', 'Gemini key saved, not checked yet'],
    ['no provider stored means gemini', 'GEMINI_API_KEY=g\n', 'Gemini key saved, not checked yet'],
    ['anthropic with its key', 'AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=a\n', 'Claude key saved, not checked yet'],
    ['anthropic with only a gemini key', 'AI_PROVIDER=anthropic\nGEMINI_API_KEY=g\n', 'No API Key'],
    ['gemini with only an anthropic key', 'AI_PROVIDER=gemini\nANTHROPIC_API_KEY=a\n', 'No API Key'],
  ];
  for (const [name, settings, text] of cases) {
    test(name, async () => {
      await withJournal({ settings, open: false }, async ({ server, page }) => {
        await page.goto(server.url);
        const footer = page.locator('.sidebar-footer');
        await footer.waitFor();
        assert.equal(await footer.textContent(), text);
        assert.equal(await page.locator('.status-dot.working').count(), 0, 'the dot is lit only once the provider answered');
      });
    });
  }
});

test('a key found only in web storage reaches the settings file once the load is done', async () => {
  await withJournal({ open: false }, async ({ server, context, page }) => {
    await context.addInitScript(() => {
      if (!localStorage.getItem('quillora_gemini_key')) localStorage.setItem('quillora_gemini_key', 'typed-key');
    });
    const sends = recordSettingsSends(page);
    await page.goto(server.url);
    await page.locator('.sidebar-footer:has-text("Gemini key saved")').waitFor();
    // A deliberate change after the load: its send coming second shows the load sent nothing more.
    await page.click('.nav-item:has-text("Settings")');
    await page.fill('input[placeholder="For movie metadata"]', 'tmdb-key');
    await sends.answered({ TMDB_API_KEY: 'tmdb-key' });

    assert.deepEqual(sends.bodies(), [
      { GEMINI_API_KEY: 'typed-key', AI_PROVIDER: 'gemini' },
      { TMDB_API_KEY: 'tmdb-key' },
    ]);
    const settings = server.readData('.env');
    assert.match(settings, /^GEMINI_API_KEY=typed-key$/m);
    assert.match(settings, /^AI_PROVIDER=gemini$/m);
  });
});

test('the logo opens the Conversation page', async () => {
  await withJournal({ open: false }, async ({ server, page }) => {
    await page.goto(server.url);
    await page.click('.logo');
    assert.equal(await page.locator('.nav-item.active').textContent(), 'Conversation');
    assert.equal(await page.locator('.page-title').textContent(), 'Talk to Quillora');
  });
});

const DUNE_LOG = '# Dune – Frank Herbert\n- Finished: 2024-01-02\n- Rating: 5/5\n\n## Notes\nSand.\n\n## Reaction\nVast.';

// Holds every answer to GET /api/logs until the returned `release` is called.
async function holdLogs(page) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  await page.route('**/api/logs', async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

test('the first screen comes before the logs; until they are in, the frame takes no input', async () => {
  const journal = {
    open: false,
    books: 'Dune,Frank Herbert,1965,5,2024-01-02,,b1,logs/books/dune.md\r\n',
    files: { 'logs/books/dune.md': DUNE_LOG },
  };
  await withJournal(journal, async ({ server, page }) => {
    const release = await holdLogs(page);
    await page.goto(server.url);
    const card = page.locator('.media-card', { hasText: 'Dune' });
    await card.waitFor();
    assert.equal(await page.locator('html').getAttribute('data-first-screen'), 'shown');
    assert.equal(await page.locator('.app').getAttribute('aria-busy'), 'true');
    await page.keyboard.press('n');
    await card.getByRole('button', { name: 'Dune' }).click({ force: true });
    assert.equal(await page.getByRole('dialog').count(), 0, 'no dialog opens before the logs are in');

    release();
    await frameReady(page);
    await card.getByRole('button', { name: 'Dune' }).click();
    assert.match(await plainLog(page), /## Notes\nSand\.\n/);
  });
});

// Notes, as the first screen is marked, which of the style sheet's faces for Latin text (those
// whose range holds the space) are not loaded yet.
function recordFacesAtFirstScreen(context) {
  return context.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (!document.documentElement.dataset.firstScreen) return;
      observer.disconnect();
      const latin = [...document.fonts].filter((face) => /^U\+0-FF\b/i.test(face.unicodeRange));
      window.facesNotLoaded = latin
        .filter((face) => face.status !== 'loaded')
        .map((face) => `${face.family} ${face.weight} ${face.style}`);
      window.latinFaces = latin.length;
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-first-screen'] });
  });
}

test('the first screen is laid out in its own faces for Latin text, and the logs are asked for once it is drawn', async () => {
  await withJournal({ open: false }, async ({ server, context, page }) => {
    await recordFacesAtFirstScreen(context);
    const logsAskedFor = [];
    await page.route('**/api/logs', async (route) => {
      logsAskedFor.push(await page.evaluate(() => document.documentElement.dataset.firstScreen ?? 'not yet'));
      await route.continue();
    });
    await page.goto(server.url);
    await frameReady(page);

    assert.deepEqual(await page.evaluate(() => window.facesNotLoaded), []);
    assert.equal(await page.evaluate(() => window.latinFaces), 7, 'every family, weight and style');
    // WebKit measures a family's text with its last-declared face: the Latin one, which is loaded.
    const lastDeclared = await page.evaluate(() => {
      const last = new Map();
      document.fonts.forEach((face) => last.set(`${face.family} ${face.weight} ${face.style}`, face.unicodeRange));
      return [...last.values()].filter((range) => !/^U\+0-FF\b/i.test(range));
    });
    assert.deepEqual(lastDeclared, []);
    assert.deepEqual(logsAskedFor, ['shown']);
  });
});

describe('the logs mirrored in web storage', () => {
  const books = 'Emma,Jane Austen,1815,4,2024-03-01,,b1,logs/books/emma.md\r\n';
  const emmaLog = (notes) =>
    `# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 4/5\n\n## Notes\n${notes}\n\n## Reaction\nOld.`;
  const files = { 'logs/books/emma.md': emmaLog('From the data folder.') };
  // Web storage holds an older copy of the log, and every key the page reads there is recorded.
  const mirrorOlderLog = (page) =>
    page.addInitScript((log) => {
      localStorage.setItem('quillora_logs', JSON.stringify({ 'logs/books/emma.md': log }));
      window.storageReads = [];
      const getItem = Storage.prototype.getItem;
      Storage.prototype.getItem = function read(key) {
        window.storageReads.push(key);
        return getItem.call(this, key);
      };
    }, emmaLog('From web storage.'));

  const refuse = (route) => route.fulfill({ status: 500, body: '{}' });
  const fail = (route) => route.abort('connectionrefused');
  // [name, the logs request's answer (null: the data server's), notes shown, failure logged]
  const cases = [
    ['the data server answers: its logs are shown, web storage is not read', null, 'From the data folder.', false],
    ['the request fails: the frame is ready, with the logs from web storage', fail, 'From web storage.', true],
    ['the request is refused: the frame is ready, with the logs from web storage', refuse, 'From web storage.', false],
  ];
  for (const [name, answer, notes, failureLogged] of cases) {
    test(name, async () => {
      await withJournal({ books, files, open: false }, async ({ server, page, consoleLines }) => {
        await mirrorOlderLog(page);
        if (answer) await page.route('**/api/logs', answer);
        await page.goto(server.url);
        await frameReady(page);
        const logged = consoleLines.some((line) => line.startsWith('Failed to fetch the logs:'));
        assert.equal(logged, failureLogged);
        const storageReads = await page.evaluate(() => window.storageReads);
        assert.equal(storageReads.includes('quillora_logs'), answer !== null);
        await page.locator('.media-card', { hasText: 'Emma' }).click();
        assert.match(await plainLog(page), new RegExp(`## Notes\\n${notes}\\n`));
        await page.click('.modal-close');
        await page.keyboard.press('n');
        await page.getByRole('dialog', { name: 'Add a New Book' }).waitFor();
      });
    });
  }
});

test('a data server that does not answer gets a message with a retry, then the frame', async () => {
  await withJournal({ open: false }, async ({ server, page, consoleLines }) => {
    await page.route('**/api/config', (route) => route.abort('connectionrefused'));
    await page.goto(server.url);
    const retry = page.locator('button:has-text("Try again")');
    await retry.waitFor();
    assert.ok(consoleLines.some((line) => line.startsWith('Failed to fetch data:')));
    await keepScreenshot(page, 'unreachable');

    await page.unroute('**/api/config');
    await retry.click();
    await page.locator('.media-card').nth(5).waitFor();
  });
});
