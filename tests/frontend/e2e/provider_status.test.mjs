// What the page says about the AI provider: a settings write the data folder refuses is shown
// with the server's reason, and the status in the sidebar and the conversation tells what the
// last real request proved, never a guess from a key the page holds.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { GEMINI_SETTINGS, withJournal } from '../support/journal.mjs';
import { makeReadOnly } from '../support/read_only_folder.mjs';
import { openSettings } from '../support/settings_page.mjs';

const GEMINI_FIELD = 'input[placeholder="AIza..."]';
const UNCHECKED = /^Gemini key saved, not checked yet$/;

const footerText = (page) => page.locator('.sidebar-footer').textContent();

// Asks the companion once on the Conversation page and waits for its reply or failure.
async function askOnce(page) {
  await page.click('.nav-item:has-text("Conversation")');
  const replies = page.locator('.chat-message.assistant, .chat-message.failure');
  const before = await replies.count();
  await page.fill('.chat-input', 'Hello?');
  await page.press('.chat-input', 'Enter');
  await replies.nth(before).waitFor();
}

// The conversation says what the sidebar says.
async function assertConversationAgrees(page) {
  await page.click('.nav-item:has-text("Conversation")');
  assert.equal(await page.locator('.chat-container .provider-status').textContent(), await footerText(page));
}

test('a key the data folder refuses to store is shown with the reason, and nothing says connected', async () => {
  await withJournal({ settings: 'AI_PROVIDER=gemini\n' }, async ({ server, page }) => {
    const makeWritable = makeReadOnly(server.dataDir);
    try {
      await openSettings(page);
      await page.fill(GEMINI_FIELD, 'typed-key');
      await page.locator(GEMINI_FIELD).blur();
      const refusal = page.locator('.toast.error .toast-message', { hasText: 'The settings could not be saved' });
      await refusal.waitFor();
      assert.ok((await refusal.textContent()).includes(join(server.dataDir, '.env')), 'the reason names the file');
      await keepScreenshot(page, 'settings-refused');
      assert.match(await footerText(page), /^Gemini key not saved: .*\.env/);

      // The relay, which reads the settings file, has no key: the status stays as it was.
      await askOnce(page);
      assert.match(await page.locator('.chat-message.failure').textContent(), /No Gemini API key is set/);
      assert.doesNotMatch(await footerText(page), /connected/);
      await assertConversationAgrees(page);
    } finally {
      makeWritable();
    }
  });
});

describe('the status tells what the last request to the provider proved', () => {
  const cases = [
    ['a key the provider takes', GEMINI_SETTINGS, ['Hello.'], UNCHECKED, /^Gemini connected$/],
    [
      'a key the provider refuses',
      GEMINI_SETTINGS,
      [{ status: 400, message: 'API key not valid. Please pass a valid API key.' }],
      UNCHECKED,
      /^Gemini refused the request: INVALID_ARGUMENT: API key not valid\. Please pass a valid API key\.$/,
    ],
    ['no key', 'AI_PROVIDER=gemini\n', ['Unused.'], /^No API Key$/, /^No API Key$/],
  ];
  for (const [name, settings, replies, before, after] of cases) {
    test(name, async () => {
      await withJournal({ settings, replies }, async ({ page }) => {
        assert.match(await footerText(page), before, 'before any request');
        await assertConversationAgrees(page);
        await askOnce(page);
        await page.locator('.sidebar-footer', { hasText: after }).waitFor();
        await assertConversationAgrees(page);

        // A key stored anew has not been tried yet.
        await openSettings(page);
        await page.fill(GEMINI_FIELD, 'another-key');
        await page.locator(GEMINI_FIELD).blur();
        await page.locator('.sidebar-footer', { hasText: UNCHECKED }).waitFor();
      });
    });
  }
});
