// The page's pure helpers: ids, dates, web storage and the rating rule.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { afterEach, describe, test } from 'node:test';
import { generateId } from '../../../frontend/src/lib/ids.js';
import { load, save, STORAGE } from '../../../frontend/src/lib/storage.js';
import { ratingToNumber, withNumericRatings } from '../../../frontend/src/lib/ratings.js';

const DATES_MODULE = new URL('../../../frontend/src/lib/dates.js', import.meta.url).href;

// The date helpers read the process's time zone and clock, so each case runs in a process of
// its own with TZ set and, when `now` is given, the clock stopped at that instant.
function callDatesHelper(timeZone, name, args, now) {
  const stopClock = now ? `mock.timers.enable({ apis: ['Date'], now: Date.parse(${JSON.stringify(now)}) });` : '';
  const script = `import { mock } from 'node:test';
import * as dates from ${JSON.stringify(DATES_MODULE)};
${stopClock}
process.stdout.write(JSON.stringify(dates[${JSON.stringify(name)}](...${JSON.stringify(args)})));`;
  const output = execFileSync(
    process.execPath,
    ['--disable-warning=ExperimentalWarning', '--input-type=module', '-e', script],
    { env: { ...process.env, TZ: timeZone } },
  );
  return JSON.parse(output);
}

describe('generateId', () => {
  test('is the clock in milliseconds followed by up to nine base-36 digits', () => {
    const before = Date.now();
    const id = generateId();
    const after = Date.now();
    const match = /^(\d{13})([0-9a-z]{0,9})$/.exec(id);
    assert.ok(match, id);
    const clock = Number(match[1]);
    assert.ok(clock >= before && clock <= after);
  });

  test('differs between calls in the same millisecond', () => {
    const ids = new Set(Array.from({ length: 200 }, generateId));
    assert.equal(ids.size, 200);
  });
});

describe('formatDate', () => {
  const cases = [
    ['UTC', '2025-12-15', 'Dec 15, 2025'],
    ['Asia/Tokyo', '2025-12-15', 'Dec 15, 2025'],
    ['America/Los_Angeles', '2025-12-15', 'Dec 14, 2025'],
    ['America/Los_Angeles', '2025-01-01', 'Dec 31, 2024'],
    ['Europe/Berlin', '2025-03-01T23:30:00Z', 'Mar 2, 2025'],
    ['UTC', '', ''],
    ['UTC', null, ''],
  ];
  for (const [zone, text, expected] of cases) {
    test(`${JSON.stringify(text)} in ${zone} is ${JSON.stringify(expected)}`, () => {
      assert.equal(callDatesHelper(zone, 'formatDate', [text]), expected);
    });
  }
});

describe('getTodayISO', () => {
  // Around midnight the local date differs from the UTC one: a day ahead in Kiritimati (UTC+14),
  // a day behind in Los Angeles.
  const cases = [
    ['Pacific/Kiritimati', '2025-12-15T12:00:00Z', '2025-12-15'],
    ['America/Los_Angeles', '2026-01-01T03:00:00Z', '2026-01-01'],
    ['UTC', '2025-12-31T23:59:59.999Z', '2025-12-31'],
  ];
  for (const [zone, now, expected] of cases) {
    test(`at ${now} in ${zone} is ${expected}, the date of the UTC clock`, () => {
      assert.equal(callDatesHelper(zone, 'getTodayISO', [], now), expected);
    });
  }
});

describe('load and save', () => {
  const original = globalThis.localStorage;
  afterEach(() => {
    globalThis.localStorage = original;
  });

  function memoryStorage(entries = {}) {
    const values = new Map(Object.entries(entries));
    return {
      getItem: (key) => (values.has(key) ? values.get(key) : null),
      setItem: (key, value) => values.set(key, String(value)),
      values,
    };
  }

  test('falls back when nothing, an empty text or bad JSON is stored', () => {
    globalThis.localStorage = memoryStorage({ empty: '', broken: '{"a":' });
    assert.deepEqual(load('missing', { none: true }), { none: true });
    assert.deepEqual(load('empty', {}), {});
    assert.deepEqual(load('broken', 7), 7);
    assert.deepEqual(load('missing'), []);
  });

  test('falls back when web storage is missing or throws', () => {
    globalThis.localStorage = undefined;
    assert.deepEqual(load(STORAGE.logs, {}), {});
    globalThis.localStorage = {
      getItem() {
        throw new Error('denied');
      },
      setItem() {
        throw new Error('quota');
      },
    };
    assert.deepEqual(load(STORAGE.logs, {}), {});
    assert.doesNotThrow(() => save(STORAGE.logs, { a: 'b' }));
  });

  test('reads back what save stored, as JSON text under the key', () => {
    const storage = memoryStorage();
    globalThis.localStorage = storage;
    save(STORAGE.logs, { book_1: '# Title' });
    assert.equal(storage.values.get('quillora_logs'), '{"book_1":"# Title"}');
    assert.deepEqual(load(STORAGE.logs, {}), { book_1: '# Title' });
  });
});

describe('ratingToNumber', () => {
  const cases = [
    ['4.5', 4.5],
    ['5', 5],
    ['10', 10],
    ['3 stars', 3],
    ['', 0],
    ['n/a', 0],
    ['Infinity', 0],
    [undefined, 0],
    [null, 0],
    [4, 4],
  ];
  for (const [text, expected] of cases) {
    test(`${JSON.stringify(text)} gives ${expected}`, () => {
      assert.equal(ratingToNumber(text), expected);
    });
  }

  test('withNumericRatings changes only my_rating', () => {
    const rows = [{ id: '1', title: 'A', year: '1880', my_rating: '4.5' }];
    assert.deepEqual(withNumericRatings(rows), [{ id: '1', title: 'A', year: '1880', my_rating: 4.5 }]);
  });
});
