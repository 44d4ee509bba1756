import { useEffect, useState } from 'react';
import { NAV_ITEMS, navItem } from './navigation.js';

// The pages evaluated so far, by id, and those under way: a page asked for twice is evaluated
// once.
const loadedPages = new Map();
const loads = new Map();

function loadPage(item) {
  if (!loads.has(item.id)) {
    loads.set(
      item.id,
      item.load().then((Page) => {
        loadedPages.set(item.id, Page);
        return Page;
      }),
    );
  }
  return loads.get(item.id);
}

// Makes every page ready that is not evaluated with the script, so that a switch shows it at once.
export function preloadPages() {
  for (const item of NAV_ITEMS.filter((candidate) => candidate.load)) loadPage(item);
}

// The component of page `id`: at once for a page evaluated with the script or ready already,
// otherwise null until it is ready (a few milliseconds: it is in the script).
export function usePage(id) {
  const item = navItem(id);
  const Page = item.Page ?? loadedPages.get(id) ?? null;
  const [, setLoaded] = useState(null);
  useEffect(() => {
    if (Page) return undefined;
    let current = true;
    loadPage(item).then((loaded) => current && setLoaded(() => loaded));
    return () => {
      current = false;
    };
  }, [item, Page]);
  return Page;
}
