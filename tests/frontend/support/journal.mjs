// A set-up journal for one test: the real server on the given tables and settings, a Gemini
// stand-in that its relay asks instead of Google, an image host that stands in for the
// catalogues' covers, and a fresh page on it, all gone afterwards.
import { openPage, sharedBrowser } from './browser.mjs';
import { startGeminiStandIn } from './gemini_stand_in.mjs';
import { startImageStandIn } from './image_stand_in.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from './journal_server.mjs';

// Settings lines with which the relay asks the stand-in.
export const GEMINI_SETTINGS = 'AI_PROVIDER=gemini\nGEMINI_API_KEY=stand-in-key\n';

// Options:
// - `books`, `movies`: table rows after the header; `settings`: the settings file's lines after
//   the user's name; `files`: more files of the data folder, by relative path;
// - `replies`: the stand-in's answers in turn (see startGeminiStandIn);
// - `viewport`, `timezoneId`: the page's window and time zone;
// - `beforeOpen`: called with the journal before the page opens it;
// - `open`: false leaves the page blank for the test to open; else the page opens the journal
//   and waits for `ready` to show.
// `run` gets { server, gemini, images, context, page, consoleLines }.
export async function withJournal(
  {
    books = '',
    movies = '',
    settings = '',
    files = {},
    replies = ['A reaction.'],
    viewport,
    timezoneId,
    beforeOpen,
    open = true,
    ready = '.page-title',
  },
  run,
) {
  const gemini = await startGeminiStandIn(replies);
  const images = await startImageStandIn();
  let server;
  let opened;
  try {
    server = await startJournalServer({
      files: {
        'books.csv': BOOK_HEADER + books,
        'movies.csv': MOVIE_HEADER + movies,
        '.env': `USER_NAME=Ada\n${settings}`,
        ...files,
      },
      env: { QUILLORA_GEMINI_BASE_URL: gemini.baseUrl, ...images.env },
    });
    opened = await openPage(await sharedBrowser(), { viewport, timezoneId });
    const journal = { server, gemini, images, ...opened };
    await beforeOpen?.(journal);
    if (open) {
      await opened.page.goto(server.url);
      await opened.page.locator(ready).waitFor();
      await frameReady(opened.page);
    }
    await run(journal);
  } finally {
    await opened?.context.close();
    await server?.stop();
    await gemini.stop();
    await images.stop();
  }
}

// Waits until the frame, shown before the logs are in, takes input.
export const frameReady = (page) => page.locator('.app[aria-busy="false"]').waitFor();

// A journal whose relay asks the stand-in with a Gemini key, unless `settings` say otherwise.
export function withGeminiJournal(options, run) {
  return withJournal({ settings: GEMINI_SETTINGS, ...options }, run);
}
