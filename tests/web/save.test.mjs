// The page's saved game has one writer and says how saving goes, in headless Chromium: a second
// tab, with the browser's locks or with the page's own lease where they are missing, is told and
// its new game is unsaved, leaving the first tab's save alone; a storage that is full or turned
// off is said at once and for as long as it lasts, with the record to download; a stored game the
// page cannot read is said, kept and offered as a download until a new game.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {chromiumArgs, chromiumPath, pageOpener, recordKeys, tempDir, waitInPage, webDir} from './support.mjs';

let browser, server, base, openPage;

before(async () => {
  server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  openPage = pageOpener(browser, base);
});

after(async () => {
  await browser?.close();
  server?.close();
});

const kGameKey = 'porssipeli.game';
const showing = (page) => page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.updates > 0,
                                               null, {timeout: 30000});
const inPlay = (page) => page.waitForFunction(() => porssipeli.display.passes > 0, null, {timeout: 30000});
const stored = (page) => page.evaluate((key) => localStorage.getItem(key), kGameKey);
const savedGame = async (page) => JSON.parse(await stored(page));
// The save line's state ('saved-here', 'save-failed', 'taken-over'), once it is `want`.
const saveState = (page, want, what) => waitInPage(page, (w) => {
  const line = document.getElementById('save-state');
  return line && !line.hidden && line.dataset.state === w;
}, want, 20000, what);

async function download(page, selector) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const to = path.join(tempDir('save-download'), file.suggestedFilename());
  await file.saveAs(to);
  return readFileSync(to, 'utf8');
}

// Plays past the title screens and makes a trade; gives the saved game once it holds the trade.
async function playAndTrade(page) {
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await inPlay(page);
  await page.keyboard.press('ArrowRight');
  return waitInPage(page, (key) => {
    const saved = JSON.parse(localStorage.getItem(key));
    return saved && / right\n/.test(saved.record) && saved;
  }, kGameKey, 20000, 'the trade saved');
}

