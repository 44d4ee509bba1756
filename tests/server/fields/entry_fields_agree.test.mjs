// The data server and the page keep one list each of what an entry holds; they must agree, or
// the page sends members the server refuses or reads columns the server never writes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { ENTRY_TABLES, LOG_MEMBERS, OPTIONAL_FIELDS } from '../../../frontend/src/lib/entryFields.js';
import { ENTRY_KINDS } from '../../../frontend/src/lib/entryKinds.js';

const printer = process.env.QUILLORA_PRINT_ENTRY_FIELDS;

test('the server and the page name the same tables, fields, rating scales, optional columns and log members', () => {
  assert.ok(printer, 'QUILLORA_PRINT_ENTRY_FIELDS names the program that prints the server list');
  const server = JSON.parse(execFileSync(printer, { encoding: 'utf8' }));
  const page = {
    tables: Object.fromEntries(
      Object.entries(ENTRY_TABLES).map(([part, table]) => [
        part,
        {
          file: table.file,
          entryMember: table.entryMember,
          fields: table.fields,
          ratings: { top: ENTRY_KINDS[table.type].scale, stepsPerPoint: 1 / ENTRY_KINDS[table.type].step },
        },
      ]),
    ),
    optional: OPTIONAL_FIELDS,
    log: LOG_MEMBERS,
  };
  assert.deepEqual(page, server);
});
