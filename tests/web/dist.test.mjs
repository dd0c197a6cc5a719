// The bundle for a static host (make web-dist): the page's files with index.html at the root and
// relative addresses only, and a README; unpacked into a sub-folder of a server on 127.0.0.1 it
// plays there, and inside a frame of another site (a page of the tests' own on localhost): the
// browser's storage, the service worker's scope, the second frame refused, fullscreen.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web_serve.mjs';
import {chromiumArgs, chromiumPath, nativeRun, recordKeys, root, tempDir, waitInPage, webBuildDir} from './support.mjs';

const version = /project\(porssipeli VERSION ([0-9.]+)/.exec(readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8'))[1];
const zip = path.join(webBuildDir, `porssipeli-${version}-web.zip`);
const kFiles = ['README.txt', 'icons/192.png', 'icons/32.png', 'icons/480.png', 'index.html', 'manifest.webmanifest',
                'page.js', 'page_display.js', 'page_reader.js', 'page_store.js', 'page_texts.js', 'porssipeli.js',
                'porssipeli.wasm', 'sw.js'];

let browser, host, framing, folder, framed;

before(async () => {
  // The bundle unpacked into a sub-folder of the host's files.
  const files = tempDir('dist');
  folder = path.join(files, 'games', 'porssipeli');
  mkdirSync(folder, {recursive: true});
  execFileSync('unzip', ['-q', zip, '-d', folder]);
  host = await serve(files);
  const address = `http://127.0.0.1:${host.address().port}/games/porssipeli/`;
  // Another site's page that frames the game.
  const site = tempDir('framing');
  writeFileSync(path.join(site, 'index.html'),
                '<!doctype html><meta charset="utf-8"><title>Another site</title><link rel="icon" href="data:,">' +
                `<iframe id="game" src="${address}?seed=41" width="1000" height="600" ` +
                'allowfullscreen></iframe>');
  framing = await serve(site);
  framed = {site: `http://localhost:${framing.address().port}/`, address};
  browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
});

after(async () => {
  await browser?.close();
  host?.close();
  framing?.close();
});

// A page of its own with every console error, page error and failed or refused request it meets,
// in its frames too.
async function open(context, address) {
  const page = await context.newPage();

  const problems = [];
  page.on('console', (m) => (m.type() === 'error' || m.type() === 'warning') && problems.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`failed request: ${r.url()}`));
  page.on('response', (r) => r.status() >= 400 && problems.push(`HTTP ${r.status()}: ${r.url()}`));
  await page.goto(address);
  return {page, problems};
}

const gameFrame = async (page) => {
  await page.waitForSelector('#game');
  const frame = await (await page.$('#game')).contentFrame();
  await waitInPage(frame, () => !!(window.porssipeli && porssipeli.display && porssipeli.display.updates > 0),
                   undefined, 20000, 'the framed game\'s first frame');
  return frame;
};

describe('the bundle for a static host', () => {
  test('holds the page\'s files, index.html at its root, relative addresses only, and a README', () => {
    const listed = execFileSync('unzip', ['-Z1', zip], {encoding: 'utf8'}).trim().split('\n').sort();
    assert.deepEqual(listed, kFiles);
    const html = readFileSync(path.join(folder, 'index.html'), 'utf8');
    const addresses = [...html.matchAll(/\b(?:src|href)="([^"]*)"/g)].map((m) => m[1]);
    assert.ok(addresses.length >= 5, `${addresses}`);
    for (const address of addresses) assert.doesNotMatch(address, /^(\/|[a-z]+:(?!,))/i, `index.html: ${address}`);
    const manifest = JSON.parse(readFileSync(path.join(folder, 'manifest.webmanifest'), 'utf8'));
    for (const address of [manifest.start_url, manifest.scope, ...manifest.icons.map((i) => i.src)])
      assert.doesNotMatch(address, /^(\/|[a-z]+:)/i, `the manifest: ${address}`);
    assert.match(readFileSync(path.join(folder, 'README.txt'), 'utf8'), /static web host/);
    // The bundle's files are the build's.
    for (const file of kFiles.filter((f) => f !== 'README.txt'))
      assert.ok(readFileSync(path.join(folder, file)).equals(readFileSync(path.join(webBuildDir, 'page', file))), file);
  });

  test('plays from a sub-folder and inside another site\'s frame: storage, service worker, lock, fullscreen', async () => {
    // A profile of its own that allows a frame its storage (a test's usual context is
    // incognito, which refuses it: the test after this one).
    const profile = tempDir('profile');
    mkdirSync(path.join(profile, 'Default'));
    writeFileSync(path.join(profile, 'Default', 'Preferences'),
                  JSON.stringify({profile: {cookie_controls_mode: 0, block_third_party_cookies: false}}));
    const context = await chromium.launchPersistentContext(profile, {executablePath: chromiumPath(), args: chromiumArgs, locale: 'fi-FI', viewport: {width: 1100, height: 700}});
    const own = await open(context, `${framed.address}?seed=5`);
    await waitInPage(own.page, () => !!(window.porssipeli && porssipeli.display && porssipeli.display.updates > 0),
                     undefined, 20000, 'the first frame in the sub-folder');
    await own.page.close();

    const {page, problems} = await open(context, framed.site);
    const frame = await gameFrame(page);
    // The service worker of the sub-folder, registered from inside the frame.
    const scope = await waitInPage(frame, async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active && registration.scope;
    }, undefined, 20000, 'the framed service worker');
    assert.equal(scope, framed.address);
    // Keys reach the framed game once the player has clicked into it.
    await frame.click('#stage');  // title
    await page.keyboard.press('Space');  // help
    await waitInPage(frame, () => porssipeli.display.passes > 0, undefined, 10000, 'play');
    await page.keyboard.press('ArrowDown');
    await waitInPage(frame, () => {
      const saved = JSON.parse(localStorage.getItem('porssipeli.game'));
      return saved && /^# at /m.test(saved.record);
    }, undefined, 20000, 'the framed game saved in the browser');

    // A second frame of the same game is refused.
    const second = await open(context, framed.site);
    await second.page.waitForSelector('#game');
    const secondFrame = await (await second.page.$('#game')).contentFrame();
    await secondFrame.waitForSelector('#message', {state: 'visible', timeout: 20000});
    assert.match(await secondFrame.textContent('#message'), /auki toisessa välilehdessä/);
    await second.page.close();

    // Fullscreen from inside the frame, allowed by allowfullscreen.
    await frame.click('#fullscreen');
    await waitInPage(frame, () => document.fullscreenElement?.id === 'stage', undefined, 10000, 'fullscreen');
    await page.keyboard.press('F11');
    await waitInPage(frame, () => !document.fullscreenElement, undefined, 10000, 'fullscreen left');
    await page.keyboard.press('Escape');
    await waitInPage(frame, () => porssipeli.ended, undefined, 30000, 'the end');
    const run = await frame.evaluate(() => ({record: porssipeli.record, state: porssipeli.state}));
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'down', 'esc']);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    assert.deepEqual([...problems, ...own.problems], []);
    await context.close();
  });

  test('where the browser refuses a frame its storage, the framed game still plays, unsaved', async () => {
    const context = await browser.newContext({locale: 'fi-FI', viewport: {width: 1100, height: 700}});
    const {page, problems} = await open(context, framed.site);
    const frame = await gameFrame(page);
    assert.equal(await frame.evaluate(() => {
      try {
        return localStorage.length >= 0;
      } catch {
        return false;
      }
    }), false, 'this browser refuses the frame its storage');
    await frame.click('#stage');
    await page.keyboard.press('Space');
    await waitInPage(frame, () => porssipeli.display.passes > 0, undefined, 10000, 'play');
    await page.keyboard.press('Escape');
    await waitInPage(frame, () => porssipeli.ended, undefined, 30000, 'the end');
    const run = await frame.evaluate(() => ({record: porssipeli.record, state: porssipeli.state}));
    assert.deepEqual(recordKeys(run.record), ['space', 'space', 'esc']);
    assert.equal((await nativeRun(run.record)).dump, run.state);
    // What the browser says of the refused storage and worker, and nothing else.
    assert.deepEqual(problems.filter((p) => !/denied/i.test(p)), []);
    await context.close();
  });
});
