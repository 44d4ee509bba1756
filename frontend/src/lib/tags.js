// An entry's tags. The table keeps them in one cell as a JSON array of strings
// (["sci-fi","to reread"]); an entry without tags keeps the cell empty. JSON, rather than a
// separator of our own, because a tag may hold any character (a comma, a semicolon, a quote,
// any script) and every program that reads the table can decode it without an escaping rule
// to learn; the CSV quoting around it is the table's usual one.

// A tag as stored: one line, without spaces at either end.
export function cleanTag(text) {
  return String(text ?? '')
    .replace(/\s+/gu, ' ')
    .trim();
}

// The tags without empty ones and without repeats (compared regardless of case), first kept.
export function distinctTags(tags) {
  const seen = new Set();
  const out = [];
  for (const tag of tags.map(cleanTag)) {
    const key = tag.toLocaleLowerCase();
    if (tag !== '' && !seen.has(key)) {
      seen.add(key);
      out.push(tag);
    }
  }
  return out;
}

// The cell for a list of tags: '' for none, so a table that never had tags gains no column.
export function encodeTags(tags) {
  const list = distinctTags(tags);
  return list.length === 0 ? '' : JSON.stringify(list);
}

// The tags a cell holds. A cell typed by hand that is no JSON list of strings is one tag, so
// nothing in it is lost.
export function decodeTags(cell) {
  const text = String(cell ?? '').trim();
  if (text === '') return [];
  if (text.startsWith('[')) {
    try {
      const list = JSON.parse(text);
      if (Array.isArray(list) && list.every((tag) => typeof tag === 'string')) return distinctTags(list);
    } catch {
      // Not JSON: read as one tag below.
    }
  }
  return distinctTags([text]);
}

export const tagsOf = (entry) => decodeTags(entry?.tags);

// The tags of `entries` with how many entries carry each, the most used first, then by name.
export function tagCounts(entries) {
  const counts = new Map();
  for (const entry of entries) {
    for (const tag of tagsOf(entry)) {
      const key = tag.toLocaleLowerCase();
      const known = counts.get(key);
      counts.set(key, { tag: known?.tag ?? tag, count: (known?.count ?? 0) + 1 });
    }
  }
  return [...counts.values()].sort((a, b) => b.count - a.count || a.tag.localeCompare(b.tag));
}

// Whether the entry carries `tag` (regardless of case).
export function hasTag(entry, tag) {
  const wanted = tag.toLocaleLowerCase();
  return tagsOf(entry).some((own) => own.toLocaleLowerCase() === wanted);
}

// Tags from a service's list in one cell: Goodreads, StoryGraph and Letterboxd all write them
// separated by commas ("fantasy, to-reread").
export function splitTagList(cell) {
  return distinctTags(String(cell ?? '').split(','));
}

// A list in the services' form. Their lists have no way to quote a comma, so a comma inside a
// tag becomes a space there; `form` turns each tag into the service's own spelling first.
export function joinTagList(tags, form = (tag) => tag) {
  return distinctTags(tags.map((tag) => form(tag.replaceAll(',', ' ')))).join(', ');
}
