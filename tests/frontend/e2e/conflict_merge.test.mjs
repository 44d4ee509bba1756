// Conflict copies that Syncthing leaves in the data folder, merged on the open page: the banner
// appears on every page, the dialog is driven by keyboard alone, a refused step sets no copy
// aside, and the merge stores every entry of both sides, the chosen versions and the chosen log,
// then sets the copies aside in "sync-conflicts". A copy the server can't read stays out of it, and
// copies too large to compare together are refused with the reason.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { expectNoSeriousViolations } from '../support/axe.mjs';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { BOOK_HEADER, MOVIE_HEADER } from '../support/journal_server.mjs';
import { tabTo, waitForFocus } from '../support/keyboard.mjs';
import { tableRows } from '../support/service_import.mjs';
import { toastShown } from '../support/settings_page.mjs';
import { writeAsSynced } from '../support/synced_files.mjs';

const STAMP = 'sync-conflict-20261217-101500-ABCDEFG';
const BOOKS_COPY = `books.${STAMP}.csv`;
const LOG_COPY = `logs/books/dune.${STAMP}.md`;
const MOVIES_COPY = `movies.${STAMP}.csv`;

const duneLog = (notes, reaction) =>
  `# Dune – Frank Herbert\n- Finished: 2024-01-02\n- Rating: 5/5\n\n## Notes\n${notes}\n\n## Reaction\n${reaction}`;
const DUNE = (rating) => `Dune,Frank Herbert,1965,${rating},2024-01-02,,1,logs/books/dune.md\r\n`;
const EMMA = 'Emma,Jane Austen,1815,4,2024-03-01,,2,\r\n';
const FICCIONES = 'Ficciones,Jorge Luis Borges,1944,5,2024-04-01,,3,\r\n';

// This computer rated Dune 5 and wrote "Sand."; the other rated it 3 (later), dropped Emma,
// added Ficciones and wrote "Spice." in Dune's log (earlier).
const JOURNAL = {
  books: DUNE(5) + EMMA,
  movies: 'Heat,Michael Mann,1995,8,2024-02-03,,1,\r\n',
  files: { 'logs/books/dune.md': duneLog('Sand.', 'Vast.') },
};

function writeConflictCopies(dataDir) {
  const minutes = (count) => new Date(Date.now() + count * 60000);
  writeAsSynced(dataDir, BOOKS_COPY, BOOK_HEADER + DUNE(3) + FICCIONES, { modified: minutes(10) });
  writeAsSynced(dataDir, LOG_COPY, duneLog('Spice.', 'Other.'), { modified: minutes(-60) });
  const notText = Buffer.from([0xff, 0xfe, 0x0a]);
  writeAsSynced(dataDir, MOVIES_COPY, Buffer.concat([Buffer.from(MOVIE_HEADER), notText]));
}

const mergeDialog = (page) => page.getByRole('dialog', { name: 'Merge the changes from another computer' });

test('copies bring the banner; the dialog merges them by keyboard; a refused step sets none aside', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    writeConflictCopies(server.dataDir);
    const banner = page.locator('.merge-banner');
    await banner.locator('text=A merge is waiting').waitFor();
    assert.equal(
      await banner.locator('.merge-banner-text > span').textContent(),
      "3 changes from another computer clash with this computer's.",
    );
    await page.click('.nav-item:has-text("Statistics")');
    await banner.waitFor();

    const review = page.getByRole('button', { name: 'Review and merge' });
    await tabTo(page, review, 30);
    await page.keyboard.press('Enter');
    const dialog = mergeDialog(page);
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await waitForFocus(review);

    await page.keyboard.press('Enter');
    const newer = dialog.getByRole('radio', { name: /^The other computer's \(newer\)/ });
    await waitForFocus(newer);
    assert.ok(await newer.isChecked(), 'the newer version of Dune is chosen');
    const differing = await dialog.locator('.merge-field-differs .merge-field-name').allTextContents();
    assert.deepEqual(differing, ['my rating', 'my rating']);
    await page.keyboard.press('ArrowLeft');
    assert.ok(await dialog.getByRole('radio', { name: /^This computer's/ }).first().isChecked());
    await tabTo(page, dialog.getByRole('radio', { name: "Keep this computer's" }), 5);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.ok(await dialog.getByRole('radio', { name: 'Combine' }).isChecked());
    const unreadable = await dialog.locator('.merge-unreadable').textContent();
    assert.ok(unreadable.startsWith(`${MOVIES_COPY}: `) && unreadable.length > MOVIES_COPY.length + 2, unreadable);
    await keepScreenshot(page, 'conflict-merge-dialog');
    await expectNoSeriousViolations(page);

    await page.route('**/api/logs', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 500, json: { error: 'the disk is full' } })
        : route.continue(),
    );
    const merge = dialog.getByRole('button', { name: 'Merge', exact: true });
    await tabTo(page, merge, 10);
    await page.keyboard.press('Enter');
    const failure = 'Writing the logs failed: the disk is full. The copies were left where they are.';
    await dialog.getByRole('alert').filter({ hasText: failure }).waitFor();
    for (const copy of [BOOKS_COPY, LOG_COPY]) assert.ok(existsSync(join(server.dataDir, copy)), `${copy} stays`);

    await page.unroute('**/api/logs');
    await merge.focus();
    await page.keyboard.press('Enter');
    await toastShown(
      page,
      'Merged the books and 1 log from another computer. The copies were kept in the "sync-conflicts" folder.',
    );
    await dialog.waitFor({ state: 'detached' });

    const rows = tableRows(server, 'books.csv').map(({ title, my_rating: rating, id }) => [title, rating, id]);
    assert.deepEqual(rows, [['Dune', '5', '1'], ['Emma', '4', '2'], ['Ficciones', '5', '3']]);
    assert.equal(server.readData('logs/books/dune.md'), duneLog('Sand.\n\nSpice.', 'Vast.'));
    assert.equal(server.readData(join('sync-conflicts', BOOKS_COPY)), BOOK_HEADER + DUNE(3) + FICCIONES);
    assert.equal(server.readData(join('sync-conflicts', LOG_COPY)), duneLog('Spice.', 'Other.'));
    for (const copy of [BOOKS_COPY, LOG_COPY]) {
      assert.equal(existsSync(join(server.dataDir, copy)), false, `${copy} moved`);
    }
    assert.ok(existsSync(join(server.dataDir, MOVIES_COPY)), 'the copy that could not be read stays');
    assert.equal(
      await banner.locator('.merge-banner-text > span').textContent(),
      "1 change from another computer clashes with this computer's.",
    );
    await page.click('.nav-item:has-text("Books")');
    await page.locator('.card-title:text-is("Ficciones")').waitFor();
    await keepScreenshot(page, 'conflict-merge-done');
  });
});

test('copies too large to compare at once are named in the dialog and nothing can be merged', async () => {
  await withJournal(JOURNAL, async ({ server, page }) => {
    writeAsSynced(server.dataDir, BOOKS_COPY, Buffer.alloc(65 * 1024 * 1024, 'x'));
    await page.getByRole('button', { name: 'Review and merge' }).click();
    const dialog = mergeDialog(page);
    await dialog
      .getByRole('alert')
      .filter({
        hasText:
          'The copies could not be read: The conflict copies hold 65 MiB together, more than the 64 MiB that can be compared at once.',
      })
      .waitFor();
    assert.ok(await dialog.getByRole('button', { name: 'Merge', exact: true }).isDisabled());
    assert.ok(existsSync(join(server.dataDir, BOOKS_COPY)), 'the copy stays');
  });
});
