// Runs one exported function of a page module in a Node process of its own, with TZ set to a
// time zone and, when `now` is given, the clock stopped at that instant: the way to test code
// that reads the machine's zone or clock. The function is called once per list of arguments;
// arguments and answers travel as JSON.
import { execFileSync } from 'node:child_process';

export function callInZone({ timeZone, module, name, argLists = [[]], now }) {
  const stopClock = now ? `mock.timers.enable({ apis: ['Date'], now: Date.parse(${JSON.stringify(now)}) });` : '';
  const script = `import { mock } from 'node:test';
import * as helpers from ${JSON.stringify(module)};
${stopClock}
const answers = ${JSON.stringify(argLists)}.map((args) => helpers[${JSON.stringify(name)}](...args));
process.stdout.write(JSON.stringify(answers));`;
  const output = execFileSync(
    process.execPath,
    ['--disable-warning=ExperimentalWarning', '--input-type=module', '-e', script],
    { env: { ...process.env, TZ: timeZone } },
  );
  return JSON.parse(output);
}
