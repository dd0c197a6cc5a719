// The three browser engines the page is tested in, behind one small interface: Chromium through
// playwright-core, Firefox ESR through puppeteer-core over WebDriver BiDi, and WebKitGTK's
// MiniBrowser through WebKitWebDriver with selenium-webdriver, under an Xvfb of the tests' own.
// Each is Debian's package; nothing is downloaded. An engine that is not installed is a failure
// where CI=true, and elsewhere a skip with one line saying what is missing.
//
// engine.launch() gives a browser with open(address, {width, height, touch}) -> tab; a tab has
// evaluate(fn, arg) (fn runs in the page, a promise it gives is awaited), screenshot() (a PNG of
// what the browser shows, in its pixels), press(key) (a key's DOM name), tap(x, y) (CSS pixels;
// null where the driver cannot emulate touch), reload(), goto(address), and close(); the browser
// has newTab(address) (a tab in the same profile) and close().
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync} from 'node:fs';
import net from 'node:net';
import path from 'node:path';

import {chromiumArgs, chromiumPath, sleep, tempDir} from './support.mjs';


// An environment whose home and XDG folders are a temporary folder: no browser writes into the
// user's own.
function ownHome(name) {
  const home = tempDir(`${name}-home`);
  const env = {...process.env, HOME: home};
  for (const [variable, sub] of [['XDG_CONFIG_HOME', '.config'], ['XDG_CACHE_HOME', '.cache'],
                                 ['XDG_DATA_HOME', '.local/share'], ['XDG_STATE_HOME', '.local/state'],
                                 ['XDG_RUNTIME_DIR', 'run']]) {
    env[variable] = path.join(home, sub);
    mkdirSync(env[variable], {recursive: true, mode: 0o700});
  }
  return env;
}

function firstOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  return null;
}

const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.once('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const {port} = probe.address();
    probe.close(() => resolve(port));
  });
});

// Resolves once something listens on the port; rejects after timeoutMs.
async function listening(port, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const ok = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (ok) return;
    if (Date.now() > until) throw new Error(`nothing listens on port ${port} after ${timeoutMs} ms`);
    await sleep(50);
  }
}

// An Xvfb of its own on a free display, told by the server itself (-displayfd).
export async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    let told = '';
    xvfb.stdio[3].on('data', (d) => {
      told += d;
      if (told.includes('\n')) resolve(`:${told.trim()}`);
    });
  });
  return {display, stop: () => xvfb.kill()};
}

const chromiumEngine = {
  name: 'Chromium',
  missing() {
    try {
      return existsSync(chromiumPath()) ? null : `no chromium at ${chromiumPath()}`;
    } catch (e) {
      return e.message;
    }
  },
  async launch() {
    const {chromium} = await import('playwright-core');
    const browser = await chromium.launch({executablePath: chromiumPath(), args: chromiumArgs});
    let shared = null;
    const tabOf = (page) => ({
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      screenshot: () => page.screenshot(),
      press: (key) => page.keyboard.press(key === ' ' ? 'Space' : key),
      tap: (x, y) => page.touchscreen.tap(x, y),
      reload: () => page.reload(),
      goto: (address) => page.goto(address),
      close: () => page.close(),
    });
    return {
      async open(address, {width = 1000, height = 700, touch = false} = {}) {
        // One context per browser, so that a second tab shares its storage and locks.
        if (shared) await shared.close();
        shared = await browser.newContext({viewport: {width, height}, hasTouch: touch, locale: 'fi-FI'});
        const page = await shared.newPage();
        await page.goto(address);
        return tabOf(page);
      },
      async newTab(address) {
        const page = await shared.newPage();
        await page.goto(address);
        return tabOf(page);
      },
      close: () => browser.close(),
    };
  },
};

const firefoxPath = () => process.env.PORSSIPELI_FIREFOX || firstOnPath(['firefox-esr', 'firefox']);
const firefoxEngine = {
  name: 'Firefox',
  missing: () => (firefoxPath() && existsSync(firefoxPath()) ? null
                   : 'no firefox-esr (Debian\'s firefox-esr, or set PORSSIPELI_FIREFOX)'),
  async launch() {
    const {default: puppeteer} = await import('puppeteer-core');
    const start = () => puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', executablePath: firefoxPath(), headless: true,
      env: ownHome('firefox'), extraPrefsFirefox: {'intl.accept_languages': 'fi-FI'},
    });
    let browser = await start();
    const tabOf = (page) => ({
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      screenshot: async () => Buffer.from(await page.screenshot({type: 'png'})),
      press: (key) => page.keyboard.press(key),
      tap: (x, y) => page.touchscreen.tap(x, y),
      reload: () => page.reload(),
      goto: (address) => page.goto(address),
      close: () => page.close(),
    });
    let size = null;
    return {
      async open(address, {width = 1000, height = 700} = {}) {
        // A fresh profile for each test, as the other engines have.
        await browser.close();
        browser = await start();
        const page = await browser.newPage();
        size = {width, height};
        await page.setViewport(size);
        await page.goto(address);
        return tabOf(page);
      },
      async newTab(address) {
        const page = await browser.newPage();
        await page.setViewport(size);
        await page.goto(address);
        return tabOf(page);
      },
      close: () => browser.close(),
    };
  },
};

