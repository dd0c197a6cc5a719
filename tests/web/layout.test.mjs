// The page's layout, measured in headless Chromium at the sizes players have: the picture keeps
// its size and place when the game ends and the farewell shows on screen, wrapped as sentences
// where its lines do not fit; the game's buttons go; every control is reachable from the keyboard,
// at least 44 CSS px high, and its label fits it.
import assert from 'node:assert/strict';
import {copyFileSync, mkdirSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {
  chromiumArgs, chromiumPath, ended, nativeRun, pageOpener, recordKeys, screensDir, waitInPage, webDir,
} from './support.mjs';

let browser, server, openPage;

before(async () => {
  server = await serve(webDir);
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  openPage = pageOpener(browser, `http://127.0.0.1:${server.address().port}/`);
  mkdirSync(screensDir, {recursive: true});
});

after(async () => {
  await browser?.close();
  server?.close();
});

const ready = (page) => page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0);
const inPlay = (page) => page.waitForFunction(() => porssipeli.display.passes > 0, null, {timeout: 10000});
const touch = {isMobile: true, hasTouch: true};

// The picture's place and size in CSS pixels, and where the display put the screen in it.
const picture = (page) => page.evaluate(() => {
  const r = (id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    return {x: b.x, y: b.y, w: b.width, h: b.height};
  };
  return {stage: r('stage'), canvas: r('screen'), fit: porssipeli.display.fit};
});

// The layouts players have: phones upright and on their side, a tablet, laptops and a 4K screen.
const layouts = [
  ['phone upright', {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, ...touch}],
  ['phone on its side', {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, ...touch}],
  ['tablet', {viewport: {width: 1024, height: 768}, deviceScaleFactor: 2, ...touch}],
  ['laptop', {viewport: {width: 1366, height: 768}, deviceScaleFactor: 1}],
  ['desktop', {viewport: {width: 1920, height: 1080}, deviceScaleFactor: 1}],
  ['4K screen', {viewport: {width: 3840, height: 2160}, deviceScaleFactor: 2}],
];

// How the farewell's paragraphs break into lines: per paragraph its width, and per rendered line
// its width and the width of the word that begins the next line (CSS pixels).
const farewellLines = (page) => page.evaluate(() => [...document.querySelectorAll('#farewell > span')].map((span) => {
  const text = span.firstChild;
  const lines = [];
  for (const word of text.data.matchAll(/\S+/g)) {
    const range = document.createRange();
    range.setStart(text, word.index);
    range.setEnd(text, word.index + word[0].length);
    const rects = [...range.getClientRects()].filter((r) => r.width > 0);
    const first = rects[0], last = rects[rects.length - 1];
    const line = lines[lines.length - 1];
    if (line && Math.abs(line.top - first.top) < 2 && rects.length === 1) {
      line.right = last.right;
    } else {
      if (line) line.next = first.right - first.left;
      lines.push({top: last.top, left: first.left, right: last.right});
    }
  }
  const box = span.getBoundingClientRect();
  return {width: box.width, lines: lines.map((l) => ({width: l.right - l.left, next: l.next}))};
}));

