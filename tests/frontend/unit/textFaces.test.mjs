import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadTextFaces } from '../../../frontend/src/lib/textFaces.js';

// A stand-in for document.fonts: each face settles as `outcome` says ('loaded', 'failed', or
// 'never') and notes that it was asked to load.
function fontSet(outcomes) {
  const asked = [];
  const faces = outcomes.map((outcome, index) => ({
    load() {
      asked.push(index);
      if (outcome === 'loaded') return Promise.resolve(this);
      if (outcome === 'failed') return Promise.reject(new DOMException('A network error occurred.', 'NetworkError'));
      return new Promise(() => {});
    },
  }));
  return { asked, set: { forEach: (visit) => faces.forEach(visit) } };
}

test('every face is asked to load; a failed one never rejects the wait', async () => {
  const { asked, set } = fontSet(['loaded', 'failed', 'loaded']);
  await loadTextFaces(set, 60_000);
  assert.deepEqual(asked, [0, 1, 2]);
});

test('a face that never loads holds the first screen no longer than the limit', async () => {
  const { set } = fontSet(['loaded', 'never']);
  const started = Date.now();
  await loadTextFaces(set, 50);
  assert.ok(Date.now() - started >= 45);
});
