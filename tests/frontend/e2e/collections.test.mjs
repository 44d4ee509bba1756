// The books and movies pages against the real data server: adding with a catalogue lookup and
// an AI reaction from a stand-in Gemini, editing, refused writes, clashing titles, sorting.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { todayLocalISO } from '../../../frontend/src/lib/dates.js';
import { keepScreenshot } from '../support/browser.mjs';
import { field, plainLog, saveEdit } from '../support/entry_dialog.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';
import { recordPosts } from '../support/posts.mjs';
import {
  OPEN_LIBRARY_DUNE,
  reactionsWritten,
  routeCatalogue,
  toastTexts,
  waitForToast,
} from '../support/collection_page.mjs';

// The browser runs in this machine's zone, so its today is this process's local date.
const TODAY = todayLocalISO();

async function addBook(page, title) {
  await page.click('.fab');
  await field(page, 'Title').fill(title);
  await page.click('.modal-footer .btn-primary');
}


test('adding a book: lookup, the row and the log on disk at once, then the reaction', async () => {
  await withGeminiJournal({ replies: ['You loved the desert.\nIt shows.'] }, async ({ server, gemini, page }) => {
    const asked = await routeCatalogue(page, 'openlibrary.org', () => OPEN_LIBRARY_DUNE);
    const entryPosts = recordPosts(page, '/api/books');
    await page.fill('.search-input', 'NOTHING LIKE IT');
    assert.equal(await page.locator('.empty-title').textContent(), 'No matches');
    assert.equal(await page.locator('.empty-state .btn').count(), 0);

    await page.click('.fab');
    await field(page, 'Title').fill('Dune & Sand');
    await page.click('text=🔍 Fetch Metadata');
    await waitForToast(page, 'success', 'Metadata fetched');
    assert.deepEqual(asked, ['https://openlibrary.org/search.json?title=Dune%20%26%20Sand&limit=1']);
    assert.equal(await field(page, 'Author').inputValue(), 'Frank Herbert');
    assert.equal(await field(page, 'Year').inputValue(), '1965');
    assert.equal(await field(page, 'Date Finished').inputValue(), TODAY);

    await page.locator('.rating-input .star-right').nth(4).click();
    await field(page, 'Recommended By').fill('Friend');
    await field(page, 'Notes').fill('Spice.\nWorms.');
    // The add waits for no answer of the AI.
    const release = gemini.hold();
    await page.click('.modal-footer .btn-primary');
    await waitForToast(page, 'success', 'Book added');
    assert.equal(await page.locator('.modal').count(), 0, 'the add dialog closes');
    // The search typed above hides every card; the new one is shown again to be watched.
    await page.fill('.search-input', '');
    await reactionsWritten(page, ['Dune & Sand'], () => release());
    assert.match(
      gemini.prompts[0],
      /^User: You are quillora, an AI that contextualizes reactions to books\.\n\nThe book: Dune & Sand by Frank Herbert \(1965\), rated 5\/5\nNotes: Spice\.\nWorms\.\n\nUser's books:\nNone\n\nUser's movies:\nNone\n/,
    );

    const sent = entryPosts[0];
    assert.equal(sent.action, 'add');
    assert.equal(sent.book.cover, 'covers/openlibrary-11481354-M.png', 'the cover as the data server keeps it, named by what its bytes are');
    assert.equal(sent.book.notes, 'Spice.\nWorms.');
    assert.equal(sent.book.summary_path, 'logs/books/dune_sand.md');
    const row = `Dune & Sand,Frank Herbert,1965,5,${TODAY},Friend,${sent.book.id},logs/books/dune_sand.md,covers/openlibrary-11481354-M.png\r\n`;
    assert.equal(server.readData('books.csv'), BOOK_HEADER.replace('\r\n', ',cover\r\n') + row);
    const log = `# Dune & Sand – Frank Herbert\n- Finished: ${TODAY}\n- Rating: 5/5\n\n## Notes\nSpice.\nWorms.\n\n## Reaction\nYou loved the desert.\nIt shows.`;
    assert.equal(server.readData('logs/books/dune_sand.md'), log);

    await page.reload();
    await page.locator('.media-card').first().click();
    assert.equal(await page.locator('.media-card').count(), 1, 'the samples are gone once the table has a row');
    assert.equal(await plainLog(page), log);
    assert.equal(await page.locator('.modal-title').textContent(), 'Dune & Sand');
    await keepScreenshot(page, 'collection-detail');
  });
});

