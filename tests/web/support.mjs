// Helpers of the web build's tests: the native and the node runs of the program, PNG pixels, the
// page's server and headless Chromium.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {PNG} from 'pngjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuildDir = process.env.PORSSIPELI_WEB_DIR || path.join(root, 'build-web');
// The page's files, what the server serves; the tests' own output stays beside them.
export const webDir = path.join(webBuildDir, 'page');
export const nativeBinary = process.env.PORSSIPELI_NATIVE || path.join(root, 'build/porssipeli');
export const goldenDir = path.join(root, 'tests/e2e/golden');
export const outputDir = path.join(webBuildDir, 'test-output');
export const screensDir = path.join(webBuildDir, 'screens');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A test file's temporary folders are made in one folder of its own, which goes when the file's
// process ends, so that test runs leave nothing behind.
let tempRoot = null;
export function tempDir(name) {
  if (!tempRoot) {
    tempRoot = mkdtempSync(path.join(tmpdir(), 'porssipeli-web-'));
    process.on('exit', () => rmSync(tempRoot, {recursive: true, force: true, maxRetries: 3}));
  }
  return mkdtempSync(path.join(tempRoot, `${name}-`));
}

function run(file, args) {
  return new Promise((resolve) => {
    execFile(file, args, {encoding: 'buffer', maxBuffer: 1 << 26}, (error, stdout, stderr) => {
      const status = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
      resolve({status, out: stdout.toString('utf8'), err: stderr.toString('utf8')});
    });
  });
}

// The native program, and the web build's program under node, with the same arguments.
export const runNative = (args) => run(nativeBinary, args);
export const runNode = (args) => run(process.execPath, [path.join(webDir, 'porssipeli.js'), ...args]);

// The pixels of a PNG as 0xRRGGBB numbers, row by row: what the native program writes (8-bit
// palette) and what a browser's screenshot or canvas gives (RGB or RGBA), through pngjs.
export function pngPixels(bytes) {
  const png = PNG.sync.read(Buffer.from(bytes));
  const pixels = new Array(png.width * png.height);
  for (let i = 0, p = 0; i < pixels.length; ++i, p += 4)
    pixels[i] = (png.data[p] << 16) | (png.data[p + 1] << 8) | png.data[p + 2];
  return {width: png.width, height: png.height, pixels};
}

export const readPngPixels = (file) => pngPixels(readFileSync(file));

// How many of two pixel lists differ.
export function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length);
  let n = 0;
  for (let i = 0; i < a.length; ++i) n += a[i] !== b[i];
  return n;
}

// Debian's chromium, or the one PORSSIPELI_CHROMIUM names, or the first on PATH.
export function chromiumPath() {
  if (process.env.PORSSIPELI_CHROMIUM) return process.env.PORSSIPELI_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set PORSSIPELI_CHROMIUM)');
}