describe('the page\'s saved game', () => {
  for (const locks of [true, false]) {
    test(`a second tab ${locks ? 'with the browser\'s locks' : 'without navigator.locks (the page\'s lease)'} is told, ` +
         'and its new games are unsaved and leave the first tab\'s save alone', async () => {
      const {page, problems, context, close} = await openPage('?seed=31', {}, async (c) => {
        if (!locks) await c.addInitScript(() => { delete Navigator.prototype.locks; });
      });
      await showing(page);
      assert.equal(await page.evaluate(() => 'locks' in navigator), locks);
      const first = await playAndTrade(page);
      assert.match(first.record, /^seed 31\n/);

      const second = await context.newPage();
      const dialogs = [];
      second.on('dialog', (d) => {
        dialogs.push(d.message());
        d.dismiss();
      });
      await second.goto(base);
      await second.waitForSelector('#message', {state: 'visible', timeout: 20000});
      assert.match(await second.textContent('#message'), /auki toisessa välilehdessä/);
      // Its new game plays here, unsaved, and asks nothing.
      await second.click('#new-game-error');
      await showing(second);
      await second.keyboard.press('Space');
      await second.keyboard.press('Space');
      await inPlay(second);
      await second.keyboard.press('ArrowLeft');
      // The toolbar's new game too: a new unsaved game at once, no question.
      await Promise.all([second.waitForEvent('load'), second.click('#new-game')]);
      await showing(second);
      assert.equal(await second.isVisible('#message'), false, 'no message for the new unsaved game');
      assert.equal(await second.evaluate(() => porssipeli.saving), false);
      assert.deepEqual(dialogs, []);

      // The first tab still saves its own game, which the second never touched.
      await page.keyboard.press('ArrowRight');
      const later = await waitInPage(page, ([key, before]) => {
        const saved = JSON.parse(localStorage.getItem(key));
        return saved && saved.record.length > before.length && saved.record.split(' right\n').length > 2 && saved;
      }, [kGameKey, first.record], 20000, 'the first tab\'s second trade saved');
      assert.ok(later.record.startsWith(first.record.slice(0, first.record.lastIndexOf(' right\n'))), 'the same game');
      assert.ok(!recordKeys(later.record).includes('left'), 'no key of the second tab in the save');

      // Once the first tab goes, a reload of the second takes the game up: its address carries
      // its own unsaved game's world, so the page asks first.
      await page.close();
      await second.reload();
      await second.waitForSelector('#shared', {state: 'visible', timeout: 20000});
      await second.click('#go-on-mine');
      await second.waitForFunction(() => window.porssipeli && porssipeli.continued && porssipeli.display, null,
                                   {timeout: 30000});
      assert.equal(await second.evaluate(() => porssipeli.saving), true);
      assert.deepEqual(problems, []);
      await close();
    });
  }

  test('two tabs opened at once without navigator.locks: one holds the game, the other is told', async () => {
    const context = await browser.newContext({locale: 'fi-FI'});
    await context.addInitScript(() => { delete Navigator.prototype.locks; });
    const tabs = [await context.newPage(), await context.newPage()];
    await Promise.all(tabs.map((tab) => tab.goto(base)));
    const told = await Promise.all(tabs.map((tab) => waitInPage(tab, () => {
      if (!document.getElementById('message-page').hidden) return 'told';
      return window.porssipeli && porssipeli.display && porssipeli.saving && 'holds';
    }, null, 20000, 'the tab held or told')));
    assert.deepEqual(told.sort(), ['holds', 'told']);
    await context.close();
  });

  // Each way a storage refuses: full (the game's key refused while the rest works), or off (no
  // storage at all, as with site data blocked).
  const refusals = [
    {name: 'full', prepare: () => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function(key, value) {
        if (key === 'porssipeli.game' && window.storageFull) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }, recovers: true},
    {name: 'off', prepare: () => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('off', 'SecurityError'); }});
    }, recovers: false},
  ];
  for (const refusal of refusals) {
    test(`a storage that is ${refusal.name} is said at once and while it lasts, with the record to download`, async () => {
      const {page, problems, close} = await openPage('?seed=32', {}, (c) => c.addInitScript(refusal.prepare));
      await showing(page);
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
      await inPlay(page);
      if (refusal.recovers) {
        await saveState(page, 'saved-here', 'the saved line');
        await page.evaluate(() => { window.storageFull = true; });
      }
      await page.keyboard.press('ArrowRight');
      await saveState(page, 'save-failed', 'the failed save said');
      assert.match(await page.textContent('#save-state'), /ei voi nyt tallentaa/);
      assert.equal(await page.isVisible('#download-unsaved'), true);
      const record = await download(page, '#download-unsaved');
      assert.match(record, /^seed 32\n/);
      assert.ok(recordKeys(record).includes('right'), 'the trade in the downloaded record');
      // Said while it lasts: the next saves fail too.
      await page.keyboard.press('ArrowDown');
      await page.waitForTimeout(1500);
      assert.equal(await page.getAttribute('#save-state', 'data-state'), 'save-failed');
      if (refusal.recovers) {
        await page.evaluate(() => { window.storageFull = false; });
        await page.keyboard.press('ArrowRight');
        await saveState(page, 'saved-here', 'the saved line again');
        assert.equal(await page.isVisible('#download-unsaved'), false);
        const saved = await savedGame(page);
        assert.deepEqual(recordKeys(saved.record).filter((k) => k === 'right').length, 2);
      }
      assert.deepEqual(problems, []);
      await close();
    });
  }

  const unreadable = ['{"record": "seed 1\\n0 sp', '{"record": 5}', '"a text"', 'null'];
  test('a stored game the page cannot read is said, kept and offered until a new game', async () => {
    for (const text of unreadable) {
      const {page, problems, close} = await openPage('', {}, (c) => c.addInitScript(([key, value]) => {
        if (sessionStorage.getItem('planted')) return;
        sessionStorage.setItem('planted', '1');
        localStorage.setItem(key, value);
      }, [kGameKey, text]));
      await page.waitForSelector('#message', {state: 'visible', timeout: 20000});
      assert.match(await page.textContent('#message'), /^Tallennettua peliä ei voi lukea/, text);
      assert.equal(await download(page, '#download-saved'), text);
      assert.equal(await stored(page), text, 'kept as it was');
      // A new game asks first, then goes on as a new game that is saved.
      page.once('dialog', (d) => d.accept());
      await Promise.all([page.waitForEvent('load'), page.click('#new-game-error')]);
      await showing(page);
      assert.equal(await page.evaluate(() => porssipeli.continued), false);
      const saved = await playAndTrade(page);
      assert.match(saved.record, /^seed [0-9]+\n/);
      assert.deepEqual(problems, [], text);
      await close();
    }
  });
});
