// The conversation of a session against the real server and a Gemini stand-in: kept while
// other pages are shown, gone with the application, and its newest message always in view.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withConversation } from '../support/conversation_page.mjs';

// A reply of a few lines, so that a handful of them fill the message area.
const REPLY = 'A longer thought on that. '.repeat(14).trim();

const bubbles = (page) => page.locator('.chat-messages > .chat-message').allTextContents();

async function sendAndAwaitReply(page, text) {
  const count = await page.locator('.chat-message.assistant').count();
  await page.fill('.chat-input', text);
  await page.press('.chat-input', 'Enter');
  await page.locator('.chat-message.assistant').nth(count).waitFor();
}

test('the conversation is kept while other pages are shown, and gone once the application closes', async () => {
  await withConversation({ replies: ['Answer 1', REPLY] }, async ({ page, sent }) => {
    await sendAndAwaitReply(page, 'What should I read next?');
    await page.click('.nav-item:has-text("Books")');
    await page.locator('.page-title:has-text("Your Books")').waitFor();
    await page.click('.nav-item:has-text("Conversation")');
    await page.locator('.chat-welcome, .chat-message').first().waitFor();
    assert.deepEqual(await bubbles(page), ['What should I read next?', 'Answer 1']);
    assert.equal(await page.locator('.chat-welcome').count(), 0);

    await sendAndAwaitReply(page, 'And after that?');
    assert.deepEqual(
      sent.at(-1).messages.map((message) => message.content),
      ['What should I read next?', 'Answer 1', 'And after that?'],
      'the kept conversation goes on',
    );

    await page.reload();
    await page.click('.nav-item:has-text("Conversation")');
    await page.locator('.chat-welcome').waitFor();
    assert.equal(await page.locator('.chat-message').count(), 0);
    const stored = await page.evaluate(
      () => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }),
    );
    assert.ok(!stored.includes('Answer 1'), 'nothing of it is stored');
  });
});

// Whether all of `node` can be seen: inside every box that clips it, the window, and below the
// page header.
function fullyInView(node) {
  const rect = node.getBoundingClientRect();
  let top = document.querySelector('.page-header').getBoundingClientRect().bottom;
  let bottom = window.innerHeight;
  for (let box = node.parentElement; box; box = box.parentElement) {
    if (getComputedStyle(box).overflowY === 'visible') continue;
    const clip = box.getBoundingClientRect();
    top = Math.max(top, clip.top);
    bottom = Math.min(bottom, clip.bottom);
  }
  return rect.top >= top - 0.5 && rect.bottom <= bottom + 0.5;
}

// Resolves once no box of the page has scrolled for a few frames.
function scrollingSettled() {
  const positions = () => [...document.querySelectorAll('*')].map((node) => node.scrollTop).join();
  return new Promise((resolve) => {
    let last = positions();
    let still = 0;
    const check = () => {
      const now = positions();
      still = now === last ? still + 1 : 0;
      last = now;
      if (still >= 5) resolve();
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

async function newestInView(page, role) {
  await page.evaluate(scrollingSettled);
  const newest = page.locator(`.chat-message.${role}`).last();
  return newest.evaluate(fullyInView);
}

test('the newest message is in full view, under the header, after sending and after the reply', async () => {
  await withConversation({ replies: [REPLY] }, async ({ page, gemini }) => {
    for (let turn = 1; turn <= 5; turn += 1) {
      const release = gemini.hold();
      await page.fill('.chat-input', `Question ${turn}`);
      await page.press('.chat-input', 'Enter');
      await page.locator('.chat-message.assistant .loading').waitFor();
      assert.ok(await newestInView(page, 'user'), `question ${turn} is in view while its reply is awaited`);
      release();
      await page.locator('.chat-message.assistant:not(:has(.loading))').nth(turn - 1).waitFor();
      assert.ok(await newestInView(page, 'assistant'), `reply ${turn} is in view`);
    }
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'conversation-several-turns');
  });
});
