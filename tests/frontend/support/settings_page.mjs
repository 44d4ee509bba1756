// The Settings page as the tests use it: opening it, choosing a Goodreads export, and waiting
// for what its toasts say.

// Shows the Settings page, waiting for its last section.
export async function openSettings(page) {
  await page.click('.nav-item:has-text("Settings")');
  await page.locator('.settings-section >> nth=4').waitFor();
}

// Chooses a Goodreads export named review.json holding `text` in the import's file field.
export function chooseReviewFile(page, text) {
  return page.setInputFiles('input[type=file]', {
    name: 'review.json',
    mimeType: 'application/json',
    buffer: Buffer.from(text),
  });
}

// Resolves once a toast says exactly `text`.
export const toastShown = (page, text) => page.locator(`.toast-message:text-is(${JSON.stringify(text)})`).waitFor();
