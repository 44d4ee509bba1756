// The shared components in the browser with the page's style sheet: toasts, dialogs, the
// confirmation dialog, ratings and the check box.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, beforeEach, describe, test } from 'node:test';
import { keepScreenshot, launchBrowser, openPage } from '../support/browser.mjs';
import { buildHarnessRoot } from '../support/harness_root.mjs';
import { startJournalServer } from '../support/journal_server.mjs';

const MOSS = 'rgb(122, 158, 126)';
const RUST = 'rgb(176, 122, 107)';
// The destructive button's deeper rust, under white text at 4.5:1.
const DEEP_RUST = 'rgb(154, 99, 84)';

let browser;
let server;
let webRoot;
let opened;
before(async () => {
  webRoot = await buildHarnessRoot();
  [browser, server] = await Promise.all([launchBrowser(), startJournalServer({ webRoot })]);
});
after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(webRoot, { recursive: true, force: true });
});
beforeEach(async () => {
  await opened?.context.close();
  opened = await openPage(browser);
});

async function openHarness({ fakeClock = false } = {}) {
  const { page } = opened;
  if (fakeClock) await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
  await page.goto(server.url);
  await page.locator('#add-success').waitFor();
  // Paused, the page's timers advance only through runFor.
  if (fakeClock) await page.clock.pauseAt(new Date('2026-01-01T00:01:00Z'));
  return page;
}

describe('Toast', () => {
  test('closes itself 4000 ms after it appears, with the icon and edge of its type', async () => {
    const page = await openHarness({ fakeClock: true });
    await page.click('#add-success');
    const toast = page.locator('.toast-container .toast');
    assert.equal(await toast.locator('.toast-icon').textContent(), '✓');
    assert.equal(await toast.locator('.toast-message').textContent(), 'Book added');
    assert.equal(await toast.evaluate((node) => getComputedStyle(node).borderLeftColor), MOSS);
    await keepScreenshot(page, 'toast-success');

    await page.clock.runFor(3990);
    assert.equal(await toast.count(), 1, 'still shown just before 4 s');
    await page.clock.runFor(20);
    assert.equal(await toast.count(), 0, 'gone after 4 s');

    await page.click('#add-error');
    assert.equal(await toast.locator('.toast-icon').textContent(), '✗');
    assert.equal(await toast.evaluate((node) => getComputedStyle(node).borderLeftColor), RUST);
  });

  test('a toast that disappears early never calls onClose; one that stays calls it once', async () => {
    const page = await openHarness({ fakeClock: true });
    await page.click('#lone-toggle');
    await page.clock.runFor(1000);
    await page.click('#lone-toggle');
    await page.clock.runFor(5000);
    assert.equal(await page.locator('#lone-closes').textContent(), '0');

    await page.click('#lone-toggle');
    await page.clock.runFor(12000);
    assert.equal(await page.locator('#lone-closes').textContent(), '1');
  });
});

describe('Modal', () => {
  test('closes on the overlay and on "×", never on a click inside', async () => {
    const page = await openHarness();
    const dialog = page.locator('.modal');
    await page.click('#open-footer');
    await dialog.waitFor();
    await keepScreenshot(page, 'modal');
    await page.click('.modal-body');
    await page.click('.modal-footer button');
    await page.click('.modal-title');
    assert.equal(await dialog.count(), 1);

    await page.mouse.click(10, 10);
    assert.equal(await dialog.count(), 0, 'the overlay closes it');

    await page.click('#open-footer');
    await page.click('.modal-close');
    assert.equal(await dialog.count(), 0, '"×" closes it');
  });

  test('has a footer strip only with footer, and large widens it to 680px', async () => {
    const page = await openHarness();
    await page.click('#open-footer');
    assert.equal(await page.locator('.modal-footer').count(), 1);
    assert.equal(await page.locator('.modal').evaluate((node) => node.offsetWidth), 540);
    await page.click('.modal-close');

    await page.click('#open-large');
    assert.equal(await page.locator('.modal-footer').count(), 0);
    assert.equal(await page.locator('.modal').evaluate((node) => node.offsetWidth), 680);
  });
});

