// Key presses as the shortcuts name them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keyName } from '../../../frontend/src/app/shortcutKeys.js';

test('a key press is named as aria-keyshortcuts names it, or not at all', () => {
  const cases = [
    [{ key: 'n' }, 'N'],
    [{ key: '/' }, '/'],
    [{ key: '?', shiftKey: true }, '?'],
    [{ key: '3', ctrlKey: true }, 'Control+3'],
    [{ key: '0', ctrlKey: true }, null],
    [{ key: 'n', ctrlKey: true }, null],
    [{ key: '3', ctrlKey: true, shiftKey: true }, null],
    [{ key: '3', altKey: true }, null],
    [{ key: 'n', metaKey: true }, null],
    [{ key: 'Enter' }, null],
  ];
  for (const [event, name] of cases) assert.equal(keyName(event), name, JSON.stringify(event));
});
