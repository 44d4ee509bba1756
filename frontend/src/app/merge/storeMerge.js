// Stores a merge in the order that keeps the copies until all of it is stored: each merged
// table whole, the chosen logs, and only then the copies moved aside. The first refusal stops
// it, so the copies stay where they are and the merge can be made again.
import { answeredJson, importLogs, importTable, settleConflicts } from '../../lib/api.js';

async function step(name, send) {
  try {
    return await answeredJson(await send());
  } catch (error) {
    throw new Error(`${name} failed: ${error.message}. The copies were left where they are.`);
  }
}

// `plan`: mergePlan's answer.
export async function storeMerge(plan) {
  for (const { part, rows } of plan.tables) await step(`Storing the ${part}`, () => importTable(part, rows));
  if (plan.logs.length > 0) await step('Writing the logs', () => importLogs(plan.logs));
  await step('Setting the copies aside', () => settleConflicts(plan.files));
}
