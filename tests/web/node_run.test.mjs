// The web build's program under node against the native program: the same seeded key scripts
// give byte-identical state dumps, key records, farewells and errors.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {goldenDir, runNative, runNode, tempDir} from './support.mjs';

// The golden replays, with their --max-days from the table beside them.
const goldens = readFileSync(path.join(goldenDir, 'replays.txt'), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t'))
  .map(([golden, days, what]) => ({name: what, golden, ...(days !== '-' ? {maxDays: Number(days)} : {})}));
assert.ok(goldens.length > 0, 'replays.txt lists the golden replays');

const cases = [
  ...goldens,
  {name: 'keys run out on the title screen', script: 'seed 9\n'},
  {name: 'no day at all', script: 'seed 3\n0 space\n0 space\n', maxDays: 0},
  {name: 'the seed of the command line wins', script: 'seed 3\n0 space\n0 space\n', maxDays: 2,
   args: ['--seed', '65535']},
  {name: 'a malformed key script', script: 'seed 1\n0 space\n5 nosuchkey\n', fails: 2},
  {name: 'a seed out of range', script: '', args: ['--seed', '65536'], fails: 2},
  // The web build has no --screenshot, but knows its name as every build does.
  {name: 'an option named where a value should be', script: '', args: ['--scale', '--screenshot'], fails: 2},
];

for (const c of cases) {
  test(c.name, async () => {
    const dir = tempDir('node');
    let script = c.golden && path.join(goldenDir, `${c.golden}.keys`);
    if (!c.golden) {
      script = path.join(dir, 'script.keys');
      writeFileSync(script, c.script);
    }
    const args = (where) => [
      '--headless', '--keys', script, '--dump-state', path.join(where, 'dump.json'),
      '--record', path.join(where, 'record.keys'),
      ...(c.maxDays !== undefined ? ['--max-days', String(c.maxDays)] : []), ...(c.args || []),
    ];
    const nativeDir = tempDir('native'), nodeDir = tempDir('wasm');
    const [native, wasm] = await Promise.all([runNative(args(nativeDir)), runNode(args(nodeDir))]);
    assert.equal(wasm.status, native.status, wasm.err);
    assert.equal(native.status, c.fails || 0, native.err);
    assert.equal(wasm.err, native.err);
    assert.equal(wasm.out, native.out);
    if (c.fails) return;
    const dump = (where) => readFileSync(path.join(where, 'dump.json'), 'utf8');
    const record = (where) => readFileSync(path.join(where, 'record.keys'), 'utf8');
    assert.equal(dump(nodeDir), dump(nativeDir));
    assert.equal(record(nodeDir), record(nativeDir));
    if (c.golden) assert.equal(dump(nodeDir), readFileSync(path.join(goldenDir, `${c.golden}.dump.json`), 'utf8'));
  });
}
