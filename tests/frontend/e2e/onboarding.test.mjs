// First run: the onboarding screen, a refused setup, and the frame after an accepted one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { keepScreenshot, launchBrowser, openPage } from '../support/browser.mjs';
import { startJournalServer } from '../support/journal_server.mjs';

let browser;
let server;
before(async () => {
  browser = await launchBrowser();
  server = await startJournalServer();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

test('onboarding asks for a name and a folder, then opens the frame on empty lists', async () => {
  const { page } = await openPage(browser);
  await page.goto(server.url);

  const heading = page.locator('.onboarding-step h2');
  await heading.waitFor();
  assert.equal(await heading.textContent(), 'What should we call you?');
  assert.equal(await page.locator('.onboarding h1').textContent(), 'Welcome to Quillora');
  assert.equal(await page.locator('.onboarding h1 em').textContent(), 'Quillora');
  assert.ok(await page.locator('.onboarding-name').evaluate((field) => field === document.activeElement));
  await page.evaluate(() => document.fonts.ready);
  await keepScreenshot(page, 'onboarding-name');

  const next = page.locator('.onboarding-next');
  await page.fill('.onboarding-name', '   ');
  assert.ok(await next.isDisabled(), 'a name of spaces keeps Continue disabled');
  await page.press('.onboarding-name', 'Enter');
  assert.equal(await heading.textContent(), 'What should we call you?');

  await page.fill('.onboarding-name', '  Ada Lovelace  ');
  await page.press('.onboarding-name', 'Enter');
  assert.equal(await heading.textContent(), 'Where should we store your data?');
  const pathField = page.locator('.onboarding-path');
  assert.equal(await pathField.inputValue(), server.dataDir, 'the folder the server was given');
  assert.ok(!(await pathField.evaluate((field) => field === document.activeElement)));
  await keepScreenshot(page, 'onboarding-folder');

  await pathField.fill('');
  assert.ok(await next.isDisabled(), 'an empty path disables Get Started');
  await page.click('text=Back');
  assert.equal(await page.locator('.onboarding-name').inputValue(), '  Ada Lovelace  ');
  await page.click('text=Continue');
  assert.equal(await pathField.inputValue(), '', 'the path comes back as it was left');

  // A folder that can't be created: the setup is refused and the screen stays as typed.
  await pathField.fill('/dev/null/journal');
  const refusalLogged = page.waitForEvent('console', (message) => message.text().startsWith('Setup error:'));
  await page.click('text=Get Started');
  await refusalLogged;
  assert.equal(await heading.textContent(), 'Where should we store your data?');
  assert.equal(await pathField.inputValue(), '/dev/null/journal');

  const folder = join(server.root, 'journal');
  await pathField.fill(`  ${folder}  `);
  await page.press('.onboarding-path', 'Enter');

  await page.locator('.sidebar').waitFor();
  assert.equal(await page.locator('.nav-item.active').textContent(), '📚Books');
  await page.locator('.empty-title').waitFor();
  assert.equal(await page.locator('.empty-title').textContent(), 'Your library awaits');
  assert.equal(await page.locator('.media-card').count(), 0, 'no sample books after setup');
  await page.evaluate(() => document.fonts.ready);
  await keepScreenshot(page, 'frame-after-setup');
  await page.click('.nav-item:has-text("Movies")');
  assert.equal(await page.locator('.empty-title').textContent(), 'Your cinema awaits');

  assert.equal(readFileSync(server.bootstrapFile, 'utf8'), folder, 'the path is sent trimmed');
  assert.match(readFileSync(join(folder, '.env'), 'utf8'), /^USER_NAME=Ada Lovelace$/m);
});
