// The OpenAI-compatible provider, a model on this computer, through the page: set up in
// Settings, shown in the status footer, asked by the conversation and for a reaction, and its
// failures worded from their codes.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { startOpenaiStandIn } from '../support/openai_stand_in.mjs';
import { openSettings } from '../support/settings_page.mjs';

const footerText = (page) => page.locator('.sidebar-footer').textContent();
const footerShows = (page, text) => page.locator('.sidebar-footer', { hasText: text }).waitFor();
const ADDRESS_FIELD = 'Base URL (up to /v1)';
const MODEL_FIELD = 'OpenAI-compatible model name';

// A journal whose settings file names the stand-in with `settings` (a function of its address).
async function withLocalModel({ replies, settings, books = '' }, run) {
  const model = await startOpenaiStandIn(replies);
  try {
    await withJournal({ books, settings: settings(model.baseUrl) }, (journal) => run({ ...journal, model }));
  } finally {
    await model.stop();
  }
}

// Sends `text` on the Conversation page and gives the reply or failure shown for it (not the
// "Thinking..." bubble that stands in for it meanwhile).
async function askOnce(page, text) {
  await page.click('.nav-item:has-text("Conversation")');
  const replies = page.locator('.chat-message.assistant:not(:has(.loading)), .chat-message.failure');
  const before = await replies.count();
  await page.fill('.chat-input', text);
  await page.press('.chat-input', 'Enter');
  await replies.nth(before).waitFor();
  return replies.nth(before).textContent();
}

test('chosen and set up in Settings, with no key, it answers the conversation with the model named there', async () => {
  await withLocalModel({ replies: ['From the model on this computer.'], settings: () => 'AI_PROVIDER=gemini\n' }, async ({ server, page, model }) => {
    await openSettings(page);
    await page.click('.radio-option:has-text("OpenAI-compatible (local or hosted)")');
    await footerShows(page, 'No base URL set');

    // Plain http:// elsewhere than this computer is refused where it is typed.
    const address = page.getByLabel(ADDRESS_FIELD);
    await address.fill('http://192.168.1.20:8080/v1');
    const problem = page.locator('.settings-field-problem');
    await problem.waitFor();
    assert.match(await problem.textContent(), /must begin with https:\/\/ \(plain http:\/\/ only for http:\/\/127\.0\.0\.1:<port>/);
    await keepScreenshot(page, 'settings-openai-address-refused');
    await address.fill(model.baseUrl);
    await problem.waitFor({ state: 'detached' });
    await page.getByLabel(MODEL_FIELD).fill('llama3.2:3b');
    assert.equal(await page.getByLabel(MODEL_FIELD).getAttribute('placeholder'), 'gpt-4o-mini', 'the default model as the hint');
    await page.getByLabel(MODEL_FIELD).blur();
    await footerShows(page, 'OpenAI-compatible model set up, not checked yet');
    for (const line of ['AI_PROVIDER=openai', `OPENAI_BASE_URL=${model.baseUrl}`, 'OPENAI_MODEL=llama3.2:3b']) {
      await waitForSetting(server, line);
    }

    assert.equal(await askOnce(page, 'What next?'), 'From the model on this computer.');
    await footerShows(page, 'OpenAI-compatible model connected');
    const [sent] = model.requests;
    assert.equal(sent.body.model, 'llama3.2:3b');
    assert.equal(sent.body.messages[0].role, 'system');
    assert.deepEqual(sent.body.messages.at(-1), { role: 'user', content: 'What next?' });
    assert.equal(sent.headers.authorization, undefined, 'no key, no Authorization header');
  });
});

// The settings file is written once typing pauses: waits until it holds `line`.
async function waitForSetting(server, line) {
  for (let tries = 0; tries < 200; tries += 1) {
    if (server.readData('.env').split('\n').includes(line)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`the settings file never held ${line}:\n${server.readData('.env')}`);
}

test("a refusal and an unreachable model are told from their codes, with the provider's own message", async () => {
  const refusal = { status: 401, message: 'Incorrect API key provided' };
  const settings = (address) => `AI_PROVIDER=openai\nOPENAI_BASE_URL=${address}\nOPENAI_API_KEY=sk-wrong\n`;
  await withLocalModel({ replies: [refusal], settings }, async ({ server, page, model }) => {
    assert.equal(
      await askOnce(page, 'Hello?'),
      'OpenAI-compatible model did not accept the API key (invalid_request_error: Incorrect API key provided). ' +
        'Check the key in Settings, under AI Provider.',
    );
    assert.equal(await footerText(page), 'OpenAI-compatible model refused the request: invalid_request_error: Incorrect API key provided');
    assert.equal(model.requests[0].headers.authorization, 'Bearer sk-wrong');

    await model.stop();
    server.writeData('.env', `USER_NAME=Ada\n${settings(model.baseUrl)}`);
    assert.match(
      await askOnce(page, 'Anyone there?'),
      /^OpenAI-compatible model could not be reached \(cannot reach the AI provider: .*\)\. Check the internet connection, or that the model's server is running, and try again\.$/,
    );
  });
});

test('a reaction is written by the model on this computer', async () => {
  const books = 'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,\r\n';
  const settings = (address) => `AI_PROVIDER=openai\nOPENAI_BASE_URL=${address}\nOPENAI_MODEL=qwen\n`;
  await withLocalModel({ replies: ['Haunting, and it stays.'], settings, books }, async ({ server, page, model }) => {
    mkdirSync(join(server.dataDir, 'logs/books'), { recursive: true });
    await page.locator('.media-card', { hasText: 'Beloved' }).click();
    await page.locator('.modal button', { hasText: 'Write reaction' }).click();
    await page.locator('.toast.success .toast-message', { hasText: 'Reaction written' }).waitFor();
    const [sent] = model.requests;
    assert.equal(sent.body.model, 'qwen');
    assert.match(sent.body.messages[0].content, /The book: Beloved by Toni Morrison/);
    const log = server.readData(await logPathOf(server));
    assert.match(log, /\nHaunting, and it stays\.\n?$/);
  });
});

// The log path the books table names for its one entry, once the reaction wrote it.
async function logPathOf(server) {
  const row = server.readData('books.csv').split('\r\n')[1];
  return row.split(',').at(-1);
}
