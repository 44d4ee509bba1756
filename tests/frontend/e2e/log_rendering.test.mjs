// A log drawn as markdown in the detail dialog: headings and lists show, while script, event
// handlers, script links and images from elsewhere neither run nor load, under the page's
// unchanged Content-Security-Policy; the plain-text view still shows the log as stored.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { plainLog } from '../support/entry_dialog.mjs';
import { withJournal } from '../support/journal.mjs';

const LOG = [
  '# Dune – Frank Herbert',
  '- Finished: 2024-03-01',
  '- Rating: 5/5',
  '',
  '## Notes',
  'Read *slowly*, with [a map](https://example.org/arrakis).',
  '<script>window.__ran=1</script>',
  '<img src=x onerror="window.__ran=2">',
  '[x](javascript:window.__ran=3)',
  '![the cover](http://example.invalid/cover.png)',
  '',
  '## Reaction',
  '> A desert of a book.',
].join('\n');

// Runs in the page before its scripts: keeps every refusal of the Content-Security-Policy.
function recordViolations() {
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (event) =>
    window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`),
  );
}

test('a log with script and foreign images is drawn harmlessly, and shown plain on request', async () => {
  const books = 'Dune,Frank Herbert,1965,5,2024-03-01,,b1,logs/books/dune.md\r\n';
  const requests = [];
  const beforeOpen = async ({ context }) => {
    await context.addInitScript(recordViolations);
    context.on('request', (request) => requests.push(request.url()));
  };
  await withJournal({ books, files: { 'logs/books/dune.md': LOG }, beforeOpen }, async ({ page, consoleLines }) => {
    await page.locator('.media-card', { hasText: 'Dune' }).click();
    const rendered = page.locator('.log-rendered');
    assert.equal(await rendered.locator('h1').textContent(), 'Dune – Frank Herbert');
    assert.deepEqual(await rendered.locator('h2').allTextContents(), ['Notes', 'Reaction']);
    assert.deepEqual(await rendered.locator('li').allTextContents(), ['Finished: 2024-03-01', 'Rating: 5/5']);
    assert.equal(await rendered.locator('em').textContent(), 'slowly');
    assert.equal(await rendered.locator('blockquote').textContent(), '\nA desert of a book.\n');
    assert.equal(await rendered.locator('script, img, iframe').count(), 0);

    const links = await rendered
      .locator('a')
      .evaluateAll((anchors) => anchors.map((a) => [a.textContent, a.getAttribute('href'), a.target, a.rel]));
    assert.deepEqual(links, [
      ['a map', 'https://example.org/arrakis', '_blank', 'noopener noreferrer'],
      ['the cover', 'http://example.invalid/cover.png', '_blank', 'noopener noreferrer'],
    ]);
    const text = await rendered.textContent();
    assert.match(text, /<script>window.__ran=1<\/script>/);
    assert.match(text, /<img src=x onerror="window.__ran=2">/);
    assert.match(text, /\[x\]\(javascript:window.__ran=3\)/);

    // Whatever might have run or loaded has had its chance by now.
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.__ran), undefined);
    assert.deepEqual(
      requests.filter((url) => !url.startsWith(new URL(page.url()).origin)),
      [],
      'nothing is asked of another host',
    );
    assert.deepEqual(await page.evaluate(() => window.__violations), []);
    assert.deepEqual(consoleLines.filter((line) => /Content Security Policy|page error/.test(line)), []);
    await keepScreenshot(page, 'log-rendered');

    assert.equal(await plainLog(page), LOG);
    assert.equal(await page.locator('.log-rendered').count(), 0);
    await keepScreenshot(page, 'log-plain');
    await page.click('.log-view-toggle button:has-text("Rendered")');
    await rendered.locator('h1').waitFor();
  });
});
