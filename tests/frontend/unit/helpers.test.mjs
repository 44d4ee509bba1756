// The page's pure helpers: ids, dates, web storage and the rating rule.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { calendarDateText, importedDate, parseCalendarDate, todayLocalISO } from '../../../frontend/src/lib/dates.js';
import { generateId } from '../../../frontend/src/lib/ids.js';
import { load, save, STORAGE } from '../../../frontend/src/lib/storage.js';
import { ratingToNumber, withNumericRatings } from '../../../frontend/src/lib/ratings.js';
import { callInZone } from '../support/zone_process.mjs';

const DATES_MODULE = new URL('../../../frontend/src/lib/dates.js', import.meta.url).href;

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

// The zones of the date tests: far west and far east of UTC, and UTC itself.
const ZONES = ['America/Los_Angeles', 'UTC', 'Asia/Tokyo', 'Pacific/Kiritimati'];

describe('parseCalendarDate', () => {
  const cases = [
    ['2026-12-10', { year: 2026, month: 12, day: 10 }],
    ['2024-02-29', { year: 2024, month: 2, day: 29 }],
    ['0050-01-01', { year: 50, month: 1, day: 1 }],
    ['2026-02-29', null],
    ['2026-13-01', null],
    ['2026-00-10', null],
    ['2026-12-1', null],
    ['2026-12-10T00:00:00Z', null],
    ['2026/12/10', null],
    [' 2026-12-10', null],
    ['', null],
    [null, null],
    [undefined, null],
  ];
  for (const [text, expected] of cases) {
    test(`${JSON.stringify(text)} names ${JSON.stringify(expected)}`, () => {
      assert.deepEqual(parseCalendarDate(text), expected);
      if (expected) assert.equal(calendarDateText(expected), text, 'written back as read');
    });
  }
});

describe('formatDate', () => {
  // A stored date shows as the day it names in every zone; anything else as written.
  const cases = [
    ['2026-12-10', 'Dec 10, 2026'],
    ['2026-01-01', 'Jan 1, 2026'],
    ['2025-12-31', 'Dec 31, 2025'],
    ['2024-02-29', 'Feb 29, 2024'],
    ['2026-02-30', '2026-02-30'],
    ['2025-03-01T23:30:00Z', '2025-03-01T23:30:00Z'],
    ['someday', 'someday'],
    ['', ''],
    [null, ''],
  ];
  for (const timeZone of ZONES) {
    test(`shows the same text in ${timeZone}`, () => {
      const argLists = cases.map(([text]) => [text]);
      const shown = callInZone({ timeZone, module: DATES_MODULE, name: 'formatDate', argLists });
      assert.deepEqual(
        shown,
        cases.map(([, expected]) => expected),
      );
    });
  }
});

describe('todayLocalISO', () => {
  // now, and today's date in each zone of ZONES at that moment: around midnight on both sides
  // in each zone, and across month and year ends.
  const cases = [
    ['2026-12-17T04:00:00Z', ['2026-12-16', '2026-12-17', '2026-12-17', '2026-12-17']],
    ['2026-12-17T07:59:59Z', ['2026-12-16', '2026-12-17', '2026-12-17', '2026-12-17']],
    ['2026-12-17T08:00:00Z', ['2026-12-17', '2026-12-17', '2026-12-17', '2026-12-17']],
    ['2026-11-30T14:59:59Z', ['2026-11-30', '2026-11-30', '2026-11-30', '2026-12-01']],
    ['2026-11-30T15:00:00Z', ['2026-11-30', '2026-11-30', '2026-12-01', '2026-12-01']],
    ['2026-12-31T09:59:59Z', ['2026-12-31', '2026-12-31', '2026-12-31', '2026-12-31']],
    ['2026-12-31T10:00:00Z', ['2026-12-31', '2026-12-31', '2026-12-31', '2027-01-01']],
    ['2026-12-31T23:59:59.999Z', ['2026-12-31', '2026-12-31', '2027-01-01', '2027-01-01']],
    ['2027-01-01T00:00:00Z', ['2026-12-31', '2027-01-01', '2027-01-01', '2027-01-01']],
    ['2027-01-01T07:59:59Z', ['2026-12-31', '2027-01-01', '2027-01-01', '2027-01-01']],
  ];
  for (const [now, expected] of cases) {
    test(`at ${now} in ${ZONES.join(', ')}`, () => {
      assert.deepEqual(
        ZONES.map((zone) => todayLocalISO(Date.parse(now), zone)),
        expected,
      );
    });
  }

  // Without arguments it reads the machine's clock and zone: the local date, which differs from
  // the UTC one around midnight, a day ahead in Kiritimati (UTC+14), a day behind in Los Angeles.
  const machineCases = [
    ['Pacific/Kiritimati', '2025-12-15T12:00:00Z', '2025-12-16'],
    ['America/Los_Angeles', '2026-01-01T03:00:00Z', '2025-12-31'],
    ['Asia/Tokyo', '2026-12-16T23:00:00Z', '2026-12-17'],
    ['UTC', '2025-12-31T23:59:59.999Z', '2025-12-31'],
  ];
  for (const [timeZone, now, expected] of machineCases) {
    test(`on a machine in ${timeZone} at ${now} it is ${expected}, the local date`, () => {
      assert.deepEqual(callInZone({ timeZone, module: DATES_MODULE, name: 'todayLocalISO', now }), [expected]);
    });
  }
});

describe('importedDate', () => {
  // text, and the date it gives in each zone of ZONES.
  const cases = [
    ['2024-03-02 18:04:11 UTC', ['2024-03-02', '2024-03-02', '2024-03-03', '2024-03-03']],
    ['2023-12-31 23:59:59 UTC', ['2023-12-31', '2023-12-31', '2024-01-01', '2024-01-01']],
    ['2024-03-03 03:00:00 UTC', ['2024-03-02', '2024-03-03', '2024-03-03', '2024-03-03']],
    ['2023-01-15', ['2023-01-15', '2023-01-15', '2023-01-15', '2023-01-15']],
    ['2023-01-15 10:00:00 +0200', ['2023-01-15', '2023-01-15', '2023-01-15', '2023-01-15']],
    ['', ['', '', '', '']],
  ];
  for (const [text, expected] of cases) {
    test(`${JSON.stringify(text)} in ${ZONES.join(', ')}`, () => {
      assert.deepEqual(
        ZONES.map((zone) => importedDate(text, zone)),
        expected,
      );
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
