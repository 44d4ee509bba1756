// Settles as `promise` does, or fulfils after `ms` if it has not settled by then; the timer is
// cleared either way, so nothing is left waiting.
export function waitAtMost(promise, ms) {
  let timer;
  const limit = new Promise((resolve) => {
    timer = setTimeout(resolve, ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}
