// The page's hints, its sharing of the world and a player who cannot see the picture, in headless
// Chromium: the first tap and a waiting board question said beside the picture, the seed in the
// address (and a shared world that never overwrites the kept game), the record downloaded during
// play, and the game read aloud into a polite log, from facts the worker tells only while the
// switch is on.
import assert from 'node:assert/strict';
import {copyFileSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {chromiumArgs, chromiumPath, goldenDir, pageOpener, tempDir} from './support.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
let browser, server, openPage;

before(async () => {
  const scripts = tempDir('reading-scripts');
  copyFileSync(path.join(goldenDir, 'questions.keys'), path.join(scripts, 'questions.keys'));
  // The winner's game with its script ending before the box: the box then waits for the
  // player's key, as in a game played live.
  const winner = readFileSync(path.join(goldenDir, 'winner.keys'), 'utf8');
  writeFileSync(path.join(scripts, 'winner_open.keys'), winner.replace(/^[0-9]+ q\n/m, ''));
  server = await serve([path.join(here, '../../build-web/page'), scripts]);
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
  openPage = pageOpener(browser, `http://127.0.0.1:${server.address().port}/`);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Before the page's own script: the log's lines as they come ([kind, text, ms]), the worker's
// facts messages counted, and the switch set where reading is given.
const watch = (reading) => async (context) => {
  await context.addInitScript((on) => {
    if (on !== null && !sessionStorage.getItem('watched')) {
      localStorage.setItem('porssipeli.reading', on ? '1' : '0');
      sessionStorage.setItem('watched', '1');
    }
    window.logged = [];
    window.factsTold = 0;
    const Real = window.Worker;
    window.Worker = class extends Real {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (e) => e.data && e.data.display === 'facts' && ++window.factsTold);
      }
    };
    document.addEventListener('DOMContentLoaded', () => {
      new MutationObserver((records) => {
        for (const r of records)
          for (const n of r.addedNodes) window.logged.push([n.dataset.kind, n.textContent, performance.now()]);
      }).observe(document.getElementById('read-aloud'), {childList: true});
    });
  }, reading);
};

const logged = (page, kinds) =>
  page.evaluate((k) => window.logged.filter((l) => k.includes(l[0])), kinds);
const waitForLogged = (page, kind, count, timeout = 30000) =>
  page.waitForFunction(([k, n]) => window.logged.filter((l) => l[0] === k).length >= n, [kind, count],
                       {timeout});
const kStatus = /^Rahaa -?[0-9]+, omaisuus -?[0-9]+, sija ([1-9]|10)\.$/;

describe('the game read aloud', () => {
  test('a scripted game\'s events are said as listed, the timed status at most every 10 s', async () => {
    const expected = readFileSync(path.join(here, 'read_aloud/questions.txt'), 'utf8').trimEnd().split('\n');
    const {page, problems, close} = await openPage('?keys=questions', {}, watch(true));
    // The script's last question stays unanswered: the list is whole once it is said, and a
    // second timed status comes ten seconds after the first.
    await waitForLogged(page, 'question', 3);
    await waitForLogged(page, 'timed', 2);
    const events = (await logged(page, ['cursor', 'question', 'winner'])).map((l) => l[1]);
    assert.deepEqual(events, expected);
    const timed = await logged(page, ['timed']);
    for (const [, text] of timed) assert.match(text, kStatus);
    for (let i = 1; i < timed.length; ++i)
      assert.ok(timed[i][2] - timed[i - 1][2] >= 10000 - 5, `timed lines ${timed[i][2] - timed[i - 1][2]} ms apart`);
    // F2 asks for the status at once, and never reaches the game.
    const passesBefore = await page.evaluate(() => porssipeli.display.passes);
    await page.keyboard.press('F2');
    await waitForLogged(page, 'asked', 1, 5000);
    const [[, asked]] = await logged(page, ['asked']);
    assert.match(asked, kStatus);
    assert.ok(await page.evaluate((p) => porssipeli.display.passes >= p && !porssipeli.display.paused, passesBefore));

    // The region and the picture as a screen reader meets them.
    const cdp = await page.context().newCDPSession(page);
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const roles = nodes.filter((n) => !n.ignored).map((n) => [n.role && n.role.value, n.name && n.name.value]);
    assert.ok(roles.some(([role, name]) => role === 'log' && name === 'Peli luettuna'), JSON.stringify(roles));
    assert.ok(roles.some(([role, name]) => role === 'application' &&
                                          name === 'Pörssipeli: pelin näppäimet toimivat täällä'));
    assert.equal(await page.getAttribute('#screen', 'tabindex'), '0');
    assert.equal(await page.getAttribute('#reading', 'aria-pressed'), 'true');
    assert.deepEqual(problems, []);
    await close();
  });

  test('the winner\'s box is said', async () => {
    const {page, close} = await openPage('?keys=winner_open', {}, watch(true));
    // Ten years of fast days: about a minute at the game's pace.
    await waitForLogged(page, 'winner', 1, 150000);
    const [[, text]] = await logged(page, ['winner']);
    assert.equal(text, 'Hirvi Peruna voitti: hävisit pelin.');
    assert.equal(await page.evaluate(() => porssipeli.display.waitingForKey), true);
    await close();
  });

  test('off by default the worker tells no facts; the switch turns them on and is remembered', async () => {
    const {page, problems, close} = await openPage('?keys=questions', {}, watch(null));
    // A waiting board question is said beside the picture for a few seconds, switch or not.
    await page.waitForSelector('#question-hint', {state: 'visible', timeout: 30000});
    assert.match(await page.textContent('#question-hint'), /Hallitus kysyy/);
    await page.waitForSelector('#question-hint', {state: 'hidden', timeout: 30000});
    assert.equal(await page.evaluate(() => window.factsTold), 0);
    assert.equal(await page.isHidden('#read-aloud'), true);
    assert.equal(await page.getAttribute('#reading', 'aria-pressed'), 'false');
    await page.click('#reading');
    await page.waitForFunction(() => window.factsTold > 0 && window.logged.length > 0, null, {timeout: 10000});
    assert.equal(await page.isVisible('#read-aloud'), true);
    await page.reload();
    await page.waitForFunction(() => window.porssipeli && porssipeli.display, null, {timeout: 10000});
    assert.equal(await page.getAttribute('#reading', 'aria-pressed'), 'true');
    await page.waitForFunction(() => window.factsTold > 0, null, {timeout: 10000});
    assert.deepEqual(problems, []);
    await close();
  });
});

describe('the page\'s hints', () => {
  test('a touch screen is told that a tap on the picture starts the game', async () => {
    const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const {page, close} = await openPage('?seed=5', phone);
    await page.waitForSelector('#tap-hint', {state: 'visible', timeout: 10000});
    assert.equal(await page.textContent('#tap-hint'), 'Napauta kuvaa: peli alkaa.');
    for (let i = 0; i < 2; ++i) {
      await page.waitForFunction(() => porssipeli.display.waitingForKey, null, {timeout: 10000});
      await page.tap('#stage');
    }
    await page.waitForFunction(() => porssipeli.display.passes > 0, null, {timeout: 10000});
    assert.equal(await page.isHidden('#tap-hint'), true);
    await close();
  });

  test('a screen without touch shows no tap hint', async () => {
    const {page, close} = await openPage('?seed=5');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.waitingForKey,
                               null, {timeout: 10000});
    assert.equal(await page.isHidden('#tap-hint'), true);
    await close();
  });
});