test('ConfirmDialog resolves true for its confirm button, false for cancel and "×"; destructive is red', async () => {
  const page = await openHarness();
  const dialog = page.locator('.modal');
  const confirmButton = dialog.locator('.modal-footer button:has-text("Delete")');
  const background = () => confirmButton.evaluate((node) => getComputedStyle(node).backgroundColor);

  await page.click('#ask');
  assert.equal(await dialog.locator('.modal-title').textContent(), 'Delete this book?');
  assert.equal(await dialog.locator('.modal-body').textContent(), 'Its log goes too.');
  assert.equal(await confirmButton.getAttribute('class'), 'btn btn-primary');
  await confirmButton.click();
  await page.click('#ask');
  await dialog.locator('button:has-text("Cancel")').click();
  await page.click('#ask');
  await page.click('.modal-close');
  assert.equal(await dialog.count(), 0);

  await page.click('#ask-destructive');
  assert.equal(await confirmButton.getAttribute('class'), 'btn btn-danger');
  assert.equal(await background(), DEEP_RUST);
  await keepScreenshot(page, 'confirm-destructive');
  await confirmButton.click();
  assert.equal(await page.locator('#answers').textContent(), 'true false false true');
});

describe('Rating and Checkbox', () => {
  test('read-only ratings fill the stars below their value, half a star for a half, and have no pointer', async () => {
    const page = await openHarness();
    const filled = (id) => page.locator(`#${id} .star.filled`).count();
    assert.equal(await filled('rating-half'), 3, '3.5 fills three stars');
    assert.equal(await page.locator('#rating-half .star.half').count(), 1, 'and half of the fourth');
    assert.equal(await page.getByRole('img', { name: '3.5 of 5 stars' }).count(), 1);
    assert.equal(await filled('rating-none'), 0);
    assert.equal(await page.locator('#rating-ten .star').count(), 10);
    assert.equal(await filled('rating-ten'), 7);
    const cursor = await page.locator('#rating-half .star').first().evaluate((star) => getComputedStyle(star).cursor);
    assert.equal(cursor, 'auto');
  });

  test('an input rating previews the half under the pointer and takes a click: the left half gives the half', async () => {
    const page = await openHarness();
    const star = page.locator('#rating-input .star').nth(3);
    const box = await star.boundingBox();
    const left = { x: box.width * 0.25, y: box.height / 2 };
    const right = { x: box.width * 0.75, y: box.height / 2 };
    // The preview follows pointer events through a render: wait for it, then read the stars.
    const drawn = async (expected) => {
      const read = () => [...document.querySelectorAll('#rating-input .star')].map((each) => each.className).join();
      await page.waitForFunction((wanted) => read() === wanted, expected, { timeout: 5000 }).catch(() => {});
      return page.evaluate(read);
    };
    const stars = (filled, half) =>
      Array.from({ length: 5 }, (_, index) => {
        if (index < filled) return 'star filled';
        return index === filled && half ? 'star half' : 'star';
      }).join();
    assert.equal(await drawn(stars(2, false)), stars(2, false));
    await star.hover({ position: right });
    assert.equal(await drawn(stars(4, false)), stars(4, false));
    await star.hover({ position: left });
    assert.equal(await drawn(stars(3, true)), stars(3, true));
    await page.mouse.move(5, 5);
    assert.equal(await drawn(stars(2, false)), stars(2, false));
    await star.click({ position: left });
    assert.equal(await page.locator('#rating-value').textContent(), '3.5');
    await star.click({ position: right });
    assert.equal(await page.locator('#rating-value').textContent(), '4');
  });

  test('a click on the label or the box toggles the check box', async () => {
    const page = await openHarness();
    const box = page.locator('#checkbox .checkbox');
    await page.click('#checkbox .checkbox-label');
    assert.equal(await box.getAttribute('class'), 'checkbox checked');
    assert.equal(await box.textContent(), '✓');
    await box.click();
    assert.equal(await box.getAttribute('class'), 'checkbox');
  });
});
