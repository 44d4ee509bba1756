// Runs work one after another per key: work for a key starts once the work for that key handed
// in before it has ended, failed or not; work for other keys does not wait.
export function createKeyedOrder() {
  const underway = new Map();
  return function inOrder(key, work) {
    const done = (underway.get(key) ?? Promise.resolve()).then(work);
    const settled = done.catch(() => {});
    underway.set(key, settled);
    settled.then(() => {
      if (underway.get(key) === settled) underway.delete(key);
    });
    return done;
  };
}
