// Snapshot names as the user reads them. The data server names a snapshot by the local time it
// was taken, "2026-12-16T10-31-00", with "-2", "-3" for further ones within the same second.
import { formatDate } from './dates.js';

const SNAPSHOT_NAME = /^(\d{4}-\d{2}-\d{2})T(\d{2})-(\d{2})-(\d{2})(?:-(\d+))?$/;

// "Dec 16, 2026, 10:31:00", "Dec 16, 2026, 10:31:00 (2)"; a name of another form as it is.
export function snapshotTime(name) {
  const match = SNAPSHOT_NAME.exec(name);
  if (!match) return name;
  const [, day, hours, minutes, seconds, number] = match;
  const time = `${formatDate(day)}, ${hours}:${minutes}:${seconds}`;
  return number ? `${time} (${number})` : time;
}
