// The ids of new entries.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { firstFreeId } from '../../../frontend/src/lib/entryIds.js';

test('the first free id follows the largest leading number of the ids', () => {
  const cases = [
    [[], '1'],
    [[{ id: 'abc' }], '1'],
    [[{ id: '2' }, { id: '10' }, { id: '9' }], '11'],
    [[{ id: '1734567890123k3j9x0qz' }, { id: '6' }], '1734567890124'],
    [[{ id: '17345678901234567890zz' }], '17345678901234567891'],
    [[{ id: null }, { id: ' 5' }, { id: '-7' }], '1'],
  ];
  for (const [entries, expected] of cases) assert.equal(String(firstFreeId(entries)), expected, JSON.stringify(entries));
});
