// The web rows of `make bench`: the page in headless Chromium (playwright-core, as the web tests
// drive it) served as `make web-serve` serves it. Prints one row a line, tab-separated: what,
// figure, target, and "met", "missed" or "" (no verdict); or one line "skip\tWHY" where the web
// build, Chromium or playwright-core is missing.
//     node bench/web_figures.mjs [SECONDS]        (each measurement's length, default 10)
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync, readdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants as zlib, gzipSync} from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = path.join(root, 'build-web/page');
const seconds = Number(process.argv[2] || 10);

function skip(why) {
  console.log(`skip\t${why}`);
  process.exit(0);
}

if (!existsSync(path.join(pageDir, 'porssipeli.wasm'))) skip('no web build (make web)');
let chromium;
try {
  const require = createRequire(path.join(root, 'tests/web/package.json'));
  ({chromium} = require('playwright-core'));
} catch {
  skip('no playwright-core (make web-test installs it)');
}
const {serve} = await import(path.join(root, 'tools/web_serve.mjs'));
const {chromiumArgs, chromiumPath} = await import(path.join(root, 'tests/web/support.mjs'));
let executablePath;
try {
  executablePath = chromiumPath();
} catch (e) {
  skip(e.message);
}

// The CPU time (in seconds) of the threads of the renderer processes that this bench's browser
// started, from /proc: {worker, all}, worker being the game's own thread. Null off Linux.
const ticksPerSecond = existsSync('/proc/self/stat') ? Number(execFileSync('getconf', ['CLK_TCK'])) : 0;
function rendererCpu() {
  if (!ticksPerSecond) return null;
  const parent = new Map();
  const stat = (file) => {
    const text = readFileSync(file, 'utf8');
    return {comm: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')),
            fields: text.slice(text.lastIndexOf(')') + 2).split(' ')};
  };
  for (const pid of readdirSync('/proc').filter((name) => /^[0-9]+$/.test(name))) {
    try {
      parent.set(pid, stat(`/proc/${pid}/stat`).fields[1]);
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let p = parent.get(pid); p && p !== '0'; p = parent.get(p)) if (p === String(process.pid)) return true;
    return false;
  };
  const cpu = {worker: 0, all: 0};
  for (const pid of parent.keys()) {
    try {
      if (!ours(pid) || !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const {comm, fields} = stat(`/proc/${pid}/task/${tid}/stat`);
        const seconds = (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
        cpu.all += seconds;
        if (comm.startsWith('DedicatedWorker')) cpu.worker += seconds;
      }
    } catch {
      // gone meanwhile
    }
  }
  return cpu;
}

const rows = [];
const row = (what, figure, target = '', met = null) =>
  rows.push([what, figure, target, met === null ? '' : met ? 'met' : 'missed'].join('\t'));

// What the first visit moves, compressed as the server sends it.
const firstLoad = ['index.html', 'page_display.js', 'page_texts.js', 'page_store.js', 'page_reader.js', 'page.js',
                   'porssipeli.js', 'porssipeli.wasm', 'manifest.webmanifest', 'icons/32.png'];
const sizes = {gzip: 0, br: 0, raw: 0};
for (const name of firstLoad) {
  const bytes = readFileSync(path.join(pageDir, name));
  sizes.raw += bytes.length;
  // A PNG goes as it is.
  const packed = (f) => (name.endsWith('.png') ? bytes : f());
  sizes.gzip += packed(() => gzipSync(bytes, {level: 9})).length;
  sizes.br += packed(() => brotliCompressSync(bytes, {params: {[zlib.BROTLI_PARAM_QUALITY]: 11}})).length;
}
const kb = (n) => (n / 1000).toFixed(0);
row('web: first load, gzip (brotli; uncompressed)', `${kb(sizes.gzip)} KB (${kb(sizes.br)} KB; ${kb(sizes.raw)} KB)`,
    '<= 175 KB gzip', sizes.gzip <= 175000);

const server = await serve(pageDir);
await server.warmed;  // as a server that has run a while
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({executablePath, args: chromiumArgs});
try {
  // The first frame of a first visit over a 1.6 Mbit/s link (a fresh profile: nothing cached).
  {
    const context = await browser.newContext({locale: 'fi-FI'});
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
    await page.goto(base + '?seed=5', {waitUntil: 'commit'});
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0,
                               null, {timeout: 60000, polling: 20});
    const ms = await page.evaluate(() => porssipeli.display.firstFrameAt);
    row('web: first frame, first visit, 1.6 Mbit/s', `${ms.toFixed(0)} ms`, '<= 1500 ms', ms <= 1500);
    await context.close();
  }

  const context = await browser.newContext({locale: 'fi-FI', viewport: {width: 1400, height: 1060}});
  const page = await context.newPage();
  await page.goto(base + '?seed=5');
  await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  // The main thread's share of a core, the canvas updates and the passes a second, over a while.
  const measure = async () => {
    const told = () => page.evaluate(() => {
      const d = porssipeli.display;
      return {u: d.updates, p: d.passes, t: d.passTime, now: performance.now()};
    });
    const d0 = await told(), b0 = await busy(), r0 = rendererCpu();
    await page.waitForTimeout(seconds * 1000);
    const b1 = await busy(), r1 = rendererCpu(), d1 = await told();
    const s = (d1.now - d0.now) / 1000;
    // The passes and updates as the game's worker last told them, over the time between its
    // tellings (on a still screen it tells nothing).
    const told_s = (d1.t - d0.t) / 1000;
    const perSecond = (n) => (told_s > 0 ? n / told_s : 0);
    const share = (key) => (r0 ? `${(((r1[key] - r0[key]) / s) * 100).toFixed(1)} % of a core` : 'no /proc');
    return {cpu: ((b1 - b0) / s) * 100, updates: perSecond(d1.u - d0.u), passes: perSecond(d1.p - d0.p),
            worker: share('worker'), renderer: share('all')};
  };
  await page.waitForTimeout(2000);
  const title = await measure();
  row('web: the title screen, main thread', `${title.cpu.toFixed(2)} % of a core`, '<= 0.3 %', title.cpu <= 0.3);
  row('    canvas updates in it', `${(title.updates * seconds).toFixed(0)}`, 'none', title.updates === 0);
  row('    the game\'s worker; the renderer in all', `${title.worker}; ${title.renderer}`);
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  const mode = () => page.evaluate(() => document.documentElement.dataset.picture);
  const play = async (speed) => {
    await page.waitForTimeout(2000);
    const p = await measure();
    row(`web, ${speed} (${await mode()}): main thread`, `${p.cpu.toFixed(2)} % of a core`, '<= 2 %', p.cpu <= 2);
    row('    canvas updates a second', p.updates.toFixed(1), '<= 60', p.updates <= 60.5);
    row('    passes a second', p.passes.toFixed(0), '3450 +- 2 %', Math.abs(p.passes / 3450 - 1) <= 0.02);
    row('    the game\'s worker; the renderer in all', `${p.worker}; ${p.renderer}`);
  };
  await play('start speed');
  for (let i = 0; i < 34; ++i) await page.keyboard.press('-');
  await play('fastest');
  // The same in the other picture mode (the page's own button).
  await page.click('#picture-mode');
  await play('fastest');
  // The game read aloud: the worker works out and tells its facts, the page keeps its log.
  await page.click('#reading');
  await play('fastest, read aloud');
  await context.close();
} finally {
  await browser.close();
  server.close();
}
console.log(rows.join('\n'));
