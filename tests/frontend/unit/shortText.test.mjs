// Shortening a text for a narrow place such as a toast.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { shortenedText } from '../../../frontend/src/lib/shortText.js';

const cases = [
  ['a text within the limit stays whole', 'Book added', 20, 'Book added'],
  ['a text of exactly the limit stays whole', 'a'.repeat(20), 20, 'a'.repeat(20)],
  ['a long text is cut at a space near the end', 'Import failed: the disk is full now', 30, 'Import failed: the disk is…'],
  ['a text without a near space is cut mid-word', `Failed: /home/${'x'.repeat(40)}`, 20, 'Failed: /home/xxxxx…'],
  ['blanks before the cut go', 'Failed:      /a/long/path/here', 14, 'Failed:…'],
  ['a character outside the basic plane is never split', `${'a'.repeat(8)}😀😀😀`, 10, `${'a'.repeat(8)}😀…`],
];
for (const [name, text, limit, expected] of cases) {
  test(name, () => {
    const shown = shortenedText(text, limit);
    assert.equal(shown, expected);
    assert.ok(Array.from(shown).length <= limit);
  });
}
