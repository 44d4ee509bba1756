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

// The outline the element draws once its transitions have run: its style and colour, e.g.
// "solid rgb(158, 107, 122)".
export const outlineOf = (locator) =>
  locator.evaluate(async (element) => {
    await Promise.all(element.getAnimations().map((animation) => animation.finished));
    const style = getComputedStyle(element);
    return `${style.outlineStyle} ${style.outlineColor}`;
  });
