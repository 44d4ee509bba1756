// The Settings page's import from another service, snapshots and exports as the tests drive
// them, and the data folder's tables read back as rows.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import Papa from 'papaparse';

export const IMPORT_FIXTURES = new URL('../fixtures/imports/', import.meta.url).pathname;

// A snapshot's name as the page shows it, e.g. "Dec 16, 2026, 10:31:00" or "... (2)".
export const SNAPSHOT_TIME = String.raw`[A-Z][a-z]{2} \d{1,2}, \d{4}, \d\d:\d\d:\d\d( \(\d+\))?`;

// Resolves once a toast's text matches the regular expression `pattern`.
export const toastMatching = (page, pattern) =>
  page.locator(`.toast-message:text-matches(${JSON.stringify(pattern)})`).waitFor();

// The section a settings heading names.
export const settingsSection = (page, title) =>
  page.locator('.settings-section', { has: page.locator('.settings-title', { hasText: title }) });

export const importSection = (page) => settingsSection(page, 'Import from another service');

// Chooses `file` (a path, or { name, mimeType, buffer }) in the import's file field and waits
// for its preview or the reason it can't be imported, both of which name the file.
export async function chooseImportFile(page, file) {
  const section = importSection(page);
  await section.locator('input[type=file]').setInputFiles(file);
  const name = typeof file === 'string' ? basename(file) : file.name;
  await section.locator('.import-preview-title, .import-error').filter({ hasText: name }).first().waitFor();
}

// Chooses `file` and stores it with the preview's "Append" or "Replace".
export async function importFile(page, file, choice = 'Append') {
  await chooseImportFile(page, file);
  await importSection(page).locator(`button:text-is("${choice}")`).click();
}

// The preview's heading and lines, and the sample table's rows as their cells' texts.
export async function previewShown(page) {
  const preview = importSection(page).locator('.import-preview');
  return {
    title: await preview.locator('.import-preview-title').textContent(),
    counts: await preview.locator('.import-preview-counts > li').allInnerTexts(),
    notices: await preview.locator('.import-preview-notices li').allTextContents(),
    sample: await preview
      .locator('.import-sample tbody tr')
      .evaluateAll((rows) => rows.map((row) => Array.from(row.cells, (cell) => cell.textContent))),
  };
}

// A table of the data folder as objects named by its header.
export function tableRows(server, name) {
  return Papa.parse(server.readData(name), { header: true, skipEmptyLines: true }).data;
}

// Clicks `button` and resolves to the download it starts: { name, path, bytes }.
export async function downloadFrom(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), path, bytes: readFileSync(path) };
}
