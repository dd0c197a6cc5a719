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
  canvasPixels, checkWholePixels, chromiumArgs, chromiumPath, differingPixels, ended, goldenDir, nativeRun,
  outputDir, pageOpener, passes, placed, pngPixels, rate, recordKeys, screensDir, tempDir, waitForCanvas,
  webDir, withoutMarks,
} from './support.mjs';

const kPassesPerSecond = 3450;

let browser, server, base, scripts, openPage;

before(async () => {
  // Key scripts for ?keys=NAME, served beside the build as if they were in its folder.
  scripts = tempDir('scripts');
  copyFileSync(path.join(goldenDir, 'speed_esc.keys'), path.join(scripts, 'speed_esc.keys'));
  writeFileSync(path.join(scripts, 'broken.keys'), 'seed 1\n0 space\n10 nosuchkey\n');
  server = await serve([webDir, scripts]);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  openPage = pageOpener(browser, base);
  mkdirSync(outputDir, {recursive: true});
  mkdirSync(screensDir, {recursive: true});
});

after(async () => {
  await browser?.close();
  server?.close();
});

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
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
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
      ['NumpadSubtract', 'minus'], ['k', 'k'], ['e', 'e'], ['Home', 'ext:71'],
      ['Backspace', '8'], ['Enter', 'enter'], ['Shift+K', '75'], ['ä', '132'], ['ö', '148'],
      ['å', '134'], ['Control+s', null], ['Shift', null],
      // The browser's keys never reach the game (F1 did once, as ext:59: on purpose no more).
      ['F1', null], ['F3', null], ['F6', null], ['F10', null], ['Tab', null], ['Shift+Tab', null],
      ['Alt+ArrowLeft', null], ['Control+ArrowRight', null],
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
    for (const key of ['ArrowDown', 'ArrowUp', ' ', 'Backspace', 'Home', '+', 'Escape'])
      assert.equal(prevented.get(key), true, `${key} is kept from the browser`);
    for (const key of ['s', 'F1', 'F3', 'F6', 'F10', 'Tab'])
      assert.equal(prevented.get(key), false, `${key} stays the browser's`);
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
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
    for (const key of ['ArrowRight', 'ArrowDown', 'Escape']) await page.keyboard.press(key);
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.equal(run.state, native.dump);
    assert.equal(withoutMarks(run.record), native.record);
    assert.equal(differingPixels(await canvasPixels(page), native.pixels), 0);
    const replay = await nativeRun(run.record);
    assert.equal(replay.dump, native.dump);
    assert.deepEqual(problems, []);
    await close();
  });

  test('keeps one game day a second, and waits on the title screen without using the processor',
       async (t) => {
    const {page, close} = await openPage('?seed=5');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
                                 .find((m) => m.name === 'TaskDuration').value;
    await page.waitForFunction(() => porssipeli.display.waitingForKey);
    const waiting0 = await busy(), told0 = await page.evaluate(() => porssipeli.display.messages);
    await page.waitForTimeout(2000);
    const titleShare = (await busy() - waiting0) / 2;
    // The game's worker sleeps too: a turn of it would tell the page how far the game is.
    assert.equal(await page.evaluate(() => porssipeli.display.messages), told0, 'the worker woke on the title screen');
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

  test('the language button goes on in English on the same pass, paused, and the choice is kept',
       async () => {
    const {page, problems, close} = await openPage('?seed=4321');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
    assert.equal(await page.textContent('#language'), 'In English');
    for (const key of ['Space', 'Space', 'ArrowDown', 'ArrowRight']) {
      await page.keyboard.press(key);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(500);
    await page.click('#language');
    await page.waitForFunction(() => porssipeli.display.paused, null, {timeout: 10000});
    assert.equal(await page.textContent('#language'), 'Suomeksi');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.match(await page.textContent('#hint'), /Esc end/);
    assert.equal(await page.evaluate(() => localStorage.getItem('porssipeli.lang')), 'en');
    await page.keyboard.press('x');  // ends the pause and goes nowhere
    await page.waitForTimeout(300);
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    // Nothing of the switch is in the record; the game ends as the same keys in English end.
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'down', 'right', 'esc']);
    const native = await nativeRun(run.record, ['--lang', 'en']);
    assert.equal(run.state, native.dump);
    assert.equal(await page.textContent('#farewell'), native.farewell);
    assert.match(native.farewell, /Freeware of course/);
    assert.equal(differingPixels(await canvasPixels(page), native.pixels), 0);

    // The next game takes the kept choice; ?lang= in the address wins over it.
    for (const [address, lang, hint] of [['?seed=1234', 'en', /Esc end/],
                                         ['?seed=1234&lang=fi', 'fi', /Esc lopeta/]]) {
      await page.evaluate(() => localStorage.removeItem('porssipeli.game'));
      await page.goto(base + address);
      await waitForCanvas(page, (await nativeRun('seed 1234\n', ['--lang', lang])).pixels);
      assert.match(await page.textContent('#hint'), hint, address);
    }
    await page.goto(base + '?lang=de');
    await page.waitForFunction(() => porssipeli.error);
    assert.match(await page.evaluate(() => porssipeli.error), /lang/);
    assert.deepEqual(problems, []);
    await close();
  });

  test('Pause and a hidden tab hold the game without using up a key or racing afterwards',
       async () => {
    const {page, problems, close} = await openPage('?seed=6');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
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
    // The keys that stay the browser's keep the pause, the first of its list among them.
    for (const key of ['F1', 'F2']) {
      await page.keyboard.press(key);
      assert.equal(await held(), 0, `${key} keeps the pause`);
    }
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

  // Sharp fill's reference, worked out here from the native screen by its two steps: whole pixels
  // by k, then bilinear (pixel centres, edges held) to w x h. Channels as floats, row-major.
  function sharpFillReference(pixels, k, w, h) {
    const sw = 640 * k, sh = 480 * k;
    const channel = (p, c) => (p >> (16 - 8 * c)) & 255;
    const source = (x, y, c) => channel(pixels[Math.floor(y / k) * 640 + Math.floor(x / k)], c);
    const taps = (size, from) => {
      const out = [];
      for (let i = 0; i < size; ++i) {
        const u = Math.max(0, (i + 0.5) * from / size - 0.5);
        const i0 = Math.min(Math.floor(u), from - 1);
        out.push([i0, Math.min(i0 + 1, from - 1), u - i0]);
      }
      return out;
    };
    const xs = taps(w, sw), ys = taps(h, sh);
    const out = new Float32Array(w * h * 3);
    for (let y = 0; y < h; ++y) {
      const [y0, y1, fy] = ys[y];
      for (let x = 0; x < w; ++x) {
        const [x0, x1, fx] = xs[x];
        for (let c = 0; c < 3; ++c) {
          const top = source(x0, y0, c) * (1 - fx) + source(x1, y0, c) * fx;
          const bottom = source(x0, y1, c) * (1 - fx) + source(x1, y1, c) * fx;
          out[(y * w + x) * 3 + c] = top * (1 - fy) + bottom * fy;
        }
      }
    }
    return out;
  }

  // The page as the browser shows it, sharp fill: every channel within one level of the reference.
  function checkSharpFill(shot, m, expected, what) {
    assert.equal(m.mode, 'sharp', `${what}: ${JSON.stringify(m)}`);
    const page = pngPixels(shot);
    const {w, h, scale} = m.fit;
    const reference = sharpFillReference(expected, scale, w, h);
    const x0 = Math.round(m.x), y0 = Math.round(m.y);
    let off = 0, worst = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const p = page.pixels[(y0 + y) * page.width + x0 + x];
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(((p >> (16 - 8 * c)) & 255) - reference[(y * w + x) * 3 + c]);
          worst = Math.max(worst, d);
          off += d > 1;
        }
      }
    }
    assert.equal(off, 0, `${what}: channels more than one level from the reference (worst ${worst.toFixed(2)})`);
  }

  // A page whose picture mode the player chose before (0 whole pixels, 1 sharp fill).
  const withPictureMode = (mode) => async (context) =>
    context.addInitScript((m) => localStorage.setItem('porssipeli.picture', m), String(mode));

  test('whole pixels are exact at every device pixel ratio, resized and in fullscreen', async (t) => {
    const sizes = [
      [{width: 1400, height: 1060}, 1], [{width: 1536, height: 730}, 1.25], [{width: 1100, height: 700}, 1.75],
      [{width: 1000, height: 700}, 2], [{width: 900, height: 640}, 2.25], [{width: 844, height: 390}, 3],
    ];
    const native = await nativeRun('seed 1\n');
    for (const [viewport, deviceScaleFactor] of sizes) {
      const what = `${viewport.width}x${viewport.height}@${deviceScaleFactor}`;
      const {page, problems, close} =
          await openPage('?seed=1', {viewport, deviceScaleFactor}, withPictureMode(0));
      await waitForCanvas(page, native.pixels);
      await page.waitForTimeout(100);
      const m = await placed(page);
      checkWholePixels(await page.screenshot(), m, native.pixels, what);
      t.diagnostic(`${what}: ${m.fit.scale} device pixels per screen pixel`);
      if (deviceScaleFactor !== 1 && deviceScaleFactor !== 2) continue;

      await page.setViewportSize({width: viewport.width + 700, height: viewport.height + 500});
      await page.waitForTimeout(200);
      const bigger = await placed(page);
      checkWholePixels(await page.screenshot(), bigger, native.pixels, `${what} resized`);
      assert.ok(bigger.fit.scale > m.fit.scale, 'a larger window gets a larger picture');

      await page.keyboard.press('F11');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      await page.waitForTimeout(200);
      checkWholePixels(await page.screenshot(), await placed(page), native.pixels, `${what} fullscreen`);
      if (deviceScaleFactor === 1) await page.screenshot({path: path.join(screensDir, 'fullscreen-1400x1060.png')});
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => !document.fullscreenElement);
      // The window's own keys never reach the game: the title screen still waits for its key.
      await page.waitForTimeout(200);
      assert.equal(differingPixels(await canvasPixels(page), native.pixels), 0);
      assert.deepEqual(problems, []);
      await close();
    }
  });

  // The page tells the worker's display of a change of the stage that comes while the game's
  // worker still loads, once the display is open.
  test('a stage resized while the game still loads is the one the picture is made for', async () => {
    const native = await nativeRun('seed 1\n');
    let release;
    const loaded = new Promise((resolve) => { release = resolve; });
    const {page, problems, close} = await openPage('?seed=1', {viewport: {width: 700, height: 500}}, async (context) => {
      await withPictureMode(0)(context);
      await context.route('**/porssipeli.js', async (route) => {
        await loaded;
        await route.continue();
      });
    });
    await page.waitForSelector('#loading', {state: 'visible'});
    await page.setViewportSize({width: 1700, height: 1100});
    await page.waitForTimeout(200);
    release();
    await waitForCanvas(page, native.pixels);
    await page.waitForTimeout(100);
    const m = await placed(page);
    assert.equal(m.fit.scale, 2, 'the picture of the larger stage');
    checkWholePixels(await page.screenshot(), m, native.pixels, 'resized while loading');
    assert.deepEqual(problems, []);
    await close();
  });

  test('the picture rule picks sharp fill on a laptop at 1.25, which matches its reference; the control switches', async () => {
    const native = await nativeRun('seed 1\n');
    const {page, problems, close} =
        await openPage('?seed=1', {viewport: {width: 1536, height: 730}, deviceScaleFactor: 1.25});
    await waitForCanvas(page, native.pixels);
    await page.waitForTimeout(100);
    const m = await placed(page);
    assert.equal(m.mode, 'sharp', JSON.stringify(m));
    assert.equal(await page.textContent('#picture-mode'), 'Kuva: terävä täyttö');
    const shot = await page.screenshot({path: path.join(screensDir, 'laptop-1536x730@1.25.png')});
    const {h} = m.fit;
    // The picture fills the stage's limiting side (its height here).
    assert.ok(Math.abs(h - Math.floor(m.stage.h)) <= 1, `${h} of ${m.stage.h}`);
    checkSharpFill(shot, m, native.pixels, 'the title screen');

    // The control switches to whole pixels, exact, and the choice is kept for the next visit.
    await page.click('#picture-mode');
    await page.waitForTimeout(100);
    const whole = await placed(page);
    checkWholePixels(await page.screenshot(), whole, native.pixels, 'switched');
    assert.equal(await page.textContent('#picture-mode'), 'Kuva: kokonaiset pikselit');
    await page.reload();
    await waitForCanvas(page, native.pixels);
    assert.equal((await placed(page)).mode, 'whole');
    assert.deepEqual(problems, []);
    await close();
  });

  // The canvas is given only the rectangles that changed, and of them only what differs from what
  // it shows: after play at the fastest speed, where most of the screen changes every day, it
  // still shows the game's own screen (which the snapshot reads from the game's memory).
  test('after play at the fastest speed the canvas shows the game\'s screen, in both picture modes', async () => {
    for (const [mode, check] of [[0, checkWholePixels], [1, checkSharpFill]]) {
      const {page, problems, close} =
          await openPage('?seed=5', {viewport: {width: 1400, height: 1060}}, withPictureMode(mode));
      await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
      for (let i = 0; i < 34; ++i) await page.keyboard.press('-');
      await page.waitForTimeout(1500);
      // A hidden tab holds the game with nothing over the canvas.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await page.waitForTimeout(300);
      const played = await passes(page);
      assert.ok(played.n > 3000, `${played.n} passes played`);
      const screen = await canvasPixels(page);
      check(await page.screenshot(), await placed(page), screen, `mode ${mode}, after ${played.n} passes`);
      assert.equal((await passes(page)).n, played.n, 'the game was held throughout');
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
    ['?keys=broken', /^Näppäinskripti broken\.keys ei kelpaa: rivillä 3 on virhe\.$/],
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

  // Without OffscreenCanvas, or with one that has no 2D context (as in Safari before 16.4).
  const oldBrowsers = [
    ['no OffscreenCanvas', () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; }],
    ['no 2D context in the worker', () => {
      // The game's worker, started from a script that first takes the 2D context away.
      const OriginalWorker = window.Worker;
      window.Worker = function(url) {
        const program = new URL(url, location.href).href;
        const source = 'OffscreenCanvas.prototype.getContext = function() { return null; };\n' +
                       `var Module = {locateFile: (name) => new URL(name, ${JSON.stringify(program)}).href};\n` +
                       `importScripts(${JSON.stringify(program)});`;
        return new OriginalWorker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
      };
    }],
  ];
  for (const [what, breakBrowser] of oldBrowsers) {
    test(`a browser that cannot draw from a worker (${what}) is told so, with a way to a new game`, async () => {
      const {page, problems, close} = await openPage('?seed=5', {}, (context) => context.addInitScript(breakBrowser));
      await page.waitForSelector('#message', {state: 'visible'});
      assert.match(await page.textContent('#message'), /^Tämä selain on liian vanha peliin/);
      assert.equal(await page.isVisible('#new-game-error'), true);
      assert.deepEqual(problems, []);
      await close();
    });
  }
});