test('editing keeps the log path, asks for a new reaction and rewrites the log', async () => {
  const books =
    'Emma,Jane Austen,1815,4,2024-03-01,,b1,logs/books/emma.md\r\n' +
    'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,\r\n';
  const replies = ['First reaction.', 'Second reaction.'];
  await withGeminiJournal({ books, replies }, async ({ server, gemini, page }) => {
    mkdirSync(join(server.dataDir, 'logs/books'), { recursive: true });
    server.writeData('logs/books/emma.md', 'old');
    await page.reload();
    await page.locator('.media-card', { hasText: 'Emma' }).click();
    assert.equal(await plainLog(page), 'old');
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), '', 'a log without a Notes section gives no notes');
    await field(page, 'Notes').fill('Witty.');
    await page.locator('.rating-input .star-right').nth(2).click();
    await saveEdit(page);
    await waitForToast(page, 'success', 'Book updated');

    const expected =
      '# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 3/5\n\n## Notes\nWitty.\n\n## Reaction\nFirst reaction.';
    assert.equal(server.readData('logs/books/emma.md'), expected);
    assert.equal(await plainLog(page), expected, 'back in view mode on the saved entry');
    assert.match(server.readData('books.csv'), /^Emma,Jane Austen,1815,3,2024-03-01,,b1,logs\/books\/emma\.md\r$/m);
    assert.match(
      gemini.prompts[0],
      /User's books:\nEmma \(1815\) – 4\/5\nBeloved \(1987\) – 5\/5\n/,
      'the context holds the previous version',
    );

    // Saving again without changes still asks again; the notes come back from the log.
    await page.click('text=Edit');
    assert.equal(await field(page, 'Notes').inputValue(), 'Witty.');
    await saveEdit(page);
    assert.match(await plainLog(page), /\nSecond reaction\.$/);
    assert.equal(gemini.prompts.length, 2);

    // An entry without a path gets one from its title when saved.
    await page.click('.modal-close');
    await page.locator('.media-card', { hasText: 'Beloved' }).click();
    assert.equal(await page.locator('.detail-section').count(), 0, 'no log, no "Your Log"');
    await page.click('text=Edit');
    await saveEdit(page);
    assert.match(
      server.readData('books.csv'),
      /^Beloved,Toni Morrison,1987,5,2024-02-01,,b2,logs\/books\/beloved\.md\r$/m,
    );
    assert.ok(existsSync(join(server.dataDir, 'logs/books/beloved.md')));
  });
});

test('a movie lookup needs a TMDB key; with one it fills director and year and keeps the poster', async () => {
  await withGeminiJournal({}, async ({ images, page }) => {
    const asked = await routeCatalogue(page, 'api.themoviedb.org', (url) =>
      url.pathname === '/3/search/movie'
        ? {
            page: 1,
            results: [
              {
                adult: false,
                id: 949,
                original_title: 'Heat',
                poster_path: '/heat.jpg',
                release_date: '1995-12-15',
                title: 'Heat',
                vote_average: 7.9,
              },
            ],
            total_pages: 1,
            total_results: 1,
          }
        : {
            id: 949,
            cast: [{ id: 1158, name: 'Al Pacino', character: 'Vincent Hanna' }],
            crew: [
              { id: 1, name: 'Art Linson', department: 'Production', job: 'Producer' },
              { id: 638, name: 'Michael Mann', department: 'Directing', job: 'Director' },
            ],
          },
    );
    await page.click('.nav-item:has-text("Movies")');
    await page.click('.fab');
    assert.equal(await page.locator('.modal-title').textContent(), 'Add a New Movie');
    await page.click('text=🔍 Fetch from TMDB');
    await waitForToast(page, 'error', 'Enter title first');
    await field(page, 'Title').fill('Heat');
    await page.click('text=🔍 Fetch from TMDB');
    await waitForToast(page, 'error', 'Add TMDB key in Settings');
    assert.deepEqual(asked, []);

    await page.evaluate(() => localStorage.setItem('quillora_tmdb_key', 'tmdb-key'));
    await page.reload();
    await page.click('.nav-item:has-text("Movies")');
    await page.click('.fab');
    await field(page, 'Title').fill('Heat');
    assert.equal(await page.locator('.form-label', { hasText: 'Rating: ' }).textContent(), 'Rating: Not rated');
    await page.click('text=🔍 Fetch from TMDB');
    await waitForToast(page, 'success', 'Metadata fetched');
    assert.deepEqual(asked, [
      'https://api.themoviedb.org/3/search/movie?api_key=tmdb-key&query=Heat',
      'https://api.themoviedb.org/3/movie/949/credits?api_key=tmdb-key',
    ]);
    assert.equal(await field(page, 'Director').inputValue(), 'Michael Mann');
    assert.equal(await field(page, 'Year').inputValue(), '1995');
    assert.deepEqual(images.asked, ['/t/p/w300/heat.jpg'], 'the poster is kept by the data server');
    await page.waitForFunction(() => document.querySelector('.modal img.form-cover')?.naturalWidth > 0);
    assert.match(await page.locator('.modal img.form-cover').getAttribute('src'), /^\/api\/covers\/tmdb-w300-heat\./);
  });
});

