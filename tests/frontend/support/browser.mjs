// Debian's Chromium driven by playwright-core, with screenshots kept as test artefacts.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after } from 'node:test';
import { chromium } from 'playwright-core';

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// playwright gives every launch a fresh temporary profile (--user-data-dir).
export function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

let fileBrowser;

// The test file's one browser, launched on first use and closed once all its tests are done.
export function sharedBrowser() {
  fileBrowser ??= launchBrowser();
  return fileBrowser;
}
after(async () => {
  await (await fileBrowser)?.close();
});

export const ARTIFACTS_DIR = process.env.QUILLORA_TEST_ARTIFACTS;

export async function keepScreenshot(page, name) {
  if (!ARTIFACTS_DIR) return;
  mkdirSync(ARTIFACTS_DIR, { recursive: true });
  // Finite animations are shown at their end, so the picture shows the settled screen.
  await page.screenshot({ path: join(ARTIFACTS_DIR, `${name}.png`), animations: 'disabled' });
}

// A new page with its own web storage, recording what the page writes to the console; in the
// machine's time zone unless `timezoneId` names another.
export async function openPage(browser, { viewport = { width: 1280, height: 800 }, timezoneId } = {}) {
  const context = await browser.newContext({ viewport, timezoneId });
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  page.on('pageerror', (error) => consoleLines.push(`page error: ${error.message}`));
  return { context, page, consoleLines };
}
