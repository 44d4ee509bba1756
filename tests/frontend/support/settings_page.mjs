// The Settings page as the tests use it: opening it and waiting for what its toasts say.

// Shows the Settings page, waiting for its last section.
export async function openSettings(page) {
  await page.click('.nav-item:has-text("Settings")');
  await page.locator('.settings-section >> nth=4').waitFor();
}

// Resolves once a toast says exactly `text`.
export const toastShown = (page, text) => page.locator(`.toast-message:text-is(${JSON.stringify(text)})`).waitFor();
