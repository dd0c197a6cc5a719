// The page in headless Chromium (playwright-core), against a server on 127.0.0.1: it loads cleanly,
// shows the native program's screens pixel for pixel, takes live keys as the window does, keeps the
// pace, holds the game for Pause and a hidden tab, fits the browser window, plays key scripts,
// rejects bad addresses, and what it hands out (the key record, the PNG) replays natively.
import assert from 'node:assert/strict';
import {copyFileSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {
  canvasPixels, chromiumArgs, chromiumPath, differingPixels, goldenDir, outputDir, pngPixels,
  readPngPixels, runNative, tempDir, waitForCanvas, webDir,
} from './support.mjs';

const kPassesPerSecond = 3450;

let browser, server, base, scripts;

before(async () => {
  // Key scripts for ?keys=NAME, served beside the build as if they were in its folder.
  scripts = tempDir('scripts');
  copyFileSync(path.join(goldenDir, 'speed_esc.keys'), path.join(scripts, 'speed_esc.keys'));
  writeFileSync(path.join(scripts, 'broken.keys'), 'seed 1\n0 space\n10 nosuchkey\n');
  server = await serve([webDir, scripts]);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  mkdirSync(outputDir, {recursive: true});
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of its own, with every console error or warning, page error, failed request and
// error response it meets.
async function openPage(address, options = {}) {
  const context = await browser.newContext({acceptDownloads: true, locale: 'fi-FI', ...options});
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`failed request: ${r.url()}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.goto(base + address);
  return {page, problems, close: () => context.close()};
}

// The native program's run of a key script: its dump, key record, farewell and last screen.
async function nativeRun(scriptText, extra = []) {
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

const passes = (page) => page.evaluate(() => ({n: Module.display.passes, t: Module.display.passTime}));
const rate = (a, b) => ((b.n - a.n) / (b.t - a.t)) * 1000;
const ended = (page) => page.waitForFunction(() => window.porssipeli.ended, null, {timeout: 30000});
const recordKeys = (record) => record.trim().split('\n').slice(1).map((line) => line.split(' ')[1]);

// Presses a key that no layout of the test's keyboard has, as a real key event.
async function typeCharacter(page, cdp, ch) {
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: ch, text: ch, unmodifiedText: ch});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch});
}

async function saveDownload(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const file = path.join(tempDir('download'), download.suggestedFilename());
  await download.saveAs(file);
  return file;
}

describe('the page in Chromium', () => {
  test('loads cleanly and shows the title screen of its seed pixel for pixel', async () => {
    const native = await nativeRun('seed 1234\n');  // the title screen, where the keys run out
    const {page, problems, close} = await openPage('?seed=1234');
    await waitForCanvas(page, native.pixels);
    assert.equal(await page.title(), 'Pörssipeli');
    assert.match(await page.textContent('#hint'), /Esc lopeta/);
    assert.equal(await page.isVisible('#message'), false);
    assert.deepEqual(problems, []);
    await close();
  });

  test('takes live keys as the window does; Esc shows the farewell; record and PNG replay natively',
       async () => {
    const {page, problems, close} = await openPage('?seed=4321');
    const cdp = await page.context().newCDPSession(page);
    await page.waitForFunction(() => window.Module && Module.display);
    // Which keys the page kept from the browser (a listener after the display's).
    await page.evaluate(() => {
      window.prevented = [];
      window.addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
    });
    await page.keyboard.press('Space');  // title
    await page.keyboard.press('Space');  // help
    const keys = [
      ['ArrowDown', 'down'], ['ArrowDown', 'down'], ['ArrowRight', 'right'], ['ArrowRight', 'right'],
      ['ArrowUp', 'up'], ['ArrowLeft', 'left'], ['+', 'plus'], ['NumpadAdd', 'plus'],
      ['NumpadSubtract', 'minus'], ['k', 'k'], ['e', 'e'], ['Home', 'ext:71'], ['F1', 'ext:59'],
      ['Backspace', '8'], ['Enter', 'enter'], ['Shift+K', '75'], ['ä', '132'], ['ö', '148'],
      ['å', '134'], ['Control+s', null], ['Shift', null],
    ];
    for (const [key] of keys) {
      if ([...key].length === 1 && !/[ -~]/.test(key)) await typeCharacter(page, cdp, key);
      else await page.keyboard.press(key);
      await page.waitForTimeout(30);
    }
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);

    assert.deepEqual(recordKeys(run.record),
                     ['space', 'space', ...keys.map(([, name]) => name).filter(Boolean), 'esc']);
    assert.match(run.record, /^seed 4321\n/);
    const prevented = new Map(await page.evaluate(() => window.prevented));
    for (const key of ['ArrowDown', 'ArrowUp', ' ', 'Backspace', 'F1', 'Home', '+', 'Escape'])
      assert.equal(prevented.get(key), true, `${key} is kept from the browser`);
    assert.equal(prevented.get('s'), false, 'Ctrl+S stays the browser\'s');
    assert.equal(await page.evaluate(() => window.scrollY), 0);

    // The farewell on the page, and the native run of the downloaded record.
    const recordFile = await saveDownload(page, '#record');
    assert.equal(readFileSync(recordFile, 'utf8'), run.record);
    const native = await nativeRun(run.record);
    assert.equal(await page.textContent('#farewell'), native.farewell);
    assert.match(native.farewell, /Tietenkin Freeware/);
    assert.equal(run.state, native.dump);
    const canvas = await canvasPixels(page);
    assert.equal(differingPixels(canvas, native.pixels), 0, 'the canvas keeps the native end screen');
    const png = pngPixels(readFileSync(await saveDownload(page, '#save-png')));
    assert.equal(png.width, 640);
    assert.equal(differingPixels(png.pixels, native.pixels), 0, 'the saved PNG is the screen');
    assert.deepEqual(problems, []);
    await close();
  });

  test('plays ?keys=NAME as --keys plays it, live keys ignored, to the native end screen', async () => {
    const script = readFileSync(path.join(goldenDir, 'speed_esc.keys'), 'utf8');
    const native = await nativeRun(script);
    const {page, problems, close} = await openPage('?seed=777&keys=speed_esc');
    await page.waitForFunction(() => window.Module && Module.display);
    for (const key of ['ArrowRight', 'ArrowDown', 'Escape']) await page.keyboard.press(key);
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.equal(run.state, native.dump);
    assert.equal(run.record, native.record);
    assert.equal(differingPixels(await canvasPixels(page), native.pixels), 0);
    const replay = await nativeRun(run.record);
    assert.equal(replay.dump, native.dump);
    assert.deepEqual(problems, []);
    await close();
  });

  test('keeps one game day a second, and waits on the title screen without using the processor',
       async (t) => {
    const {page, close} = await openPage('?seed=5');
    await page.waitForFunction(() => window.Module && Module.display);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
                                 .find((m) => m.name === 'TaskDuration').value;
    const waiting0 = await busy();
    await page.waitForTimeout(2000);
    const titleShare = (await busy() - waiting0) / 2;
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await page.waitForTimeout(500);
    const a = await passes(page), playing0 = await busy();
    await page.waitForTimeout(4000);
    const b = await passes(page), playShare = (await busy() - playing0) / ((b.t - a.t) / 1000);
    const pace = rate(a, b);
    t.diagnostic(`pace ${pace.toFixed(1)} passes a second (${(pace / kPassesPerSecond * 100).toFixed(2)} % ` +
                 `of ${kPassesPerSecond}); main thread busy ${(titleShare * 100).toFixed(1)} % on the ` +
                 `title screen, ${(playShare * 100).toFixed(1)} % in play`);
    assert.ok(Math.abs(pace / kPassesPerSecond - 1) <= 0.02, `pace ${pace}`);
    assert.ok(titleShare < 0.25, `the title screen keeps the main thread ${titleShare * 100} % busy`);
    await close();
  });

  test('Pause and a hidden tab hold the game without using up a key or racing afterwards',
       async () => {
    const {page, problems, close} = await openPage('?seed=6');
    await page.waitForFunction(() => window.Module && Module.display);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await page.waitForTimeout(300);
    const held = async () => {
      await page.waitForTimeout(150);
      const a = await passes(page);
      await page.waitForTimeout(600);
      return (await passes(page)).n - a.n;
    };
    await page.keyboard.press('Pause');
    assert.equal(await held(), 0, 'Pause holds the game');
    await page.keyboard.press('x');  // ends the pause and goes nowhere
    await page.waitForTimeout(300);
    await page.evaluate(() => {
      window.hidden = true;
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => window.hidden});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.equal(await held(), 0, 'a hidden tab holds the game');
    await page.evaluate(() => {
      window.hidden = false;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(150);
    const a = await passes(page);
    await page.waitForTimeout(1000);
    const pace = rate(a, await passes(page));
    assert.ok(Math.abs(pace / kPassesPerSecond - 1) <= 0.05, `after the hidden tab: ${pace} a second`);
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'esc']);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    assert.deepEqual(problems, []);
    await close();
  });

  test('fits the browser window in whole device pixels, resized and in fullscreen', async (t) => {
    const sizes = [
      {viewport: {width: 1400, height: 1060}, deviceScaleFactor: 1},
      {viewport: {width: 700, height: 520}, deviceScaleFactor: 1.5},
    ];
    // The canvas's size and place in device pixels, and those the stage calls for.
    const measure = (page) => page.evaluate(() => {
      const dpr = window.devicePixelRatio;
      const c = document.getElementById('screen').getBoundingClientRect();
      const s = document.getElementById('stage').getBoundingClientRect();
      const n = Math.floor(Math.min((s.width * dpr) / 640, (s.height * dpr) / 480));
      return {
        n, w: c.width * dpr, h: c.height * dpr,
        left: (c.left - s.left) * dpr, right: (s.right - c.right) * dpr,
        top: (c.top - s.top) * dpr, bottom: (s.bottom - c.bottom) * dpr,
      };
    });
    // Layout rounds to 1/64 of a CSS pixel.
    const near = (a, b) => Math.abs(a - b) < 0.05;
    const check = (m, what) => {
      const shown = `${what}: ${JSON.stringify(m)}`;
      assert.ok(m.n >= 1, shown);
      assert.ok(near(m.w, 640 * m.n) && near(m.h, 480 * m.n), `${shown}: N device pixels a pixel`);
      assert.ok(near(m.left, Math.round(m.left)) && near(m.top, Math.round(m.top)), `${shown}: placed on whole device pixels`);
      // Centred up to the rounding down to a whole device pixel of a stage of fractional size.
      assert.ok(Math.abs(m.left - m.right) < 2 && Math.abs(m.top - m.bottom) < 2, `${shown}: centred`);
    };
    // The page as the browser shows it: every screen pixel an N x N block of device pixels.
    const checkShown = (shot, m, expected) => {
      const page = pngPixels(shot);
      const x0 = Math.round(m.left), y0 = Math.round(m.top);
      let differing = 0;
      for (let y = 0; y < 480 * m.n; ++y) {
        for (let x = 0; x < 640 * m.n; ++x) {
          differing += page.pixels[(y0 + y) * page.width + x0 + x] !==
                       expected[Math.floor(y / m.n) * 640 + Math.floor(x / m.n)];
        }
      }
      assert.equal(differing, 0, 'device pixels that differ from the scaled screen');
    };
    const native = await nativeRun('seed 1\n');
    for (const size of sizes) {
      const {page, problems, close} = await openPage('?seed=1', size);
      await waitForCanvas(page, native.pixels);
      const m = await measure(page);
      check(m, `${size.viewport.width}x${size.viewport.height}@${size.deviceScaleFactor}`);
      const shot = path.join(outputDir,
                             `page-${size.viewport.width}x${size.viewport.height}@${size.deviceScaleFactor}.png`);
      checkShown(await page.screenshot({path: shot}), m, native.pixels);
      t.diagnostic(`screenshot ${shot}: ${m.n} device pixels per screen pixel`);

      await page.setViewportSize({width: size.viewport.width + 700, height: size.viewport.height + 500});
      await page.waitForTimeout(200);
      const bigger = await measure(page);
      check(bigger, 'resized');
      assert.ok(bigger.n > m.n, 'a larger window gets a larger picture');

      await page.keyboard.press('F11');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      await page.waitForTimeout(200);
      check(await measure(page), 'fullscreen');
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => !document.fullscreenElement);
      // The window's own keys never reach the game: the title screen still waits for its key.
      await page.waitForTimeout(200);
      assert.equal(differingPixels(await canvasPixels(page), native.pixels), 0);
      assert.deepEqual(problems, []);
      await close();
    }
  });

  // Each address with its message, and what the browser reports of it.
  const notFound = (name) => [`HTTP 404: ${base}${name}`,
                              'console error: Failed to load resource: the server responded with a status of 404 (Not Found)'];
  const badAddresses = [
    ['?seed=abc', /Virheellinen seed "abc"/],
    ['?seed=65536', /Virheellinen seed "65536"/],
    ['?seed=', /Virheellinen seed ""/],
    ['?seed=1&seed=2', /seed kahdesti/],
    ['?keys=..%2Fbuild%2Fporssipeli', /Virheellinen keys "\.\.\/build\/porssipeli"/],
    ['?keys=a.b', /Virheellinen keys "a\.b"/],
    [`?keys=${'x'.repeat(65)}`, /Virheellinen keys/],
    ['?keys=missing', /Näppäinskriptiä missing\.keys ei löytynyt \(HTTP 404\)/, () => notFound('missing.keys')],
    ['?keys=broken', /Peli ei käynnistynyt: broken\.keys:3: unknown key 'nosuchkey'/],
  ];
  for (const [address, message, reported = () => []] of badAddresses) {
    test(`shows a message for ${address}`, async () => {
      const {page, problems, close} = await openPage(address);
      await page.waitForSelector('#message', {state: 'visible'});
      assert.match(await page.textContent('#message'), message);
      assert.equal(await page.isVisible('#stage'), false);
      assert.deepEqual(problems.sort(), reported().sort());
      await close();
    });
  }
});
