// The page as players meet it, in headless Chromium: a phone played by taps, the game kept in the
// browser (a reload, a killed page, a record file, a second tab), offline after a first visit, the
// page's own controls and keys, file://, its messages in English, and its installability. Each
// game it plays replays natively to what the page showed.
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {
  checkSameScreen, chromiumArgs, chromiumPath, differingPixels, ended, goldenDir, nativeAtResume, nativeRun,
  pageOpener, passes, pngPixels, recordKeys, screensDir, tempDir, waitForScreenPixel, waitInPage, webDir,
} from './support.mjs';

let browser, server, base, openPage;

before(async () => {
  server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  openPage = pageOpener(browser, base);
  mkdirSync(screensDir, {recursive: true});
});

after(async () => {
  await browser?.close();
  server?.close();
});

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const inPlay = (page) => page.waitForFunction(() => porssipeli.display.passes > 0, null, {timeout: 10000});
const saved = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('porssipeli.game')));

async function saveDownload(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const file = path.join(tempDir('download'), download.suggestedFilename());
  await download.saveAs(file);
  return file;
}

// Where an element is, in CSS pixels.
const box = (page, selector) => page.locator(selector).boundingBox();
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

describe('the page for players', () => {
  test('a phone plays by taps: the title, a trade, a board question answered, the end; its record replays natively', async () => {
    const {page, problems, close} = await openPage('?seed=22', kPhone);
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    // The controls are there, big enough for a thumb, and never over the picture.
    const picture = await box(page, '#screen');
    assert.ok(picture.width >= 389, `the picture is ${picture.width} CSS px wide`);
    for (const button of await page.locator('#controls button').all()) {
      const b = await button.boundingBox();
      assert.ok(b.width >= 44 && b.height >= 44, `a control of ${b.width}x${b.height}`);
      assert.ok(!overlaps(b, picture) && b.y + b.height <= 844, 'a control over the picture or off the screen');
    }
    assert.equal(await page.isVisible('#hint'), false, 'no key line on a touch screen');
    await page.screenshot({path: path.join(screensDir, 'phone-portrait-title.png')});
    await page.tap('#stage');  // title
    await page.tap('#stage');  // help
    await inPlay(page);
    // The cheapest company is the lowest row: a majority of its 36 shares, then the fastest days.
    for (let i = 0; i < 9; ++i) await page.tap('#controls [data-key=ArrowDown]');
    for (let i = 0; i < 20; ++i) await page.tap('#controls [data-key=ArrowRight]');
    for (let i = 0; i < 34; ++i) await page.tap('#controls [data-key="-"]');
    // The question banner: red over the whole header row.
    const red = (pixel) => pixel === 0xaa0000;
    await waitForScreenPixel(page, 4, 2, red, 60000, 'the question banner');
    await page.screenshot({path: path.join(screensDir, 'phone-portrait-question.png')});
    await page.tap('#controls [data-key=k]');
    await waitForScreenPixel(page, 4, 2, (pixel) => !red(pixel), 10000, 'the answered banner');

    // Landscape: the controls beside the picture, still clear of it.
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForTimeout(300);
    const wide = await box(page, '#screen');
    for (const button of await page.locator('#controls button').all()) {
      const b = await button.boundingBox();
      assert.ok(!overlaps(b, wide), 'a control over the picture in landscape');
      assert.ok(b.y >= 0 && b.y + b.height <= 390 && b.x + b.width <= 844, 'a control off the screen in landscape');
    }
    await page.screenshot({path: path.join(screensDir, 'phone-landscape.png')});

    // Ending asks once.
    await page.tap('#end');
    assert.equal(await page.isVisible('#ask'), true);
    await page.tap('#ask-yes');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.ok(recordKeys(run.record).includes('k'), 'the answer is in the record');
    // The k answered a question: played natively up to its pass, it takes one from the questions
    // owed, where a key of no meaning at the same pass changes nothing.
    const lines = run.record.split('\n');
    const at = lines.findIndex((line) => /^[0-9]+ k$/.test(line));
    const upTo = (key) => `${lines.slice(0, at).join('\n')}\n${lines[at].split(' ')[0]} ${key}\n`;
    const owed = async (key) => JSON.parse((await nativeRun(upTo(key))).dump).questions_owed;
    assert.equal(await owed('k'), (await owed('120')) - 1, 'the k answered the board question');
    const native = await nativeRun(run.record);
    assert.equal(run.state, native.dump);
    const png = pngPixels(readFileSync(await saveDownload(page, '#save-png')));
    assert.equal(differingPixels(png.pixels, native.pixels), 0, 'the page\'s PNG is the native screen');
    assert.deepEqual(problems, []);
    await close();
  });

  test('a reload in the middle of a year, and a killed page, come back paused on the same day and screen', async () => {
    const {page, problems, context, close} = await openPage('?seed=31');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowRight', '-', '-', '-']) await page.keyboard.press(key);
    // A few seconds of play, without keys since, so that the progress marks say how far it went.
    await page.waitForFunction(() => {
      const game = JSON.parse(localStorage.getItem('porssipeli.game'));
      return game && (game.record.match(/^# at /gm) || []).length >= 3;
    }, null, {timeout: 20000, polling: 200});
    const record = (await saved(page)).record;

    for (const how of ['reload', 'kill']) {
      let again = page;
      if (how === 'reload') {
        await page.reload();
      } else {
        // The renderer's process killed, and the page opened afresh in the same browser.
        await page.goto('chrome://crash').catch(() => {});
        await page.close();
        again = await context.newPage();
        await again.goto(base, {waitUntil: 'domcontentloaded'});
      }
      await again.waitForFunction(() => window.porssipeli.continued && porssipeli.display &&
                                        porssipeli.display.updates > 0 && porssipeli.display.paused);
      const kept = (await saved(again)).record;
      const native = await nativeAtResume(kept);
      await checkSameScreen(again, native, how);
      if (how === 'reload') {
        assert.ok(kept.startsWith(record.slice(0, record.lastIndexOf('\n# at'))), 'the saved keys stay');
        // Held until a key, which goes nowhere; then play goes on in the same record.
        const held = (await passes(again)).n;
        await again.waitForTimeout(300);
        assert.equal((await passes(again)).n, held, 'held');
        await again.keyboard.press('x');
        await again.waitForFunction((n) => porssipeli.display.passes > n + 3450, held, {timeout: 10000});
        await again.waitForFunction(() => (JSON.parse(localStorage.getItem('porssipeli.game')).record.match(/^# at /gm) || []).length >= 5);
      } else {
        await again.keyboard.press('x');
        await again.keyboard.press('Escape');
        await ended(again);
        const run = await again.evaluate(() => window.porssipeli);
        const replay = await nativeRun(run.record);
        assert.equal(run.state, replay.dump, 'the whole game, saved and continued twice, replays natively');
        assert.equal(JSON.parse(run.state).seed, 31);
        await again.screenshot({path: path.join(screensDir, 'desktop-farewell.png')});
      }
    }
    assert.deepEqual(problems.filter((p) => !/crash/.test(p)), []);
    await close();
  });

  test('a record file continues; a finished game is marked; a second tab is refused and offered a new game', async () => {
    const native = await nativeRun('seed 1234\n0 space\n0 space\n500 down\n700 right\n', ['--max-days', '2']);
    const file = path.join(tempDir('record'), 'game.keys');
    writeFileSync(file, native.record);
    const {page, problems, context, close} = await openPage('');
    // Loaded first: a page left while its game's worker still loads logs those loads as failed.
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    await page.setInputFiles('#load-record', file);
    await page.waitForFunction(() => window.porssipeli.continued && porssipeli.display && porssipeli.display.paused);
    await checkSameScreen(page, await nativeAtResume(native.record), 'a record file');

    const second = await context.newPage();
    await second.goto(base);
    await second.waitForSelector('#message', {state: 'visible'});
    assert.match(await second.textContent('#message'), /auki toisessa välilehdessä/);
    assert.equal(await second.isVisible('#new-game-error'), true);
    await second.close();

    await page.keyboard.press('x');
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.ok(run.record.startsWith(native.record.trimEnd().split('\n').slice(0, -1).join('\n')), 'the record goes on');
    assert.equal((await nativeRun(run.record)).dump, run.state);
    assert.equal((await saved(page)).finished, false, 'a game ended by Esc can be continued');
    assert.equal(await page.isVisible('#continue-game'), true);
    assert.equal(await page.isVisible('#hint'), false, 'the key hint goes when the game ends');
    assert.deepEqual(problems, []);
    await close();
  });

  test('a won game is finished: its record is refused, the saved game marked so, and a new game starts', async () => {
    const winner = readFileSync(path.join(goldenDir, 'winner.keys'), 'utf8');
    const native = await nativeRun(winner, ['--max-days', '10800']);
    assert.notEqual(JSON.parse(native.dump).winner, null);
    const file = path.join(tempDir('winner'), 'winner.keys');
    writeFileSync(file, native.record);
    const {page, problems, close} = await openPage('');
    // Loaded first: a page left while its game's worker still loads logs those loads as failed.
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    await page.setInputFiles('#load-record', file);
    await page.waitForSelector('#message', {state: 'visible', timeout: 30000});
    assert.match(await page.textContent('#message'), /^Tallennettu peli on jo päättynyt voittoon/);
    assert.equal((await saved(page)).finished, true);
    await page.click('#new-game-error');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    assert.equal(await page.evaluate(() => window.porssipeli.continued), false);
    assert.equal(await saved(page), null);
    assert.deepEqual(problems, []);
    await close();
  });

  test('offline after a first visit, the server gone, the page loads and plays', async () => {
    const own = await serve(webDir);
    const address = `http://127.0.0.1:${own.address().port}/`;
    const context = await browser.newContext({locale: 'fi-FI'});
    const page = await context.newPage();
    await page.goto(address + '?seed=3');
    // Every file of the service worker's list is in its cache.
    const kept = readFileSync(path.join(webDir, 'sw.js'), 'utf8').match(/kFiles = \[([^\]]*)\]/)[1].match(/'[^']*'/g);
    await waitInPage(page, async (count) => {
      const registration = await navigator.serviceWorker.ready;
      const cache = await caches.open('porssipeli');
      return registration.active && (await cache.keys()).length === count;
    }, kept.length, 20000, `the offline copy of ${kept.length} files`);
    await new Promise((resolve) => {
      own.close(resolve);
      own.closeAllConnections();
    });
    await page.reload();
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    await context.close();
  });

  test('the page installs: Chromium reports no installability error', async () => {
    // A profile of its own: a test's usual context is incognito, where nothing installs.
    const context = await chromium.launchPersistentContext(tempDir('profile'),
                                                           {executablePath: chromiumPath(), args: chromiumArgs});
    const page = context.pages()[0] || await context.newPage();
    await page.goto(base);
    await waitInPage(page, async () => (await navigator.serviceWorker.ready).active !== null, null, 20000,
                     'the service worker');
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    await context.close();
  });

  // A player's second tap may come a few milliseconds after the title's: at once, just as the
  // title's wait ends (the page then knows of no screen waiting for a key), or a little later.
  // Both are taken: the help screen passes and the game plays.
  const secondTaps = [
    ['at once', 'at-once'],
    ['as the title\'s wait ends', 'wait-ends'],
    ['3 ms later', 'later'],
  ];
  for (const [what, when] of secondTaps) {
    test(`two taps, the second ${what}: both are taken`, async () => {
      const {page, problems, close} = await openPage('?seed=22', kPhone, (context) => context.addInitScript(() => {
        // The page's worker, to see what it tells the page.
        const Original = window.Worker;
        window.Worker = function(...args) {
          window.gameWorker = new Original(...args);
          return window.gameWorker;
        };
      }));
      await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.waitingForKey);
      await page.evaluate((when) => {
        const stage = document.getElementById('stage');
        if (when === 'wait-ends') {
          gameWorker.addEventListener('message', function second(e) {
            if (e.data.display !== 'waiting' || e.data.waiting) return;
            gameWorker.removeEventListener('message', second);
            stage.click();
          });
        }
        stage.click();
        if (when === 'at-once') stage.click();
        if (when === 'later') setTimeout(() => stage.click(), 3);
      }, when);
      await inPlay(page);
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test('F5 and Tab stay the browser\'s; the end control asks once; a fullscreen Esc asks once', async () => {
    const {page, problems, close} = await openPage('?seed=8', {viewport: {width: 1536, height: 730}, deviceScaleFactor: 1.25});
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    await page.screenshot({path: path.join(screensDir, 'laptop-1536x730@1.25-title.png')});
    await page.evaluate(() => {
      window.prevented = [];
      window.addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
    });
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    await page.keyboard.press('F5');
    await page.keyboard.press('Tab');
    const prevented = new Map(await page.evaluate(() => window.prevented));
    assert.equal(prevented.get('F5'), false);
    assert.equal(prevented.get('Tab'), false);
    assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY', 'Tab moved the focus');

    // The controls work with a mouse too.
    await page.click('#show-controls');
    await page.click('#end');
    assert.equal(await page.isVisible('#ask'), true);
    await page.waitForTimeout(150);
    const held = (await passes(page)).n;
    await page.waitForTimeout(300);
    assert.equal((await passes(page)).n, held, 'the game is held while the page asks');
    await page.click('#ask-no');
    await page.waitForFunction((n) => porssipeli.display.passes > n, held);

    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await page.waitForTimeout(300);
    await page.screenshot({path: path.join(screensDir, 'laptop-fullscreen.png')});
    // Locked or not, Esc asks first: the player is never left in fullscreen on the last screen.
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ask', {state: 'visible'});
    await page.click('#ask-yes');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'esc']);
    assert.deepEqual(problems, []);
    await close();
  });

  test('in fullscreen without the keyboard lock, Esc asks once; the keys answer', async () => {
    const noLock = async (context) =>
      context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'keyboard', {get: () => undefined}));
    const {page, problems, close} = await openPage('?seed=9', {}, noLock);
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    assert.equal(await page.evaluate(() => porssipeli.display.escLocked), false);
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ask', {state: 'visible'});
    await page.keyboard.press('x');  // goes on with the game
    await page.waitForSelector('#ask', {state: 'hidden'});
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ask', {state: 'visible'});
    await page.keyboard.press('Enter');  // ends it
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'down', 'esc']);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    assert.deepEqual(problems, []);
    await close();
  });

  test('file:// explains in one line how to serve the page', async () => {
    const context = await browser.newContext({locale: 'fi-FI'});
    const page = await context.newPage();
    await page.goto('file://' + path.join(webDir, 'index.html'));
    await page.waitForSelector('#message', {state: 'visible'});
    assert.match(await page.textContent('#message'), /file:\/\/.*make web-serve/);
    assert.equal((await page.textContent('#message')).includes('\n'), false);
    await context.close();
  });

  test('where the browser asks for English, every message of the page is in English', async () => {
    for (const [address, message] of [['?seed=abc', /^Bad seed "abc"/], ['?keys=a.b', /^Bad keys "a\.b"/]]) {
      const {page, close} = await openPage(address, {locale: 'en-GB'});
      await page.waitForSelector('#message', {state: 'visible'});
      assert.match(await page.textContent('#message'), message);
      assert.equal(await page.textContent('#new-game-error'), 'New game');
      await close();
    }
    const {page, close} = await openPage('?seed=2', {locale: 'en-US'});
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
    const words = await page.evaluate(() => document.getElementById('game').innerText);
    assert.match(words, /Fullscreen/);
    assert.doesNotMatch(words, /Koko näyttö|Tauko|Uusi peli|Ohjaimet/);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await close();
  });
});