describe('sharing the world', () => {
  const savedRecord = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('porssipeli.game')).record);
  const seedOf = (record) => Number(/^seed ([0-9]+)/m.exec(record)[1]);

  test('the address carries the seed, the record downloads during play, a shared world asks first',
       async () => {
    const {page, context, problems, close} = await openPage('');
    await page.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.waitingForKey,
                               null, {timeout: 10000});
    for (const key of ['Space', 'Space']) await page.keyboard.press(key);
    await page.waitForFunction(() => porssipeli.display.passes > 0, null, {timeout: 10000});
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => /[?&]seed=[0-9]+/.test(location.search), null, {timeout: 10000});
    await page.waitForFunction(() => localStorage.getItem('porssipeli.game') !== null, null, {timeout: 10000});
    const mine = seedOf(await savedRecord(page));
    assert.equal(new URL(page.url()).searchParams.get('seed'), String(mine));

    // During play the record downloads as it stands.
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-now')]);
    const file = path.join(tempDir('record'), download.suggestedFilename());
    await download.saveAs(file);
    assert.equal(download.suggestedFilename(), `porssipeli-${mine}.keys`);
    assert.equal(seedOf(readFileSync(file, 'utf8')), mine);
    assert.equal(await page.evaluate(() => porssipeli.ended), false);
    await page.close();

    const other = (mine + 1) % 65536;
    await (async () => {
      const probe = await context.newPage();
      await probe.goto(new URL(page.url()).origin + '/?seed=' + other);
      // Asked first: the kept game goes on where the player says so.
      await probe.waitForSelector('#shared', {state: 'visible', timeout: 10000});
      assert.match(await probe.textContent('#shared-text'), new RegExp(`siemen ${other}.*siemen ${mine}`));
      await probe.click('#go-on-mine');
      await probe.waitForFunction(() => window.porssipeli && porssipeli.display, null, {timeout: 10000});
      assert.equal(await probe.evaluate(() => porssipeli.continued), true);
      await probe.close();
    })();

    // Or the shared world, unsaved: the kept game stays as it was.
    const shared = await context.newPage();
    await shared.goto(new URL(page.url()).origin + '/?seed=' + other);
    await shared.waitForSelector('#shared', {state: 'visible', timeout: 10000});
    const kept = await savedRecord(shared);
    await shared.click('#play-shared');
    await shared.waitForFunction(() => window.porssipeli && porssipeli.display && porssipeli.display.waitingForKey,
                                 null, {timeout: 10000});
    for (const key of ['Space', 'Space', 'ArrowRight']) await shared.keyboard.press(key);
    await shared.waitForFunction(() => porssipeli.display.passes > 1000, null, {timeout: 10000});
    assert.equal(await shared.evaluate(() => porssipeli.saving), false);
    assert.equal(await savedRecord(shared), kept);
    assert.equal(seedOf(kept), mine);
    assert.equal(new URL(shared.url()).searchParams.get('seed'), String(other));
    assert.deepEqual(problems, []);
    await close();
  });
});
