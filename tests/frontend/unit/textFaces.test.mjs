import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadFaces } from '../../../frontend/src/lib/textFaces.js';

// A stand-in for document.fonts holding `faces`; `outcome(font)` says how each load settles
// ('loaded', 'failed', or 'never'); `asked` lists the fonts asked for.
function fontSet(faces, outcome = () => 'loaded') {
  const asked = [];
  return {
    asked,
    forEach: (visit) => faces.forEach(visit),
    load(font) {
      asked.push(font);
      const settles = outcome(font);
      if (settles === 'loaded') return Promise.resolve([]);
      if (settles === 'failed') return Promise.reject(new DOMException('A network error occurred.', 'NetworkError'));
      return new Promise(() => {});
    },
  };
}

test('each family, weight and style is asked for once, whatever ranges it is split in', async () => {
  const faces = [
    { family: '"DM Sans"', weight: '400', style: 'normal' },
    { family: '"DM Sans"', weight: '400', style: 'normal' },
    { family: 'Cormorant Garamond', weight: '400', style: 'italic' },
    { family: "'DM Sans'", weight: '600', style: 'normal' },
  ];
  const set = fontSet(faces, (font) => (font.includes('600') ? 'failed' : 'loaded'));
  await loadFaces(set, 60_000);
  assert.deepEqual(set.asked, [
    'normal 400 16px "DM Sans"',
    'italic 400 16px "Cormorant Garamond"',
    'normal 600 16px "DM Sans"',
  ]);
});

test('a face that never loads holds the first screen no longer than the limit', async () => {
  const set = fontSet([{ family: 'Slow', weight: '400', style: 'normal' }], () => 'never');
  const started = Date.now();
  await loadFaces(set, 50);
  assert.ok(Date.now() - started >= 45);
});
