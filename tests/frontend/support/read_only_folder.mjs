// Makes a folder refuse new files, as a read-only drive or a folder of another user does. Root
// writes through permissions, so as root the folder is made immutable instead.
import { execFileSync } from 'node:child_process';
import { chmodSync } from 'node:fs';

// Returns the function that makes the folder writable again (before it can be removed).
export function makeReadOnly(folder) {
  if (process.getuid() === 0) {
    execFileSync('chattr', ['+i', folder]);
    return () => execFileSync('chattr', ['-i', folder]);
  }
  chmodSync(folder, 0o555);
  return () => chmodSync(folder, 0o755);
}