describe('the page\'s layout', () => {
  for (const [name, options] of layouts) {
    const {width, height} = options.viewport;
    const what = `${name}, ${width}x${height}@${options.deviceScaleFactor}`;
    test(`${what}: the picture keeps its size and place at the end, and the farewell shows`, async () => {
      const {page, problems, close} = await openPage('?seed=12', options);
      await ready(page);
      const press = async (selector, key) => (options.hasTouch ? page.tap(selector) : page.keyboard.press(key));
      await press('#stage', 'Space');
      await press('#stage', 'Space');
      await inPlay(page);
      await press('#controls [data-key=ArrowDown]', 'ArrowDown');
      const before = await picture(page);
      if (options.hasTouch) {
        await page.tap('#end');
        await page.tap('#ask-yes');
      } else {
        await page.keyboard.press('Escape');
      }
      await ended(page);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const end = await picture(page);
      assert.deepEqual(end, before, 'the stage, the canvas and the picture in it are where they were');

      const native = await nativeRun((await page.evaluate(() => porssipeli.record)));
      assert.equal(await page.textContent('#farewell'), native.farewell, 'the farewell\'s text as the game wrote it');
      // On screen: the farewell's first line and the buttons after it, clear of the picture.
      const view = {x: 0, y: 0, width, height};
      const inView = (b) => b && b.x >= view.x && b.y >= view.y && b.x + b.width <= width && b.y + b.height <= height;
      const farewell = await page.locator('#farewell > span').first().boundingBox();
      assert.ok(farewell.y >= 0 && farewell.y + 20 <= height, `the farewell starts on screen: ${JSON.stringify(farewell)}`);
      assert.ok(farewell.x >= 0 && farewell.x + farewell.width <= width, 'the farewell is as wide as the screen at most');
      const stage = end.stage;
      assert.ok(farewell.x >= stage.x + stage.w - 0.5 || farewell.y >= stage.y + stage.h - 0.5,
                'the farewell is beside or under the picture');
      assert.ok(inView(await page.locator('#new-game-end').boundingBox()) ||
                await page.evaluate(() => {
                  // Below the fold of the side panel only where the panel scrolls to it.
                  const side = document.getElementById('side');
                  return side.scrollHeight > side.clientHeight;
                }), 'the new game\'s button is on screen or the panel scrolls to it');
      for (const gone of ['#toolbar', '#controls', '#hint'])
        assert.equal(await page.isVisible(gone), false, `${gone} goes when the game is over`);
      // Sentences, not 75-column lines: a line breaks only where the next word would not fit on
      // it, and no line is wider than its paragraph.
      const space = await page.evaluate(() => {
        const probe = document.createElement('span');
        probe.textContent = ' ';
        document.getElementById('farewell').append(probe);
        const w = probe.getBoundingClientRect().width;
        probe.remove();
        return w;
      });
      for (const paragraph of await farewellLines(page)) {
        for (const line of paragraph.lines) {
          assert.ok(line.width <= paragraph.width + 1, `a line of ${line.width} px in ${paragraph.width} px`);
          if (line.next !== undefined) {
            assert.ok(line.width + space + line.next > paragraph.width - 1,
                      `a line of ${line.width.toFixed(0)} px broke before a word of ${line.next.toFixed(0)} px, ` +
                      `in ${paragraph.width.toFixed(0)} px`);
          }
        }
      }
      const file = `end-${name.replace(/ /g, '-')}-${width}x${height}.png`;
      await page.screenshot({path: path.join(screensDir, file)});
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test('in fullscreen an Esc asks, locked or not; the farewell shows inside the fullscreen stage', async () => {
    const {page, problems, close} = await openPage('?seed=14', {viewport: {width: 1280, height: 800}});
    await ready(page);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ask', {state: 'visible'});
    await page.keyboard.press('Enter');
    await ended(page);
    const placement = await page.evaluate(() => ({
      fullscreen: document.fullscreenElement?.id || null,
      inside: !!document.fullscreenElement && document.fullscreenElement.contains(document.getElementById('farewell')),
    }));
    // Where the lock kept fullscreen, the farewell is in it; where Esc left it, beside the picture.
    if (placement.fullscreen) assert.equal(placement.inside, true, 'the farewell is inside the fullscreen stage');
    assert.equal(await page.isVisible('#farewell'), true);
    assert.equal(await page.isVisible('#new-game-end'), true);
    const run = await page.evaluate(() => window.porssipeli);
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'esc']);
    await page.screenshot({path: path.join(screensDir, 'end-fullscreen-1280x800.png')});
    assert.deepEqual(problems, []);
    await close();
  });

  test('the toolbar works from the keyboard: Tab reaches every control, Enter and Space press it, other keys play', async () => {
    const {page, problems, close} = await openPage('?seed=15', {viewport: {width: 1366, height: 768}});
    await ready(page);
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await inPlay(page);
    // Tab goes through the page's controls, the record's loading among them, by their names.
    const reached = [];
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.tagName.toLowerCase();
      }));
    }
    for (const id of ['fullscreen', 'pause', 'new-game', 'picture-mode', 'show-controls', 'load-record-button'])
      assert.ok(reached.includes(id), `Tab reaches ${id}: ${reached}`);
    const named = await page.getByRole('button', {name: 'Jatka tallenteesta…'});
    assert.equal(await named.count(), 1, 'the record\'s loading is a button with its name');

    // Focused, Enter presses the pause and Space presses it again; an arrow still plays.
    await page.focus('#pause');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => porssipeli.display.paused);
    assert.equal(await page.getAttribute('#pause', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('#pause'), 'Tauko päällä');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'pause', 'the focus stays to Tab on');
    await page.keyboard.press(' ');
    await page.waitForFunction(() => !porssipeli.display.paused);
    assert.equal(await page.getAttribute('#pause', 'aria-pressed'), 'false');
    assert.equal(await page.textContent('#pause'), 'Tauko');
    await page.keyboard.press('ArrowDown');
    // The Pause key shows on the control too.
    await page.keyboard.press('Pause');
    await page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'true');
    await page.keyboard.press('x');  // ends the pause, and goes nowhere
    await page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'false');

    // The record's button opens the file chooser: it clicks the file input (whose chooser is
    // kept shut here).
    await page.evaluate(() => document.getElementById('load-record').addEventListener('click', (e) => {
      e.preventDefault();
      window.chosen = (window.chosen || 0) + 1;
    }));
    await page.focus('#load-record-button');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chosen), 1, 'Enter on the record\'s button opens the chooser');

    // A pointer's click leaves no focus behind.
    await page.click('#pause');
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    await page.click('#pause');
    await page.waitForFunction(() => !porssipeli.display.paused);
    // Two presses before the worker has told of the first: paused, then on again (the worker
    // decides, where the hold is known), and the game runs.
    const before = await page.evaluate(() => porssipeli.display.passes);
    await page.evaluate(() => {
      const button = document.getElementById('pause');
      button.click();
      button.click();
    });
    // A second of play after them (3450 passes), which a game left paused never comes to.
    await page.waitForFunction((p) => !porssipeli.display.paused && porssipeli.display.passes > p + 3450, before);
    await page.keyboard.press('Escape');
    await ended(page);
    const run = await page.evaluate(() => window.porssipeli);
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'down', 'esc']);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    assert.deepEqual(problems, []);
    await close();
  });

  // Every control shown, its height and whether its label fits on one line inside it.
  const controls = (page) => page.evaluate(() => {
    const shown = [...document.querySelectorAll('button, .button, summary')].filter((e) => e.getClientRects().length);
    return shown.map((e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      return {label: e.textContent.trim(), height: e.getBoundingClientRect().height,
              overflow: e.scrollWidth > e.clientWidth, lines: tops.size};
    });
  });

  for (const [viewport, deviceScaleFactor] of [[{width: 844, height: 390}, 3], [{width: 1024, height: 768}, 2]]) {
    test(`every control is at least 44 px high and its label fits it, at ${viewport.width}x${viewport.height}`, async () => {
      const {page, problems, close} = await openPage('?seed=16', {viewport, deviceScaleFactor, ...touch});
      await ready(page);
      const found = await controls(page);
      assert.ok(found.length >= 15, `${found.length} controls shown`);
      for (const c of found) {
        assert.ok(c.height >= 44, `"${c.label}" is ${c.height} px high`);
        assert.equal(c.overflow, false, `"${c.label}" overflows its button`);
        assert.ok(c.lines <= 1, `"${c.label}" breaks onto ${c.lines} lines`);
      }
      assert.deepEqual(problems, []);
      await close();
    });
  }

  // The picture modes the page asks its worker for (the start's, then each change), from the
  // messages it posts.
  const logModes = (context) => context.addInitScript(() => {
    window.askedModes = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function(m, ...rest) {
      if (m && m.start) askedModes.push(m.start.display.mode);
      if (m && m.display === 'mode') askedModes.push(m.mode);
      return post.call(this, m, ...rest);
    };
  });
  const asked = (page) => page.evaluate(() => askedModes[askedModes.length - 1]);
  // The largest 4:3 picture in the canvas, in device pixels: sharp fill's height.
  const sharpFillHeight = (page) => page.evaluate(() => {
    const {w, h} = porssipeli.display.space;
    return Math.min(h, Math.floor((w * 3) / 4));
  });
  const fitShown = (page, mode) => page.waitForFunction((m) => {
    const d = porssipeli.display;
    return d.fit && d.fit.mode === m && d.fit.w <= d.space.w && d.fit.h <= d.space.h &&
           (m === 0 || d.fit.h === Math.min(d.space.h, Math.floor((d.space.w * 3) / 4)));
  }, mode, {timeout: 10000});

  // A phone on its side fills the picture sharply, a fifth larger than whole pixels, unless the
  // player chose a way; upright, on a tablet and on a laptop the worker's rule chooses (-1).
  const phoneModes = [
    ['a phone on its side', layouts[1][1], null, 1],
    ['a phone on its side, whole pixels chosen', layouts[1][1], '0', 0],
    ['a phone upright', layouts[0][1], null, -1],
    ['a tablet on its side', layouts[2][1], null, -1],
    ['a laptop', layouts[3][1], null, -1],
  ];
  for (const [what, options, chosen, mode] of phoneModes) {
    test(`the picture's mode on ${what}: ${mode}`, async () => {
      const {page, problems, close} = await openPage('?seed=18', options, async (context) => {
        await logModes(context);
        if (chosen !== null) await context.addInitScript((m) => localStorage.setItem('porssipeli.picture', m), chosen);
      });
      await ready(page);
      assert.equal(await asked(page), mode);
      if (mode === 1) {
        await fitShown(page, 1);
        const {fit} = await picture(page);
        assert.equal(fit.h, await sharpFillHeight(page));
        assert.ok(fit.h >= 1.15 * 480 * fit.scale, `${fit.h} px high, whole pixels ${480 * fit.scale}`);
      } else if (mode === 0) {
        await fitShown(page, 0);
      }
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test('a phone turned on its side fills sharply, turned upright again the rule chooses as before', async () => {
    const {page, problems, close} = await openPage('?seed=18', layouts[0][1], logModes);
    await ready(page);
    const upright = await picture(page);
    assert.equal(await asked(page), -1);
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => askedModes[askedModes.length - 1] === 1);
    await fitShown(page, 1);
    assert.equal((await picture(page)).fit.h, await sharpFillHeight(page));
    await page.setViewportSize({width: 390, height: 844});
    await page.waitForFunction(() => askedModes[askedModes.length - 1] === -1);
    await page.waitForFunction((fit) => JSON.stringify(porssipeli.display.fit) === fit, JSON.stringify(upright.fit),
                               {timeout: 10000});
    assert.deepEqual(problems, []);
    await close();
  });

  test('upright on a phone a one-line hint says the picture is larger on its side; on its side it goes', async () => {
    const {page, problems, close} = await openPage('?seed=17', layouts[0][1]);
    await ready(page);
    assert.equal(await page.isVisible('#rotate-hint'), true);
    assert.equal(await page.textContent('#rotate-hint'), 'Käännä puhelin vaakaan: kuva on silloin suurempi.');
    const hint = await page.evaluate(() => {
      const e = document.getElementById('rotate-hint');
      return {overflow: e.scrollWidth > e.clientWidth, height: e.getBoundingClientRect().height,
              lineHeight: parseFloat(getComputedStyle(e).lineHeight)};
    });
    assert.ok(!hint.overflow && hint.height < 1.5 * hint.lineHeight, `one line: ${JSON.stringify(hint)}`);
    await page.screenshot({path: path.join(screensDir, 'phone-upright-hint.png')});
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => !document.getElementById('rotate-hint').getClientRects().length);
    assert.deepEqual(problems, []);
    await close();
  });

  // A browser with only the prefixed fullscreen call (older iPadOS), and one with none (Safari on
  // an iPhone).
  const fullscreens = [
    ['only the prefixed call', () => { delete Element.prototype.requestFullscreen; }, true],
    ['no fullscreen at all', () => {
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
    }, false],
  ];
  for (const [what, browserHas, fullscreen] of fullscreens) {
    test(`the fullscreen control with ${what}`, async () => {
      const {page, problems, close} =
          await openPage('?seed=18', {viewport: {width: 1024, height: 768}, deviceScaleFactor: 2, ...touch},
                         (context) => context.addInitScript(browserHas));
      await ready(page);
      await page.tap('#fullscreen');
      if (fullscreen) {
        await page.waitForFunction(() => document.webkitFullscreenElement?.id === 'stage');
        assert.equal(await page.isVisible('#fullscreen-help'), false);
      } else {
        await page.waitForSelector('#fullscreen-help', {state: 'visible'});
        assert.match(await page.textContent('#fullscreen-help'), /kotivalikkoon/);
        assert.equal(await page.evaluate(() => document.fullscreenElement), null);
      }
      assert.deepEqual(problems, []);
      await close();
    });
  }
});
