// The page's half of the web display: the game runs in a worker (web_display.js is its half),
// so that the page's own thread only hands on keys and draws nothing. This half hands the worker
// the stage's canvas and its size in device pixels, maps the page's keys to the game's (a key the
// C++ side names by its index in that side's list, a typed character by its code point), and
// owns fullscreen and the question whether to end. What holds the game is the worker's rule
// (display/holds.h, as the window's): this half hands on the keys, the Pause key and control, the
// hidden tab and its question, and shows the pause the worker tells. It keeps what the worker
// tells of the game for the page and its tests: paused, held, passes, passTime, updates,
// messages, firstFrameAt, fit, waitingForKey; snapshot() gives the screen as a 640x480 canvas.
'use strict';
// canvas: the stage's canvas, which goes to the worker; hooks: onOpen, onAskEnd, onAskKey,
// onFirstFrame, onPlace(fit), onLive, onWaiting(waiting), onQuestion(waiting), onFacts(facts), each
// optional.
function porssipeliDisplay(canvas, worker, hooks) {
  const D = {
    paused: false,         // as the worker last told
    asking: false,         // the page asks whether to end the game: the game is held meanwhile
    waitingForKey: false,  // a screen waits for a key (title, help, winner)
    passes: 0,             // tick-loop passes, and when the last batch of them ended
    passTime: 0,
    updates: 0,            // the canvas updates made
    messages: 0,           // the worker's display messages: none while a screen stands still
    firstFrameAt: 0,       // when the first was shown (ms since the page's start)
    fit: null,             // where the screen is in the canvas: {mode, scale, x, y, w, h}
    frozen: false,         // the game is over: the last screen keeps its place
    escLocked: false,      // in fullscreen, the keyboard lock brings Esc to the page
    named: {},             // the keys that are not text: their index in the C++ side's list
    browser: {},           // the keys that stay the browser's
    open: false,           // the worker's display is open and takes messages
    space: {w: 0, h: 0},   // the canvas's size in device pixels, as last told
    devicePixels: null,    // the same, where the browser tells it
    held: false,           // as last told
    modeAsked: -1,         // the player's choice: -1 none, 0 whole pixels, 1 sharp fill
    lastScreen: null,      // the last screen, kept once the game is over
    screens: new Map(),    // the screens asked for, by the request's number
    screenRequests: 0,
  };
  const modifiers = [
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'Symbol', 'SymbolLock', 'CapsLock', 'NumLock', 'ScrollLock',
  ];
  const has = (table, key) => Object.prototype.hasOwnProperty.call(table, key);
  // What the page tells the worker's display; kept until the display is open.
  const waiting = [];
  const send = (message) => {
    if (D.open) worker.postMessage(message);
    else if (!D.frozen) waiting.push(message);
  };
  // The worker's clock starts with the worker: its times are moved to the page's.
  let workerClock = 0;

  // What the game is handed for the key, or null for a key the game never sees.
  D.codeOf = (e) => {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    // Ctrl and Alt chords are the browser's (AltGr is Ctrl+Alt on some systems).
    if ((e.ctrlKey || e.altKey || e.metaKey) && !altGraph) return null;
    if (has(D.browser, e.key)) return null;
    if (has(D.named, e.key)) return (1 << 24) + D.named[e.key];
    const chars = Array.from(e.key);
    if (chars.length !== 1) return null;
    return (2 << 24) + chars[0].codePointAt(0);
  };

  // An input of the worker's holds, by its name (display/holds.h).
  const input = (name) => send({display: 'input', input: name});
  const tellHidden = () => input(document.hidden ? 'hidden' : 'shown');

  // A code for the game, from a key or a control: the worker's holds say whether it reaches the
  // game (the key that ends a pause does not).
  D.push = (code) => {
    if (D.asking || D.frozen) return;
    send({display: 'key', code});
  };

  // A control's key by the name the key map or a typed character has.
  D.press = (name) => {
    if (has(D.named, name)) D.push((1 << 24) + D.named[name]);
    else if (Array.from(name).length === 1) D.push((2 << 24) + name.codePointAt(0));
  };

  // The "any key" of the screens that wait for one: the worker makes it their key where it finds
  // the game at such a screen (what the page was last told may be a few milliseconds old: a
  // second tap would be lost between the title and the help screen).
  D.pressAny = () => {
    if (D.paused) return D.setPaused(false);
    if (D.open && !D.asking && !D.frozen) send({display: 'tap'});
  };

  // The language button's: the game goes on in the other language, paused.
  D.switchLanguage = () => send({display: 'language'});

  // The Pause key's and the pause control's: the worker pauses, or goes on.
  D.setPaused = (paused) => input(paused ? 'key-pause' : 'resume');
  // The pause button's: the worker, which knows the hold, pauses or ends the pause.
  D.togglePause = () => input('pause-toggle');

  // What the worker tells of its holds.
  const showHolds = (paused, held) => {
    D.paused = paused;
    D.held = held;
    document.documentElement.classList.toggle('paused', paused);
  };

  // The page asks, once, whether to end the game; the game is held while it asks.
  D.setAsking = (asking) => {
    D.asking = asking;
    input(asking ? 'ask-end' : 'answered');
  };

  // The page reads the game aloud: the worker tells the game's facts only while it does.
  D.setReading = (on) => send({display: 'reading', on: !!on});

  // A phone on its side (a touch-first screen whose shorter side is at most 500 CSS px, in
  // landscape): there the picture fills its space sharply unless the player chose otherwise, which
  // gains it about a fifth over whole pixels. Elsewhere the worker's rule chooses.
  const phoneOnItsSide = window.matchMedia &&
                         matchMedia('(pointer: coarse) and (orientation: landscape) and (max-height: 500px)');
  // The mode the worker is asked for: the player's, else the phone's on its side, else the rule.
  const modeToAsk = () => (D.modeAsked >= 0 ? D.modeAsked : phoneOnItsSide && phoneOnItsSide.matches ? 1 : -1);

  D.setMode = (mode) => {
    D.modeAsked = mode;
    send({display: 'mode', mode: modeToAsk()});
  };
  if (phoneOnItsSide) phoneOnItsSide.addEventListener('change', () => send({display: 'mode', mode: modeToAsk()}));

  D.onKey = (e) => {
    if (e.isComposing || e.keyCode === 229) return;
    // The display's own keys.
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) D.toggleFullscreen();
      return;
    }
    if (e.key === 'Pause') {
      e.preventDefault();
      if (!e.repeat) D.setPaused(true);
      return;
    }
    // While the page asks whether to end, the keys answer it.
    if (D.asking && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      if (!e.repeat && !modifiers.includes(e.key) && hooks.onAskKey) hooks.onAskKey(e.key);
      return;
    }
    const code = D.codeOf(e);
    if (code === null) {
      // Not the game's: it ends a pause, unless the browser keeps it as its own.
      if (!modifiers.includes(e.key) && !has(D.browser, e.key) && !D.frozen) input('key-other');
      return;
    }
    e.preventDefault();
    // Esc in fullscreen asks first: without the keyboard lock it has left fullscreen too, and
    // with it the player would be left in fullscreen on the last screen.
    if (e.key === 'Escape' && !D.paused && document.fullscreenElement && hooks.onAskEnd) {
      hooks.onAskEnd();
      return;
    }
    D.push(code);
  };

  D.toggleFullscreen = () => {
    const stage = canvas.parentElement;
    const done = () => {};
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(done);
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen()
          .then(() => {
            // Esc reaches the game in fullscreen too, where the browser can lock it.
            if (navigator.keyboard && navigator.keyboard.lock) {
              return navigator.keyboard.lock(['Escape'])
                  .then(() => { D.escLocked = !!document.fullscreenElement; });
            }
          })
          .catch(done);
    }
  };

  const onFullscreen = () => {
    if (!document.fullscreenElement) {
      D.escLocked = false;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
    D.place();
  };

  // The canvas covers its stage and holds exactly the stage's device pixels (as the browser
  // reports them: then it shows them one to one at any pixel ratio). The worker takes the new
  // size up at the game's next present.
  D.place = () => {
    if (D.frozen) return;
    const dpr = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const w = D.devicePixels ? D.devicePixels.w : Math.round(box.width * dpr);
    const h = D.devicePixels ? D.devicePixels.h : Math.round(box.height * dpr);
    if (w === D.space.w && h === D.space.h) return;
    D.space = {w, h};
    send({display: 'space', w, h});
  };

  // The canvas's size in device pixels, as the browser lays it out.
  const onResize = (entries) => {
    const entry = entries[entries.length - 1];
    const size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    const dpr = window.devicePixelRatio || 1, css = entry.contentRect;
    // Taken only where it agrees with the CSS size (an emulated pixel ratio has it in CSS pixels).
    const agrees = size && Math.abs(size.inlineSize - css.width * dpr) < 1 &&
                   Math.abs(size.blockSize - css.height * dpr) < 1;
    D.devicePixels = agrees ? {w: size.inlineSize, h: size.blockSize} : null;
    D.place();
  };

  // The screen as a 640x480 canvas, as the game last presented it (a promise).
  D.snapshot = () => {
    if (D.lastScreen) return Promise.resolve(D.lastScreen);
    if (!D.open) return Promise.reject(new Error('the game has no screen yet'));
    const id = ++D.screenRequests;
    return new Promise((resolve) => {
      D.screens.set(id, resolve);
      send({display: 'screen', id});
    });
  };

  const screenCanvas = (pixels) => {
    const screen = document.createElement('canvas');
    screen.width = 640;
    screen.height = 480;
    const context = screen.getContext('2d', {willReadFrequently: true});
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), 640, 480), 0, 0);
    return screen;
  };

  // What the worker says of the game.
  D.message = (m) => {
    ++D.messages;
    switch (m.display) {
      case 'batch':
        D.passes = m.passes;
        D.passTime = m.t + workerClock;
        D.updates = m.updates;
        break;
      case 'open':
        D.named = Object.fromEntries(m.named.map((name, i) => [name, i]));
        D.browser = Object.fromEntries(m.browser.map((name, i) => [name, i]));
        D.open = true;
        // What changed while the worker started.
        for (const message of waiting.splice(0)) worker.postMessage(message);
        window.addEventListener('keydown', D.onKey);
        if (hooks.onOpen) hooks.onOpen(D);
        break;
      case 'picture':
        D.fit = m.fit;
        document.documentElement.dataset.picture = m.fit.mode === 0 ? 'whole' : 'sharp';
        if (hooks.onPlace) hooks.onPlace(D.fit);
        break;
      case 'waiting':
        D.waitingForKey = m.waiting;
        if (hooks.onWaiting) hooks.onWaiting(m.waiting);
        break;
      case 'first-frame':
        D.firstFrameAt = performance.now();
        if (hooks.onFirstFrame) hooks.onFirstFrame();
        break;
      case 'holds':
        showHolds(m.paused, m.held);
        break;
      case 'question':
        if (hooks.onQuestion) hooks.onQuestion(m.waiting);
        break;
      case 'facts':
        if (hooks.onFacts) hooks.onFacts(m.facts);
        break;
      case 'live':
        // A continued game's replay is over: it comes back paused (as the holds tell).
        if (hooks.onLive) hooks.onLive();
        break;
      case 'screen': {
        const screen = screenCanvas(m.pixels);
        if (m.id < 0) {
          D.lastScreen = screen;
        } else {
          const resolve = D.screens.get(m.id);
          D.screens.delete(m.id);
          if (resolve) resolve(screen);
        }
        break;
      }
      case 'close':
        window.removeEventListener('keydown', D.onKey);
        D.open = false;
        showHolds(false, false);
        D.frozen = true;
        for (const resolve of D.screens.values()) resolve(D.lastScreen);
        D.screens.clear();
        break;
    }
  };

  // What the worker's display starts with, in the worker's start message.
  D.start = (mode) => {
    if (mode === 0 || mode === 1) D.modeAsked = mode;
    D.place();
    waiting.length = 0;  // the start says all of it
    return {space: D.space, mode: modeToAsk(), hidden: document.hidden};
  };

  // The time of the worker's clock's start on the page's clock.
  D.setWorkerClock = (origin) => { workerClock = origin - performance.timeOrigin; };

  window.addEventListener('resize', D.place);
  document.addEventListener('fullscreenchange', onFullscreen);
  document.addEventListener('visibilitychange', tellHidden);
  if (typeof ResizeObserver !== 'undefined') {
    const observer = new ResizeObserver(onResize);
    try {
      observer.observe(canvas, {box: 'device-pixel-content-box'});
    } catch (e) {
      observer.observe(canvas);
    }
  }
  // A move to a screen of another pixel ratio changes no size: watch the ratio itself.
  const watchRatio = () => {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      D.devicePixels = null;
      D.place();
      watchRatio();
    }, {once: true});
  };
  if (window.matchMedia) watchRatio();
  return D;
}
