// The session's conversation: one request at a time, failures shown but not sent again, and
// replies that land whether or not a page listens.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createConversation } from '../../../frontend/src/pages/conversation/sessionConversation.js';

// An `ask` whose replies the test gives, one per request, recording the history each carried.
function heldReplies() {
  const asked = [];
  const waiting = [];
  const ask = (message, books, movies, history) => {
    asked.push({ message, history });
    return new Promise((resolve) => waiting.push(resolve));
  };
  const reply = async (text, failed = false) => {
    waiting.shift()({ text, failed });
    await new Promise((resolve) => setImmediate(resolve));
  };
  return { asked, ask, reply };
}

test('one request at a time; blank messages are not sent', async () => {
  const { asked, ask, reply } = heldReplies();
  const conversation = createConversation(ask);
  assert.equal(conversation.send('  ', [], []), false);
  assert.equal(conversation.send('Hi', [], []), true);
  assert.deepEqual(conversation.snapshot(), { msgs: [{ role: 'user', content: 'Hi' }], loading: true });
  assert.equal(conversation.send('Again', [], []), false, 'not while a reply is awaited');
  await reply('Hello!');
  assert.deepEqual(conversation.snapshot(), {
    msgs: [
      { role: 'user', content: 'Hi' },
      { role: 'assistant', content: 'Hello!' },
    ],
    loading: false,
  });
  assert.equal(asked.length, 1);
});

test('a failed turn is shown, and left out of the history later requests carry', async () => {
  const { asked, ask, reply } = heldReplies();
  const conversation = createConversation(ask);
  conversation.send('First', [], []);
  await reply('One.');
  conversation.send('Second', [], []);
  await reply('No Gemini API key is set.', true);
  conversation.send('Third', [], []);
  assert.deepEqual(
    conversation.snapshot().msgs.map(({ role }) => role),
    ['user', 'assistant', 'user', 'failure', 'user'],
  );
  assert.deepEqual(asked[2].history, [
    { role: 'user', content: 'First' },
    { role: 'assistant', content: 'One.' },
  ]);
});

test('a reply lands while no page listens, and listeners hear of each change until they leave', async () => {
  const { ask, reply } = heldReplies();
  const conversation = createConversation(ask);
  let heard = 0;
  const leave = conversation.subscribe(() => (heard += 1));
  conversation.send('Hi', [], []);
  leave();
  await reply('Late but kept.');
  assert.equal(heard, 1);
  assert.equal(conversation.snapshot().msgs.at(-1).content, 'Late but kept.');
});