test('a failing relay gives "(Could not generate reaction)" and the movie is still added', async () => {
  const replies = [{ status: 429, message: 'Resource has been exhausted (e.g. check quota).' }];
  await withGeminiJournal({ replies }, async ({ server, page }) => {
    await page.click('.nav-item:has-text("Movies")');
    await page.click('.fab');
    await field(page, 'Title').fill('Solaris');
    await page.locator('.slider').fill('9');
    await page.click('.modal-footer .btn-primary');
    await waitForToast(page, 'success', 'Movie added');
    await waitForToast(page, 'error', 'The reaction could not be written: ');
    assert.equal(
      server.readData('logs/movies/solaris.md'),
      `# Solaris – \n- Watched: ${TODAY}\n- Rating: 9/10\n\n## Notes\n(none)\n\n## Reaction\n(Could not generate reaction)`,
    );
    assert.equal(
      await page.locator('.media-card', { hasText: 'Solaris' }).locator('.rating-badge').textContent(),
      '★ 9/10',
    );
    const errors = await toastTexts(page, 'error');
    assert.equal(errors.length, 1, 'the one error told is the reaction');
    assert.match(errors[0], /^The reaction could not be written: Gemini is busy or the key's quota is used up/);
  });
});

test('refused writes: an error toast with the server error, no success, lists as the server has them', async () => {
  await withGeminiJournal(
    { books: 'Emma,Jane Austen,1815,4,2024-03-01,,b1,logs/books/emma.md\r\n' },
    async ({ server, page, consoleLines }) => {
      // The table can't be read: the entry write is refused. The log, written first, stays
      // as a log that no row names, holding what was typed.
      rmSync(join(server.dataDir, 'books.csv'));
      mkdirSync(join(server.dataDir, 'books.csv'));
      await addBook(page, 'Persuasion');
      await page.locator('.toast.error').waitFor();
      const [message] = await toastTexts(page, 'error');
      assert.match(message, /^Adding the book failed: .+/);
      assert.deepEqual(await toastTexts(page, 'success'), []);
      assert.equal(
        await page.locator('.modal-title').textContent(),
        'Add a New Book',
        'the form stays for another try',
      );
      assert.match(server.readData('logs/books/persuasion.md'), /^# Persuasion – /);
      assert.deepEqual(await page.locator('.card-title').allTextContents(), ['Emma']);
      assert.ok(
        consoleLines.some((line) => line.startsWith('Failed to fetch data:')),
        'the reload could not read the table',
      );
    },
  );

  // A sample is no entry of the user's: it opens read-only, so no write can be refused for it.
  await withGeminiJournal({}, async ({ server, page }) => {
    await page.locator('.media-card', { hasText: 'Pale Fire' }).click();
    assert.equal(await page.locator('.modal-footer button').count(), 0, 'no Edit for a sample');
    assert.equal(server.readData('books.csv'), BOOK_HEADER);
  });
});

test('two books with the same title get two logs', async () => {
  await withGeminiJournal({ replies: ['One.', 'Two.'] }, async ({ server, page }) => {
    for (const title of ['Night and Day', 'NIGHT-AND-DAY']) {
      await addBook(page, title);
      await page.locator('.modal').waitFor({ state: 'detached' });
    }
    // Each reaction is written into its log after the entry is stored.
    await reactionsWritten(page, ['Night and Day', 'NIGHT-AND-DAY']);
    assert.deepEqual(readdirSync(join(server.dataDir, 'logs/books')).sort(), [
      'night_and_day-2.md',
      'night_and_day.md',
    ]);
    assert.match(server.readData('logs/books/night_and_day.md'), /^# Night and Day – [^]*\nOne\.$/);
    assert.match(server.readData('logs/books/night_and_day-2.md'), /^# NIGHT-AND-DAY – [^]*\nTwo\.$/);
    const paths = server
      .readData('books.csv')
      .split('\r\n')
      .slice(1, 3)
      .map((row) => row.split(',').pop());
    assert.deepEqual(paths, ['logs/books/night_and_day-2.md', 'logs/books/night_and_day.md']);
  });
});

test('a reaction finishes after leaving the page', async () => {
  await withGeminiJournal({ replies: ['Written while away.'] }, async ({ server, gemini, page }) => {
    const release = gemini.hold();
    await addBook(page, 'Middlemarch');
    await waitForToast(page, 'success', 'Book added');
    await page.click('.nav-item:has-text("Calendar")');
    release();
    while (!server.readData('logs/books/middlemarch.md').endsWith('Written while away.'))
      await new Promise((resolve) => setTimeout(resolve, 50));
    await page.click('.nav-item:has-text("Books")');
    assert.equal(await page.locator('.card-title').first().textContent(), 'Middlemarch');
    await page.locator('.reaction-writing').waitFor({ state: 'detached' });
    await page.locator('.media-card').first().click();
    assert.match(await plainLog(page), /\nWritten while away\.$/, 'the page shows the log as written');
  });
});

test('browsing: statistics, a rating chip, table sorting by year and title', async () => {
  const books = [
    'Beloved,Toni Morrison,1987,5,2024-01-05,,1,\r\n',
    'Anon,,,3,2024-01-04,,2,\r\n',
    'Emma,Jane Austen,1815,4,,Mum,3,\r\n',
    'Dune,Frank Herbert,1965,5,2024-01-03,,4,\r\n',
  ].join('');
  await withGeminiJournal({ books }, async ({ page }) => {
    const stats = () => page.locator('.stat-value').allTextContents();
    assert.deepEqual(await stats(), ['4', '4.3', '2']);
    await page.click('.filter-chip:has-text("5★")');
    assert.deepEqual(await page.locator('.card-title').allTextContents(), ['Beloved', 'Dune']);
    assert.equal(await page.locator('.results-count').textContent(), '2 books');
    assert.deepEqual(await stats(), ['4', '4.3', '2'], 'the statistics cover the whole list');
    await page.click('.filter-chip:has-text("5★")');
    assert.equal(await page.locator('.filter-chip.active').count(), 0);

    await page.click('.view-toggle button:has-text("☰")');
    const titles = () => page.locator('.media-table .table-title').allTextContents();
    const indicators = () => page.locator('.media-table th .sort-indicator').allTextContents();
    assert.deepEqual(await titles(), ['Beloved', 'Anon', 'Dune', 'Emma'], 'latest date first, the empty date last');
    assert.deepEqual(await indicators(), ['⇅', '⇅', '⇅', '⇅', '▼', '⇅', '⇅']);

    await page.click('th:has-text("Year")');
    assert.deepEqual(await titles(), ['Anon', 'Emma', 'Dune', 'Beloved']);
    assert.deepEqual(await indicators(), ['⇅', '⇅', '▲', '⇅', '⇅', '⇅', '⇅']);
    assert.equal(await page.locator('th.sorted').textContent(), 'Year▲');
    await page.click('th:has-text("Year")');
    assert.deepEqual(await titles(), ['Beloved', 'Dune', 'Emma', 'Anon']);
    await page.click('th:has-text("Title")');
    assert.deepEqual(await titles(), ['Anon', 'Beloved', 'Dune', 'Emma']);

    // The grid keeps its own order, and the table its own, across switches.
    await page.click('.view-toggle button:has-text("▦")');
    assert.deepEqual(await page.locator('.card-title').allTextContents(), ['Beloved', 'Anon', 'Dune', 'Emma']);
    await page.click('.view-toggle button:has-text("☰")');
    assert.deepEqual(await titles(), ['Anon', 'Beloved', 'Dune', 'Emma']);
    await keepScreenshot(page, 'collection-table');
  });
});
