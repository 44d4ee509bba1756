// Driving the page by keyboard alone.

// Presses Tab until `target` (a locator) has the focus; at most `limit` times.
export async function tabTo(page, target, limit = 10) {
  for (let press = 0; press < limit; press += 1) {
    await page.keyboard.press('Tab');
    if (await target.evaluate((element) => element === document.activeElement)) return;
  }
  throw new Error(`${target} never had the focus after ${limit} presses of Tab`);
}

// Whether the element `locator` finds has the focus.
export const isFocused = (locator) => locator.evaluate((element) => element === document.activeElement);

// Resolves once the transitions of `target` (a locator's element, or a page's document) have
// run, as a focused control changes its colours over a fraction of a second; endless animations
// are not waited for, and a cancelled one counts as done.
export const transitionsDone = (target) =>
  target.evaluate((element) =>
    Promise.all(
      (element ?? document)
        .getAnimations()
        .filter((animation) => animation.effect.getComputedTiming().endTime !== Infinity)
        .map((animation) => animation.finished.catch(() => {})),
    ),
  );

// The outline the element draws once its transitions have run: its style and colour, e.g.
// "solid rgb(158, 107, 122)".
export async function outlineOf(locator) {
  await transitionsDone(locator);
  return locator.evaluate((element) => {
    const style = getComputedStyle(element);
    return `${style.outlineStyle} ${style.outlineColor}`;
  });
}
