// The Conversation page against the real server, whose relay talks to a local Gemini stand-in.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withConversation } from '../support/conversation_page.mjs';

const BOOKS = 'Piranesi,Susanna Clarke,2020,5,2024-03-02,Friend,1,logs/books/piranesi.md\r\n';
// The journal of the tests after the first: the stand-in gives every request the same answer.
const JOURNAL = { books: BOOKS, replies: ['Later answer'] };

const bubbles = (page) =>
  page
    .locator('.chat-messages > .chat-message')
    .evaluateAll((nodes) => nodes.map((node) => [node.className, node.textContent]));

test('three turns: a suggestion, then typed messages; the third request carries five messages', async () => {
  const replies = ['Answer 1', 'Answer 2', 'Answer 3'];
  await withConversation({ books: BOOKS, replies }, async ({ page, sent, gemini }) => {
    assert.equal(await page.locator('.chat-welcome-title').textContent(), 'Welcome to Quillora, Ada');
    assert.deepEqual(await page.locator('.chat-suggestion').allTextContents(), [
      'What should I read next?',
      "What's my favorite director?",
      'Recommend something different',
      'My highest rated books',
    ]);
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'conversation-welcome');

    await page.fill('.chat-input', 'typed but dropped');
    await page.click('.chat-suggestion >> nth=0');
    assert.equal(await page.inputValue('.chat-input'), '', 'a suggestion empties the field');
    await page.locator('.chat-message.assistant:has-text("Answer 1")').waitFor();
    assert.equal(await page.locator('.chat-welcome').count(), 0);

    await page.fill('.chat-input', '  Something\nshorter?  ');
    await page.click('button:has-text("Send")');
    await page.locator('.chat-message.assistant:has-text("Answer 2")').waitFor();
    await page.fill('.chat-input', 'And a film?');
    await page.press('.chat-input', 'Enter');
    await page.locator('.chat-message.assistant:has-text("Answer 3")').waitFor();

    assert.deepEqual(await bubbles(page), [
      ['chat-message user', 'What should I read next?'],
      ['chat-message assistant', 'Answer 1'],
      ['chat-message user', '  Something\nshorter?  '],
      ['chat-message assistant', 'Answer 2'],
      ['chat-message user', 'And a film?'],
      ['chat-message assistant', 'Answer 3'],
    ]);
    assert.deepEqual(
      sent.map((body) => body.messages.length),
      [1, 3, 5],
    );
    assert.deepEqual(sent[2].messages, [
      { role: 'user', content: 'What should I read next?' },
      { role: 'assistant', content: 'Answer 1' },
      { role: 'user', content: '  Something\nshorter?  ' },
      { role: 'assistant', content: 'Answer 2' },
      { role: 'user', content: 'And a film?' },
    ]);
    assert.equal('model' in sent[0], false, "the model is the settings', chosen by the relay");
    assert.equal(sent[0].max_tokens, 1000);
    // A stored book keeps the samples away: the empty movie table is talked about as empty.
    assert.match(
      sent[0].system,
      /User's books:\nPiranesi by Susanna Clarke \(2020\) – 5\/5\n\nUser's movies:\nNone\n/,
    );
    // What reached the provider: the system text and the conversation as the relay writes it.
    assert.match(gemini.prompts[2], /^System: You are quillora/);
    assert.ok(gemini.prompts[2].endsWith('User: And a film?\n\n'));
    // A line break inside a message shows as a space. Each bubble is measured once its entrance
    // animation has ended: while it moves the bubble, its box can be off by a fraction of a pixel.
    const settledHeight = async (node) => {
      await Promise.all(node.getAnimations().map((animation) => animation.finished));
      return node.getBoundingClientRect().height;
    };
    const shown = await page.locator('.chat-message.user >> nth=1').evaluate(settledHeight);
    const single = await page.locator('.chat-message.user >> nth=2').evaluate(settledHeight);
    assert.equal(shown, single);
    await keepScreenshot(page, 'conversation-three-turns');
  });
});

