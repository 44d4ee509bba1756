// Work run in order per key: what the writes of one log rely on to read what the last one left.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createKeyedOrder } from '../../../frontend/src/lib/keyedOrder.js';

// A piece of work that records its start and ends (or fails) when `finish` is called.
function heldWork(name, events) {
  let finish;
  const ended = new Promise((resolve, reject) => (finish = { resolve, reject }));
  const work = () => {
    events.push(`start ${name}`);
    return ended;
  };
  return { work, finish };
}

test('work of one key waits for the one before it, failed or not; other keys do not wait', async () => {
  const inOrder = createKeyedOrder();
  const events = [];
  const first = heldWork('a1', events);
  const second = heldWork('a2', events);
  const third = heldWork('a3', events);
  const other = heldWork('b1', events);
  const results = [
    inOrder('a', first.work),
    inOrder('a', second.work),
    inOrder('a', third.work),
    inOrder('b', other.work),
  ];
  await Promise.resolve();
  await Promise.resolve();
  assert.deepEqual(events, ['start a1', 'start b1']);

  first.finish.reject(new Error('refused'));
  await assert.rejects(results[0], /refused/, 'the caller still hears of its failure');
  await new Promise(setImmediate);
  assert.deepEqual(events, ['start a1', 'start b1', 'start a2']);

  second.finish.resolve('two');
  third.finish.resolve('three');
  other.finish.resolve('other');
  assert.deepEqual(await Promise.all(results.slice(1)), ['two', 'three', 'other']);
  assert.deepEqual(events, ['start a1', 'start b1', 'start a2', 'start a3']);
});
