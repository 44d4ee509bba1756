// A value the page shares beyond any one component: read with `get`, replaced with `set`, and
// watched through `subscribe`, the pair React's useSyncExternalStore takes.
export function createSharedValue(initial) {
  let value = initial;
  const listeners = new Set();
  return {
    get: () => value,
    set(next) {
      if (next === value) return;
      value = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