test('Shift+Enter adds a line; nothing is sent while a reply is awaited', async () => {
  await withConversation(JOURNAL, async ({ page, sent, gemini }) => {
    const send = page.locator('button:has-text("Send")');
    assert.ok(await send.isDisabled(), 'an empty field disables Send');
    await page.fill('.chat-input', '   ');
    assert.ok(await send.isDisabled(), 'spaces disable Send');
    await page.press('.chat-input', 'Enter');

    await page.fill('.chat-input', 'first line');
    await page.press('.chat-input', 'Shift+Enter');
    await page.type('.chat-input', 'second line');
    assert.equal(await page.inputValue('.chat-input'), 'first line\nsecond line');

    const release = gemini.hold();
    await page.press('.chat-input', 'Enter');
    const thinking = page.locator('.chat-message.assistant .loading');
    await thinking.waitFor();
    assert.equal(await thinking.textContent(), ' Thinking...');
    assert.equal(await page.locator('.chat-message.assistant .loading .spinner').count(), 1);
    await page.fill('.chat-input', 'impatient');
    assert.ok(await send.isDisabled(), 'Send is disabled while a reply is awaited');
    await page.press('.chat-input', 'Enter');
    assert.equal(await page.inputValue('.chat-input'), 'impatient', 'Enter inserts no line break and sends nothing');
    release();
    await page.locator('.chat-message.assistant:has-text("Later answer")').waitFor();
    assert.equal(await thinking.count(), 0);
    assert.deepEqual(
      sent.map((body) => body.messages.at(-1).content),
      ['first line\nsecond line'],
    );
  });
});

test('a reply that arrives while another page is shown lands in the kept conversation', async () => {
  await withConversation(JOURNAL, async ({ page, sent, gemini, consoleLines }) => {
    const release = gemini.hold();
    const replyReceived = page.waitForEvent('requestfinished', (request) => request.url().endsWith('/api/messages'));
    await page.click('.chat-suggestion >> nth=1');
    const thinking = page.locator('.chat-message.assistant .loading');
    await thinking.waitFor();
    await page.click('.nav-item:has-text("Books")');
    await page.click('.nav-item:has-text("Conversation")');
    await thinking.waitFor();
    await page.click('.nav-item:has-text("Books")');
    release();
    // The late reply reaches the page while Books is shown.
    await replyReceived;
    await page.click('.nav-item:has-text("Conversation")');
    await page.locator('.chat-message').nth(1).waitFor();
    assert.deepEqual(await bubbles(page), [
      ['chat-message user', "What's my favorite director?"],
      ['chat-message assistant', 'Later answer'],
    ]);
    assert.equal(await thinking.count(), 0);
    assert.equal(sent.length, 1);
    assert.deepEqual(
      consoleLines.filter((line) => line.startsWith('page error')),
      [],
    );
  });
});

test('a refused or unanswered request says what went wrong and is left out of later requests', async () => {
  await withConversation(JOURNAL, async ({ page, sent }) => {
    await page.route('**/api/messages', (route) =>
      route.fulfill({
        status: 500,
        contentType: 'application/json',
        body: JSON.stringify({
          error: 'INVALID_ARGUMENT: API key not valid. Please pass a valid API key.',
          code: 'refused',
          provider: 'gemini',
          status: 400,
        }),
      }),
    );
    await page.click('.chat-suggestion >> nth=2');
    const failures = page.locator('.chat-message.failure');
    await failures.first().waitFor();
    assert.equal(
      await failures.first().textContent(),
      'Gemini refused the request (400: INVALID_ARGUMENT: API key not valid. Please pass a valid API key.). ' +
        'Check the key and model in Settings, under AI Provider, or try again later.',
    );

    await page.route('**/api/messages', (route) => route.abort('connectionrefused'));
    await page.fill('.chat-input', 'Hello?');
    await page.press('.chat-input', 'Enter');
    await failures.nth(1).waitFor();
    assert.match(
      await failures.nth(1).textContent(),
      /^Quillora's data server did not answer \(.+\)\. Restart Quillora if this keeps happening\.$/,
    );

    await page.unroute('**/api/messages');
    await page.fill('.chat-input', 'Third time');
    await page.press('.chat-input', 'Enter');
    await page.locator('.chat-message.assistant').waitFor();
    assert.deepEqual(sent.at(-1).messages, [{ role: 'user', content: 'Third time' }]);
    assert.deepEqual((await bubbles(page)).map(([className]) => className), [
      'chat-message user',
      'chat-message failure',
      'chat-message user',
      'chat-message failure',
      'chat-message user',
      'chat-message assistant',
    ]);
  });
});
