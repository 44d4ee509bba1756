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

// Waits until the element `locator` finds has the focus: a dialog takes the focus, and gives it
// back once closed, a moment after it appears or goes. Fails naming the focused element instead.
export async function waitForFocus(locator, timeout = 5000) {
  const landed = await locator.evaluate(
    (element, limit) =>
      new Promise((resolve) => {
        const giveUp = Date.now() + limit;
        const check = () => {
          if (element === document.activeElement) resolve(null);
          else if (Date.now() > giveUp) {
            const focused = document.activeElement;
            resolve(`${focused?.tagName.toLowerCase()}.${focused?.className} "${focused?.textContent ?? ''}"`);
          } else requestAnimationFrame(check);
        };
        check();
      }),
    timeout,
  );
  if (landed !== null) throw new Error(`${locator} never had the focus; ${landed} had it`);
}

// Resolves once the transitions and entrances of `target` (a locator's element, or a page's
// document) have run, as a focused control changes its colours over a fraction of a second;
// the ambient motions that repeat (the logo's float, the status dot's pulse) are not waited
// for, and a cancelled animation counts as done.
export const transitionsDone = (target) =>
  target.evaluate((element) =>
    Promise.all(
      (element ?? document)
        .getAnimations()
        .filter((animation) => animation.effect.getTiming().iterations === 1)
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
