// The page in each of the three engines (Chromium, Firefox ESR, WebKitGTK): the title screen and a
// scripted game's last screen exact against the native screens, from a screenshot of what the
// browser shows; live keys as the native game reads them; a reload back to the same day; the
// second tab refused; offline play after a first visit; taps where the driver emulates touch.
import assert from 'node:assert/strict';
import {copyFileSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {serve} from '../../tools/web_serve.mjs';
import {engines} from './engines.mjs';
import {
  canvasPixels, checkSameScreen, checkWholePixels, differingPixels, goldenDir, nativeAtResume, nativeRun,
  placed, recordKeys, tempDir, waitForCanvas, waitInPage, webDir, withoutMarks,
} from './support.mjs';

const ready = (tab) => waitInPage(tab, () => !!(window.porssipeli && porssipeli.display && porssipeli.display.updates > 0),
                                  undefined, 20000, 'the first frame');
const inPlay = (tab) => waitInPage(tab, () => porssipeli.display.passes > 0, undefined, 10000, 'play');
const ended = (tab) => waitInPage(tab, () => porssipeli.ended, undefined, 30000, 'the end of the game');
const finalRun = (tab) => tab.evaluate(() => ({record: porssipeli.record, state: porssipeli.state}));

let server, base;
before(async () => {
  const scripts = tempDir('engine-scripts');
  copyFileSync(path.join(goldenDir, 'speed_esc.keys'), path.join(scripts, 'speed_esc.keys'));
  server = await serve([webDir, scripts]);
  base = `http://127.0.0.1:${server.address().port}/`;
});
after(() => server?.close());

// The page with whole pixels chosen, at an address: the choice is stored before the game loads.
async function openWhole(browser, address, size) {
  const tab = await browser.open(base + 'icons/32.png', size);
  await tab.evaluate(() => localStorage.setItem('porssipeli.picture', '0'));
  await tab.goto(base + address);
  return tab;
}

// The picture as the browser shows it, in its own pixels, against the screen expected; the
// picture must be on screen for it.
async function checkShown(tab, expected, what) {
  const m = await placed(tab);
  assert.equal(m.dpr, 1, `${what}: the tests' screenshots are at one device pixel a CSS pixel`);
  // A screenshot is of the last frame painted (WebKitGTK's lags a frame behind otherwise).
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  checkWholePixels(await tab.screenshot(), m, expected, what);
}

for (const engine of engines) {
  const missing = engine.missing();
  const required = process.env.CI === 'true';
  describe(`the page in ${engine.name}`, {skip: missing && !required ? `${engine.name}: ${missing}` : false}, () => {
    let browser;
    before(async () => {
      assert.equal(missing, null, `${engine.name} is needed in CI`);
      browser = await engine.launch();
    });
    after(async () => browser?.close());

    test('the title screen, exact on screen in whole pixels', async () => {
      const native = await nativeRun('seed 1234\n');
      const tab = await openWhole(browser, '?seed=1234', {width: 1000, height: 700});
      await ready(tab);
      await waitForCanvas(tab, native.pixels);
      await checkShown(tab, native.pixels, 'the title screen');
    });

    test('a key script plays to the native last screen, exact on screen, and the same state', async () => {
      const native = await nativeRun(readFileSync(path.join(goldenDir, 'speed_esc.keys'), 'utf8'));
      const tab = await openWhole(browser, '?seed=777&keys=speed_esc', {width: 1400, height: 1000});
      await ended(tab);
      const run = await finalRun(tab);
      assert.equal(run.state, native.dump);
      assert.equal(withoutMarks(run.record), native.record);
      assert.equal(differingPixels(await canvasPixels(tab), native.pixels), 0, 'the canvas keeps the last screen');
      await checkShown(tab, native.pixels, 'the last screen');
    });

    test('live keys reach the game as the native game reads them', async () => {
      const tab = await browser.open(base + '?seed=4321');
      await ready(tab);
      await tab.press(' ');
      await tab.press(' ');
      await inPlay(tab);
      const keys = [['ArrowDown', 'down'], ['ArrowDown', 'down'], ['ArrowRight', 'right'], ['ArrowUp', 'up'],
                    ['ArrowLeft', 'left'], ['+', 'plus'], ['-', 'minus'], ['k', 'k'], ['e', 'e'],
                    ['Tab', null], ['Escape', 'esc']];
      for (const [key] of keys) await tab.press(key);
      await ended(tab);
      const run = await finalRun(tab);
      assert.deepEqual(recordKeys(run.record), ['space', 'space', ...keys.map(([, name]) => name).filter(Boolean)]);
      assert.equal((await nativeRun(run.record)).dump, run.state);
    });

    test('a reload comes back paused on the same day; a second tab is refused', async () => {
      const tab = await browser.open(base + '?seed=31');
      await ready(tab);
      await tab.press(' ');
      await tab.press(' ');
      await inPlay(tab);
      for (const key of ['ArrowDown', 'ArrowRight', '-', '-', '-']) await tab.press(key);
      await waitInPage(tab, () => {
        const game = JSON.parse(localStorage.getItem('porssipeli.game'));
        return game && (game.record.match(/^# at /gm) || []).length >= 3;
      }, undefined, 20000, 'three progress marks saved');
      await tab.reload();
      await waitInPage(tab, () => window.porssipeli && porssipeli.continued && porssipeli.display &&
                                  porssipeli.display.updates > 0 && porssipeli.display.paused,
                       undefined, 20000, 'the game continued, paused');
      const kept = await tab.evaluate(() => JSON.parse(localStorage.getItem('porssipeli.game')).record);
      await checkSameScreen(tab, await nativeAtResume(kept), 'after the reload');

      const second = await browser.newTab(base);
      const message = await waitInPage(second, () => !document.getElementById('message-page').hidden &&
                                                     document.getElementById('message').textContent,
                                       undefined, 20000, 'the second tab\'s message');
      assert.match(message, /auki toisessa välilehdessä/);
      await second.close();
    });

    test('offline after a first visit, the server gone, the page loads and plays', async () => {
      const own = await serve(webDir);
      const address = `http://127.0.0.1:${own.address().port}/`;
      const tab = await browser.open(address + '?seed=3');
      await ready(tab);
      const kept = readFileSync(path.join(webDir, 'sw.js'), 'utf8').match(/kFiles = \[([^\]]*)\]/)[1].match(/'[^']*'/g);
      await waitInPage(tab, async (count) => {
        const registration = await navigator.serviceWorker.ready;
        const cache = await caches.open('porssipeli');
        return !!registration.active && (await cache.keys()).length === count;
      }, kept.length, 30000, `the offline copy of ${kept.length} files`);
      await new Promise((resolve) => {
        own.close(resolve);
        own.closeAllConnections();
      });
      await tab.reload();
      await ready(tab);
      await tab.press(' ');
      await tab.press(' ');
      await inPlay(tab);
      await tab.press('Escape');
      await ended(tab);
      const run = await finalRun(tab);
      assert.deepEqual(recordKeys(run.record), ['space', 'space', 'esc']);
      assert.equal((await nativeRun(run.record)).dump, run.state);
    });

    test('taps alone play: the opening screens, a trade, the end asked and answered', async (t) => {
      const probe = await browser.open(base + '?seed=22', {width: 844, height: 390, touch: true});
      if (!probe.tap) {
        t.skip(`${engine.name}'s driver emulates no touch`);
        return;
      }
      const tab = probe;
      // The centre of an element, in CSS pixels.
      const centre = (selector) => tab.evaluate((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
      }, selector);
      const tap = async (selector) => {
        const {x, y} = await centre(selector);
        await tab.tap(x, y);
      };
      // The game the tests before kept is of another world: the page asks first, and a tap
      // plays the address's world.
      await waitInPage(tab, () => !document.getElementById('shared').hidden || !!(window.porssipeli && porssipeli.display),
                       undefined, 20000, 'the game or the question of the shared world');
      if (await tab.evaluate(() => !document.getElementById('shared').hidden)) await tap('#play-shared');
      await ready(tab);
      // The title's tap and the help screen's, as fast as the driver taps: the second is taken
      // even where it comes before the help screen is drawn.
      await tap('#stage');  // title
      await tap('#stage');  // help
      await inPlay(tab);
      // The game's buttons, where the browser reports no touch screen of its own.
      if (!(await tab.evaluate(() => document.documentElement.classList.contains('touch')))) await tap('#show-controls');
      await tap('#controls [data-key=ArrowDown]');
      await tap('#controls [data-key=ArrowRight]');
      await tap('#end');
      await waitInPage(tab, () => !document.getElementById('ask').hidden, undefined, 10000, 'the question to end');
      await tap('#ask-yes');
      await ended(tab);
      const run = await finalRun(tab);
      assert.deepEqual(recordKeys(run.record), ['space', 'space', 'down', 'right', 'esc']);
      assert.equal((await nativeRun(run.record)).dump, run.state);
    });
  });
}
