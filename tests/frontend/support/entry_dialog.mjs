// The add and edit dialog of a book or film: its fields by label, and saving an edit.

// The input or text area under the label that reads exactly `label`.
export function field(page, label) {
  const group = page
    .locator('.modal .form-group')
    .filter({ has: page.locator('.form-label', { hasText: new RegExp(`^${label}$`) }) });
  return group.locator('input, textarea');
}

// Saves the edit form and waits until the dialog is back in view mode.
export async function saveEdit(page) {
  await page.click('text=Save & Refresh');
  await page.locator('.modal-footer .btn-primary', { hasText: /^Edit$/ }).waitFor();
}

// The open detail dialog's log exactly as stored: its plain-text view.
export async function plainLog(page) {
  await page.click('.log-view-toggle button:has-text("Plain text")');
  return page.locator('.log-plain').textContent();
}
