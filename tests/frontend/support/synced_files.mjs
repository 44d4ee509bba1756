// Files put into a data folder the way Syncthing puts another computer's files there: written
// under a temporary name beside the target, then renamed over it.
import { mkdirSync, renameSync, utimesSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';

// `modified`: the file time the other computer gave it (a Date), else now.
export function writeAsSynced(dataDir, name, content, { modified } = {}) {
  const target = join(dataDir, name);
  const temporary = join(dirname(target), `.syncthing.${basename(target)}.tmp`);
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(temporary, content);
  if (modified) utimesSync(temporary, modified, modified);
  renameSync(temporary, target);
}