// Flags for a machine without a network: nothing in the background tries to reach one.
export const chromiumArgs = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// The screen's pixels as the page holds them (the display's 640x480 canvas), 0xRRGGBB numbers
// row by row.
export async function canvasPixels(page) {
  await waitInPage(page, () => !!(window.porssipeli && porssipeli.display), undefined, 10000, 'the display');
  const encoded = await page.evaluate(async () => {
    // Read from a copy, so that the display's own canvas stays as the display made it.
    const screen = await porssipeli.display.snapshot();
    const copy = document.createElement('canvas');
    copy.width = screen.width;
    copy.height = screen.height;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(screen, 0, 0);
    const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const rgb = Buffer.from(encoded, 'base64');
  const pixels = new Array(rgb.length / 3);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
  return pixels;
}

// The screen's pixel at x, y as 0xRRGGBB, as the game last presented it.
export const screenPixel = (page, x, y) => page.evaluate(async ([px, py]) => {
  const d = (await porssipeli.display.snapshot()).getContext('2d').getImageData(px, py, 1, 1).data;
  return (d[0] << 16) | (d[1] << 8) | d[2];
}, [x, y]);

// Waits until fn, run in the page, resolves to a true value, and gives that value (any engine's
// page or tab with evaluate). page.waitForFunction takes no promise: a predicate's promise counts
// as true at once.
export async function waitInPage(page, fn, arg, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// Waits until the screen's pixel at x, y passes the test.
export async function waitForScreenPixel(page, x, y, passes, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const pixel = await screenPixel(page, x, y);
    if (passes(pixel)) return;
    if (Date.now() > until) throw new Error(`${what}: the pixel at ${x}, ${y} stayed ${pixel.toString(16)}`);
    await page.waitForTimeout(50);
  }
}

// Waits until the canvas shows exactly these pixels; fails with how many differ when it does not.
export async function waitForCanvas(page, expected, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const differing = differingPixels(await canvasPixels(page), expected);
    if (differing === 0) return;
    if (Date.now() > until) throw new Error(`the canvas differs from the expected screen in ${differing} pixels`);
    await sleep(100);
  }
}

// A page of its own, with every console error or warning, page error, failed request and
// error response it meets.
export const pageOpener = (browser, base) => async (address, options = {}, prepare = async () => {}) => {
  const context = await browser.newContext({acceptDownloads: true, locale: 'fi-FI', ...options});
  await prepare(context);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`failed request: ${r.url()} (${r.failure() && r.failure().errorText})`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.goto(base + address);
  return {page, problems, context, close: () => context.close()};
};

// The native program's run of a key script: its dump, key record, farewell and last screen.
export async function nativeRun(scriptText, extra = []) {
  const dir = tempDir('native');
  const script = path.join(dir, 'script.keys');
  writeFileSync(script, scriptText);
  const r = await runNative(['--headless', '--keys', script, '--dump-state', path.join(dir, 'dump.json'),
                             '--record', path.join(dir, 'record.keys'), '--screenshot',
                             path.join(dir, 'screen.png'), ...extra]);
  assert.equal(r.status, 0, r.err);
  return {
    farewell: r.out,
    dump: readFileSync(path.join(dir, 'dump.json'), 'utf8'),
    record: readFileSync(path.join(dir, 'record.keys'), 'utf8'),
    pixels: readPngPixels(path.join(dir, 'screen.png')).pixels,
  };
}

export const passes = (page) => page.evaluate(() => ({n: porssipeli.display.passes, t: porssipeli.display.passTime}));
export const rate = (a, b) => ((b.n - a.n) / (b.t - a.t)) * 1000;
export const ended = (page) => page.waitForFunction(() => window.porssipeli.ended, null, {timeout: 30000});
// The keys of a record, its comments (the progress marks) left out.
export const recordKeys = (record) =>
  record.trim().split('\n').slice(1).filter((line) => !line.startsWith('#')).map((line) => line.split(' ')[1]);
// A record without its progress marks and the summary line after each.
export const withoutMarks = (record) => record.replace(/^# (at [0-9]+|summary .*)\n/gm, '');

// The picture's place in device pixels, relative to the page (a screenshot's pixels), as the
// display put it in its canvas, which covers the stage in the stage's device pixels.
export const placed = (page) => page.evaluate(() => {
  const dpr = window.devicePixelRatio;
  const canvas = document.getElementById('screen');
  const c = canvas.getBoundingClientRect();
  const s = document.getElementById('stage').getBoundingClientRect();
  const fit = porssipeli.display.fit;
  return {
    dpr, fit, mode: document.documentElement.dataset.picture,
    canvas: {w: canvas.width, h: canvas.height, cssW: c.width * dpr, cssH: c.height * dpr},
    x: c.left * dpr + fit.x, y: c.top * dpr + fit.y, w: fit.w, h: fit.h,
    stage: {x: s.left * dpr, y: s.top * dpr, w: s.width * dpr, h: s.height * dpr},
  };
});
// Layout rounds to 1/64 of a CSS pixel.
const near = (a, b) => Math.abs(a - b) < 0.05;

// The page as the browser shows it, whole pixels: every screen pixel an N x N block of device
// pixels, the picture centred in its stage.
export function checkWholePixels(shot, m, expected, what) {
  const shown = `${what}: ${JSON.stringify(m)}`;
  const n = m.fit.scale;
  assert.equal(m.mode, 'whole', shown);
  assert.ok(m.w === 640 * n && m.h === 480 * n, `${shown}: N device pixels a pixel`);
  assert.ok(Math.abs(m.canvas.cssW - m.canvas.w) < 1 && Math.abs(m.canvas.cssH - m.canvas.h) < 1,
            `${shown}: the canvas holds the stage's device pixels`);
  assert.ok(near(m.x, Math.round(m.x)) && near(m.y, Math.round(m.y)), `${shown}: placed on whole device pixels`);
  const left = m.x - m.stage.x, right = m.stage.x + m.stage.w - m.x - m.w;
  const top = m.y - m.stage.y, bottom = m.stage.y + m.stage.h - m.y - m.h;
  assert.ok(Math.abs(left - right) < 2 && Math.abs(top - bottom) < 2, `${shown}: centred`);
  const page = pngPixels(shot);
  const x0 = Math.round(m.x), y0 = Math.round(m.y);
  let differing = 0;
  for (let y = 0; y < 480 * n; ++y) {
    for (let x = 0; x < 640 * n; ++x) {
      differing += page.pixels[(y0 + y) * page.width + x0 + x] !==
                   expected[Math.floor(y / n) * 640 + Math.floor(x / n)];
    }
  }
  assert.equal(differing, 0, `${shown}: device pixels that differ from the scaled screen`);
}

// The native screen and dump at the pass a saved record resumes at: the record's keys, and an
// Esc at its last progress mark where that comes after them.
export async function nativeAtResume(record) {
  const marks = [...record.matchAll(/^# at ([0-9]+)$/gm)].map((m) => Number(m[1]));
  const keys = record.split('\n').filter((l) => /^[0-9]+ /.test(l)).map((l) => Number(l.split(' ')[0]));
  const mark = Math.max(-1, ...marks), last = Math.max(-1, ...keys);
  return nativeRun(mark > last ? `${record}${mark} esc\n` : record);
}

// The page's screen as it came back, against the native one at the same pass. The native run ends
// on an Esc read in that pass, after the pass's first steps, which redraw the header's figures
// where a day start or a trade just changed them; the page shows the screen before that pass.
// So the header row may differ, and nothing else.
export async function checkSameScreen(page, native, what) {
  const shown = await canvasPixels(page);
  const header = JSON.parse(native.dump).row_height + 1;
  const below = (pixels) => pixels.slice(header * 640);
  assert.equal(differingPixels(below(shown), below(native.pixels)), 0, `${what}: the same screen below the header`);
  const dateArea = (pixels) => pixels.slice(0, header * 640).filter((_, i) => i % 640 >= 600);
  assert.ok(differingPixels(shown, native.pixels) < 640 * header, `${what}: the header row`);
  return dateArea;
}