// Debian's MiniBrowser is in libwebkit2gtk-4.1-0, which webkit2gtk-driver brings.
const miniBrowserPath = () => process.env.PORSSIPELI_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
   '/usr/libexec/webkit2gtk-4.1/MiniBrowser'].find(existsSync);
const webkitEngine = {
  name: 'WebKitGTK',
  missing() {
    if (!firstOnPath(['WebKitWebDriver'])) return 'no WebKitWebDriver on PATH (Debian\'s webkit2gtk-driver)';
    if (!miniBrowserPath()) return 'no MiniBrowser (Debian\'s libwebkit2gtk-4.1-0, or set PORSSIPELI_MINIBROWSER)';
    if (!firstOnPath(['Xvfb'])) return 'no Xvfb on PATH (Debian\'s xvfb)';
    return null;
  },
  async launch() {
    const {Builder, Key} = await import('selenium-webdriver');
    const input = await import('selenium-webdriver/lib/input.js');
    const xvfb = await startXvfb();
    const port = await freePort();
    const env = {...ownHome('webkit'), DISPLAY: xvfb.display};
    const service = spawn(firstOnPath(['WebKitWebDriver']), [`--port=${port}`, '--host=127.0.0.1'],
                          {stdio: 'ignore', env});
    try {
      await listening(port, 20000);
    } catch (e) {
      service.kill();
      xvfb.stop();
      throw e;
    }
    const capabilities = {
      'browserName': 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: miniBrowserPath(), args: ['--automation']},
    };
    let driver = null;
    const keys = {
      'ArrowDown': Key.ARROW_DOWN, 'ArrowUp': Key.ARROW_UP, 'ArrowLeft': Key.ARROW_LEFT,
      'ArrowRight': Key.ARROW_RIGHT, 'Escape': Key.ESCAPE, 'Enter': Key.ENTER, 'Tab': Key.TAB,
    };
    // Selenium runs a script's body: the function is called there with its argument.
    const script = (fn, arg) => `return (${fn})(${arg === undefined ? '' : JSON.stringify(arg)});`;
    let handle = null;
    const tabOf = (own) => {
      const at = async () => {
        if (handle !== own) {
          await driver.switchTo().window(own);
          handle = own;
        }
      };
      return {
        evaluate: async (fn, arg) => {
          await at();
          // WebKitWebDriver now and then loses a script's result ("Could not parse script
          // result"): the tests' scripts only read or set the same again, so it is asked again.
          for (let attempt = 1; ; ++attempt) {
            try {
              return await driver.executeScript(script(fn, arg));
            } catch (e) {
              if (attempt >= 3 || !/Could not parse script result/.test(e.message)) throw e;
            }
          }
        },
        screenshot: async () => {
          await at();
          return Buffer.from(await driver.takeScreenshot(), 'base64');
        },
        press: async (key) => {
          await at();
          await driver.actions().sendKeys(keys[key] || key).perform();
        },
        // WebKitWebDriver turns a touch pointer's actions into the mouse's: no touch to emulate.
        tap: null,
        reload: async () => {
          await at();
          await driver.navigate().refresh();
        },
        goto: async (address) => {
          await at();
          await driver.get(address);
        },
        close: async () => {
          await at();
          await driver.close();
          handle = null;
        },
      };
    };
    return {
      async open(address, {width = 1000, height = 700} = {}) {
        if (driver) await driver.quit();
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
        handle = await driver.getWindowHandle();
        // The window's size is its outer size: what the page gets is made the size asked for.
        await driver.manage().window().setRect({width, height});
        const [innerW, innerH] = await driver.executeScript('return [innerWidth, innerHeight];');
        await driver.manage().window().setRect({width: 2 * width - innerW, height: 2 * height - innerH});
        await driver.get(address);
        return tabOf(handle);
      },
      async newTab(address) {
        await driver.switchTo().newWindow('tab');
        handle = await driver.getWindowHandle();
        await driver.get(address);
        return tabOf(handle);
      },
      async close() {
        try {
          if (driver) await driver.quit();
        } finally {
          service.kill();
          xvfb.stop();
        }
      },
    };
  },
};

export const engines = [chromiumEngine, firefoxEngine, webkitEngine];
