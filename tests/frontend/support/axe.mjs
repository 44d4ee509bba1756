// An accessibility audit of what a page shows, with axe-core loaded into the page from
// node_modules (no network): violations of serious or critical impact fail the test.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const AXE_SCRIPT = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
// Evaluated rather than added as a script tag: the page's Content-Security-Policy refuses
// inline scripts, and the audit must see the page under its real policy.
const AXE_SOURCE = readFileSync(AXE_SCRIPT, 'utf8');
const FAILING_IMPACTS = new Set(['serious', 'critical']);

// Audits `selector` (the whole document by default) and fails naming each rule, its impact and
// the elements that break it.
export async function expectNoSeriousViolations(page, selector = 'body') {
  await page.evaluate(AXE_SOURCE);
  const violations = await page.evaluate(async (context) => (await window.axe.run(context)).violations, selector);
  const failing = violations
    .filter((violation) => FAILING_IMPACTS.has(violation.impact))
    .map(({ id, impact, help, nodes }) => {
      const where = nodes.map((node) => node.target.join(' ')).join(', ');
      return `${id} (${impact}): ${help} at ${where}`;
    });
  assert.deepEqual(failing, [], `axe-core found:\n${failing.join('\n')}`);
}
