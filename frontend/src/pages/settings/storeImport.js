// Stores a planned import in the order that lets it be undone: a snapshot of the journal as it
// is, then the logs the entries will name, then each table the import changes, whole, in one
// request. The first refusal stops it, so nothing more is stored after a failure.
import { answeredJson, importLogs, importTable, takeSnapshot } from '../../lib/api.js';
import { countText } from '../../lib/countText.js';

// Why one step failed, and the snapshot taken before it, if any, which holds the journal as
// it was.
export class ImportStepError extends Error {
  constructor(step, reason, snapshot) {
    super(`${step} failed: ${reason}`);
    this.snapshot = snapshot;
  }
}

async function runStep(step, send, snapshot) {
  try {
    return await answeredJson(await send());
  } catch (error) {
    throw new ImportStepError(step, error.message, snapshot);
  }
}

const TABLES = [
  { part: 'books', noun: 'book' },
  { part: 'movies', noun: 'movie' },
];

// `plan`: planImport's answer; `onStep(text)` hears what is being done. Resolves to the name of
// the snapshot taken first.
export async function storeImport(plan, onStep) {
  onStep('Taking a snapshot of your journal...');
  const { name: snapshot } = await runStep('Taking a snapshot', takeSnapshot);
  if (plan.logs.length > 0) {
    onStep(`Writing ${countText(plan.logs.length, 'log')}...`);
    await runStep('Writing the logs', () => importLogs(plan.logs), snapshot);
  }
  for (const { part, noun } of TABLES) {
    const rows = plan[part];
    if (rows === null) continue;
    onStep(`Storing ${countText(rows.length, noun)}...`);
    await runStep(`Storing the ${part}`, () => importTable(part, rows), snapshot);
  }
  return snapshot;
}
