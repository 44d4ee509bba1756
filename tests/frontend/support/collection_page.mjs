// The books and movies pages as the tests drive them: catalogue answers, toasts.

// Answers requests to one catalogue host with `answer(url)`, recording the addresses asked.
export async function routeCatalogue(page, host, answer) {
  const asked = [];
  await page.route(
    (url) => url.hostname === host,
    (route) => {
      asked.push(route.request().url());
      route.fulfill({ json: answer(new URL(route.request().url())) });
    },
  );
  return asked;
}

// Does `action` and waits until the card of each title in `titles` is drawn and shows no
// reaction on its way. The grid draws a new card a frame or more after the add's toast, so an
// absent "Writing reaction..." proves nothing until the card is there.
export async function reactionsWritten(page, titles, action = () => {}) {
  await action();
  for (const title of titles) {
    const card = page.locator('.media-card', { hasText: title.trim() }).first();
    await card.waitFor();
    await card.locator('.reaction-writing').waitFor({ state: 'detached' });
  }
}

export async function toastTexts(page, type) {
  return page.locator(`.toast.${type} .toast-message`).allTextContents();
}

export async function waitForToast(page, type, text) {
  await page.locator(`.toast.${type} .toast-message`, { hasText: text }).first().waitFor();
}

// Open Library's search answer for Dune, as the service gives it.
export const OPEN_LIBRARY_DUNE = {
  numFound: 1,
  start: 0,
  numFoundExact: true,
  docs: [
    {
      author_key: ['OL79034A'],
      author_name: ['Frank Herbert'],
      cover_edition_key: 'OL26242482M',
      cover_i: 11481354,
      edition_count: 130,
      first_publish_year: 1965,
      key: '/works/OL893415W',
      title: 'Dune',
    },
  ],
  num_found: 1,
  q: '',
  offset: null,
};
