// The page: reads the address (?seed=N&keys=NAME), loads the program with a loading line, runs it
// in a worker that draws on the canvas (page_display.js is the display's half here), keeps the
// game's key record in the browser's storage (a trade or an answer within a tenth of a second,
// the progress marks once a second, everything at once when the tab is hidden or goes, so that a
// reload, a closed tab or a crash comes back to the same day; one tab at a time, by a lock or a
// lease of its own; a save that fails is said at once), and when the game is over shows the
// farewell with the key record and the PNG beside the last screen. Its controls: fullscreen,
// pause, a new game, the picture's mode, a record file to continue, and on a touch screen every
// key the game reads. Its messages are in Finnish, or in English where the browser asks for it.
// window.porssipeli tells scripts how the run went.
// Its parts, loaded before it on self.porssipeliPage: the words (page_texts.js), what the
// storage keeps and the address says (page_store.js), the game read aloud (page_reader.js).
'use strict';
(function() {
  const byId = (id) => document.getElementById(id);
  const run = {ended: false, status: null, error: null, farewell: null, record: null, state: null,
               continued: false, saving: false, display: null,
               holding: null,  // this tab holds the saved game; null where it never asked
               saveFailing: false};
  window.porssipeli = run;

  const kPictureKey = 'porssipeli.picture';  // the picture's mode the player chose
  const kRecordPath = '/out/record.keys';
  // Set for the page that follows a new game asked for in a tab that does not hold the saved
  // game: it starts an unsaved game at once.
  const kUnsavedKey = 'porssipeli.unsaved-new-game';
  let startUnsaved = null;  // starts an unsaved game in this tab, where one is offered

  const page = self.porssipeliPage;
  const {storage, savedSeed, reachedPlay, recordName} = page;
  let chosenLanguage = page.chosenLanguage();
  let english = chosenLanguage ? chosenLanguage === 'en' : page.browserEnglish();

  const kTexts = page.texts;
  const say = (key, ...args) => {
    const t = (english ? kTexts.en : kTexts.fi)[key];
    return typeof t === 'function' ? t(...args) : t;
  };

  // The page's words in its language, again whenever the language changes.
  function showTexts() {
    document.documentElement.lang = english ? 'en' : 'fi';
    for (const element of document.querySelectorAll('[data-text]'))
      element.textContent = say(element.dataset.text);
    byId('loading').textContent = say('loading');
    byId('hint').textContent = say('hint');
    byId('fullscreen-help').textContent = say('home-screen');
    byId('rotate-hint').textContent = say('rotate');
    byId('about-text').innerHTML = say('about');
    byId('language').textContent = say('language');
    byId('screen').setAttribute('aria-label', say('picture-name'));
    byId('read-aloud').setAttribute('aria-label', say('log-name'));
    if (document.documentElement.dataset.picture) showPictureMode();
  }
  showTexts();

  // The game's language: the one chosen, else Finnish.
  const gameLanguage = () => chosenLanguage || 'fi';

  // The language button: the same game goes on in the other language on the same pass, paused
  // (the worker replays its keys unseen, as F9 does in the window); the page's words follow, and
  // the choice is kept in the storage and in the address.
  function switchLanguage() {
    chosenLanguage = gameLanguage() === 'en' ? 'fi' : 'en';
    english = chosenLanguage === 'en';
    page.keepLanguage(chosenLanguage);
    const address = new URL(location.href);
    if (address.searchParams.has('lang')) {
      address.searchParams.set('lang', chosenLanguage);
      history.replaceState(null, '', address.href);
    }
    showTexts();
    const d = display();
    if (d) d.switchLanguage();
  }

  // The page of a message in place of the game, with a way to a new game.
  function fail(text) {
    run.error = text;
    byId('game').hidden = true;
    byId('ending').hidden = true;
    byId('message').textContent = text;
    byId('message-page').hidden = false;
  }

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // The game's record, where there is one, downloaded under its name.
  const downloadRecord = () => {
    if (record !== null) download(new Blob([record], {type: 'text/plain'}), recordName(record));
  };

  // A button made by the page: a click does its work, and leaves no focus.
  function pageButton(id, label, click) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = label;
    button.addEventListener('click', () => {
      button.blur();
      click();
    });
    return button;
  }

  // The game's display, once the game's worker has opened it.
  const display = () => run.display;

  // Ending asks once; the game is held while the page asks.
  function askEnd() {
    const d = display();
    if (!d || run.ended || d.asking) return;
    d.setAsking(true);
    byId('ask').hidden = false;
    byId('ask-yes').focus();
  }
  function answerEnd(end) {
    const d = display();
    byId('ask').hidden = true;
    if (!d) return;
    d.setAsking(false);
    // On the winner's screen q is the key that closes it.
    if (end) d.press(d.waitingForKey && d.passes > 0 ? 'q' : 'Escape');
  }

  function newGame() {
    // A tab that does not hold the saved game starts an unsaved one and leaves the saved one be.
    if (run.holding === false) {
      if (startUnsaved) return startUnsaved();
      try {
        sessionStorage.setItem(kUnsavedKey, '1');
      } catch {
      }
      location.href = location.pathname;
      return;
    }
    if (storage.read() && !storage.read().finished && !window.confirm(say('ask-new'))) return;
    run.saving = false;
    storage.clear();
    location.href = location.pathname;
  }

  function showPictureMode() {
    const mode = document.documentElement.dataset.picture || 'whole';
    byId('picture-mode').textContent = say(mode);
  }

  // The pause control shows the pause, however it came (the control, the Pause key, a reload).
  function showPaused() {
    const paused = document.documentElement.classList.contains('paused');
    const button = byId('pause');
    button.setAttribute('aria-pressed', String(paused));
    button.textContent = say(paused ? 'paused-label' : 'pause');
  }

  // The farewell's paragraphs, each a block of its own, so that a narrow screen wraps it as
  // sentences; the text itself stays as the game wrote it.
  function showFarewell(text) {
    const farewell = byId('farewell');
    farewell.textContent = '';
    for (const paragraph of text.match(/[^]*?(\n\n+|$)/g).filter(Boolean)) {
      const span = document.createElement('span');
      span.textContent = paragraph;
      farewell.append(span);
    }
  }

  // The farewell beside the last screen, or over it inside the fullscreen stage, in view.
  function placeEnding() {
    const ending = byId('ending'), stage = byId('stage');
    const over = document.fullscreenElement === stage || document.webkitFullscreenElement === stage;
    if (over) stage.append(ending);
    else byId('side').insertBefore(ending, byId('about'));
    ending.classList.toggle('over', over);
    ending.scrollIntoView({block: 'nearest'});
  }

  // Fullscreen by the standard call, else the prefixed one (older iPadOS); where the browser has
  // neither (Safari on an iPhone), the way that shows the game without the browser's bars.
  function toggleFullscreen() {
    const d = display(), stage = byId('stage');
    if (!d) return;
    if (stage.requestFullscreen) {
      d.toggleFullscreen();
    } else if (stage.webkitRequestFullscreen) {
      if (document.webkitFullscreenElement) document.webkitExitFullscreen();
      else stage.webkitRequestFullscreen();
    } else {
      byId('fullscreen-help').hidden = !byId('fullscreen-help').hidden;
    }
  }

  function wireControls() {
    for (const button of document.querySelectorAll('button')) {
      // A button clicked with a pointer keeps no focus: the game's keys must not press it again.
      // One pressed from the keyboard keeps it, so that Tab goes on from there.
      button.addEventListener('click', (e) => e.detail > 0 && button.blur());
    }
    // While a button of the page has the keyboard's focus, Enter and Space press it (the
    // browser's own click) and never reach the game; every other key still does.
    byId('side').addEventListener('keydown', (e) => {
      if ((e.key === 'Enter' || e.key === ' ') && e.target.closest('button, .button')) e.stopPropagation();
    });
    new MutationObserver(showPaused).observe(document.documentElement, {attributeFilter: ['class']});
    document.addEventListener('fullscreenchange', () => run.ended && placeEnding());
    document.addEventListener('webkitfullscreenchange', () => run.ended && placeEnding());
    for (const button of document.querySelectorAll('#controls [data-key]'))
      button.addEventListener('click', () => display() && display().press(button.dataset.key));
    byId('language').addEventListener('click', switchLanguage);
    byId('end').addEventListener('click', askEnd);
    byId('ask-yes').addEventListener('click', () => answerEnd(true));
    byId('ask-no').addEventListener('click', () => answerEnd(false));
    byId('stage').addEventListener('click', (e) => {
      if (e.target.closest('#ask') || !display()) return;
      display().pressAny();
    });
    byId('fullscreen').addEventListener('click', toggleFullscreen);
    byId('pause').addEventListener('click', () => display() && display().togglePause());
    for (const id of ['new-game', 'new-game-end', 'new-game-error'])
      byId(id).addEventListener('click', newGame);
    byId('continue-game').addEventListener('click', () => { location.href = location.pathname; });
    byId('picture-mode').addEventListener('click', () => {
      const d = display();
      if (!d) return;
      const mode = document.documentElement.dataset.picture === 'sharp' ? 0 : 1;
      d.setMode(mode);
      try {
        localStorage.setItem(kPictureKey, String(mode));
      } catch {
      }
      showPictureMode();
    });
    byId('show-controls').addEventListener('click',
                                           () => document.documentElement.classList.toggle('touch'));
    byId('load-record-button').addEventListener('click', () => byId('load-record').click());
    byId('reading').setAttribute('aria-pressed', String(reader.on));
    byId('download-now').addEventListener('click', downloadRecord);
    byId('reading').addEventListener('click', () => {
      reader.toggle();
    });
    // F2, a key the game never reads, says cash, wealth and place; it reaches no pause either.
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'F2' || !reader.on || e.ctrlKey || e.altKey || e.metaKey) return;
      e.preventDefault();
      e.stopPropagation();
      if (!e.repeat) reader.status('asked');
    }, true);
    byId('load-record').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (!file) return;
      const text = await file.text();
      if (!/^(\uFEFF)?(#[^\n]*\n|\s*\n)*seed [0-9]+\s*(#[^\n]*)?\r?\n/.test(text)) {
        window.alert(say('not-record', file.name));
        return;
      }
      storage.write({record: text.replace(/\r\n/g, '\n'), finished: false});
      location.href = location.pathname;
    });
    if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches)
      document.documentElement.classList.add('touch');
  }

  // The program's line, in the page's words where it is one the page knows.
  function reason(status, err, scriptName) {
    const line = err.map((l) => l.replace(/^porssipeli: /, '')).join('\n');
    // A worker's canvas without a 2D context (Safari before 16.4): the display could not open.
    if (/no page with a canvas/.test(line)) return say('old-browser');
    if (english && line) return line;
    const bad = /^(.*):([0-9]+): /.exec(line);
    if (/this game was won/.test(line)) return say('won');
    if (/does not replay/.test(line) && bad) return say('no-replay', bad[2]);
    if (/nothing to continue/.test(line)) return say('nothing');
    if (scriptName && bad && bad[1] === scriptName) return say('bad-script', scriptName, bad[2]);
    return say('not-started', status);
  }

  // The saved game in the browser: the record as it has reached its file (the game's worker tells
  // each write to it), written to the storage at most every tenth of a second, and at once when
  // the tab is hidden or goes. A write the storage refuses is said at once, with the record to
  // download, until one succeeds; "saved" is said only while they do.
  const kSaveEveryMs = 100;
  let record = null, lastSaved = null, savedAt = -Infinity, saveTimer = 0, saveFailing = false;
  function save(finished = false) {
    clearTimeout(saveTimer);
    saveTimer = 0;
    if (!run.saving || record === null) return;
    if (record === lastSaved && !finished && !saveFailing) return;
    // A game that never got past the title screens holds nothing to continue.
    if (!reachedPlay(record) && !run.continued) return;
    if (!lease.keep()) {
      lostToAnotherTab();
      return;
    }
    savedAt = performance.now();
    saveFailing = !storage.write({record, finished});
    run.saveFailing = saveFailing;
    if (saveFailing) {
      saveLine.show('save-failed', true);
    } else {
      lastSaved = record;
      saveLine.show('saved-here', false);
    }
  }
  // Another tab took the game over, this one held up past the lease's time (a hidden tab's
  // timers wait): this one saves no more.
  function lostToAnotherTab() {
    run.saving = false;
    run.holding = false;
    saveLine.show('taken-over', true);
  }
  function recordChanged(m) {
    record = m.record !== undefined ? m.record : record + m.added;
    showSeed(record);
    if (!saveTimer) saveTimer = setTimeout(save, Math.max(0, savedAt + kSaveEveryMs - performance.now()));
  }

  // The line beside the game that says how saving goes, with the record to download where the
  // storage fails.
  const saveLine = (() => {
    const line = document.createElement('p');
    line.id = 'save-state';
    line.setAttribute('role', 'status');
    line.hidden = true;
    const words = document.createElement('span');
    const button = pageButton('download-unsaved', say('download-record'), downloadRecord);
    line.append(words, ' ', button);
    byId('side').append(line);
    return {
      show(key, offerRecord) {
        words.textContent = say(key);
        button.hidden = !offerRecord;
        line.dataset.state = key;
        line.hidden = false;
      },
    };
  })();

  const {showWaiting, showQuestion} = page.makeHints({display});
  const reader = page.makeReader({say, isEnded: () => run.ended, display});
  const lease = page.makeLease({isSaving: () => run.saving, onLost: lostToAnotherTab});

  function finish(status, out, err, finalRecord, state, scriptName) {
    run.status = status;
    clearTimeout(saveTimer);
    if (status !== 0) {
      run.saving = false;  // what the storage holds stays as it was
      if (run.continued && /this game was won/.test(err.join('\n'))) {
        const saved = storage.read();
        if (saved && !saved.unreadable) storage.write({...saved, finished: true});
      }
      fail(reason(status, err, scriptName));
      return;
    }
    run.record = new TextDecoder().decode(finalRecord);
    run.state = state;
    run.farewell = out.join('\n');
    const won = JSON.parse(run.state).winner !== null;
    const saving = run.saving;
    record = run.record;
    save(won);
    run.saving = false;  // the game is over: the storage holds its last record
    const seed = (/^seed (\d+)/m.exec(run.record) || [])[1];
    const link = byId('record');
    link.href = URL.createObjectURL(new Blob([finalRecord], {type: 'text/plain'}));
    link.download = `porssipeli-${seed}.keys`;
    byId('save-png').onclick = async () =>
      (await display().snapshot()).toBlob((png) => download(png, `porssipeli-${seed}.png`), 'image/png');
    showFarewell(run.farewell);
    document.documentElement.classList.add('ended');
    byId('continue-game').hidden = !saving || won;
    byId('ending').hidden = false;
    run.ended = true;
    placeEnding();
  }

  // Holds the saved game for this tab; false when another tab holds it. The page this one
  // replaces (a reload, a new game) may still hold it for a moment.
  async function holdSavedGame() {
    if (!navigator.locks) return lease.take();
    // A browser that refuses the page its storage (a frame of another site where third-party
    // storage is blocked) refuses the lock too: the game plays there, with nothing to keep.
    const tryOnce = () => new Promise((resolve) => {
      navigator.locks.request('porssipeli-game', {ifAvailable: true}, (lock) => {
        resolve(lock !== null);
        // Held as long as the page lives.
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve(true));
    });
    for (let attempt = 0; attempt < 10; ++attempt) {
      if (await tryOnce()) return true;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return false;
  }

  async function start() {
    wireControls();
    if (location.protocol === 'file:') {
      fail(say('file'));
      return;
    }
    let address;
    try {
      address = page.readAddress(location.search, say);
    } catch (message) {
      fail(message);
      return;
    }
    const args = ['--dump-state', '/out/state.json', '--lang', gameLanguage()];
    const files = {};
    let scriptName = null;
    let playShared = false;  // the address's world, unsaved, beside the kept game
    const saved = storage.read();
    if (address.keys !== null) {
      // A game played from a script is no game to continue: it is not saved.
      scriptName = address.keys + '.keys';
      try {
        const response = await fetch(scriptName, {cache: 'no-cache'});
        if (!response.ok) {
          fail(say('no-script', scriptName, response.status));
          return;
        }
        files[scriptName] = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        fail(say('script-failed', scriptName));
        return;
      }
      args.push('--record', kRecordPath, '--keys', scriptName);
      if (address.seed !== null) args.push('--seed', String(address.seed));
    } else if (!(run.holding = await holdSavedGame())) {
      // Another tab holds the saved game: a new game here is not saved, and the saved one is
      // never touched from here.
      startUnsaved = () => {
        startUnsaved = null;
        byId('message-page').hidden = true;
        byId('game').hidden = false;
        begin(['--record', kRecordPath, ...args], files, null, false);
      };
      let asked = false;
      try {
        asked = sessionStorage.getItem(kUnsavedKey) !== null;
        sessionStorage.removeItem(kUnsavedKey);
      } catch {
      }
      if (asked) return startUnsaved();
      fail(say('elsewhere'));
      return;
    } else if (saved && saved.unreadable !== undefined) {
      // Kept as it is, to download, until the player starts a new game.
      fail(say('unreadable'));
      const offer = document.createElement('p');
      offer.append(pageButton('download-saved', say('download-saved'), () =>
        download(new Blob([saved.unreadable], {type: 'text/plain'}), 'porssipeli-saved.txt')));
      byId('new-game-error').parentElement.before(offer);
      return;
    } else if (saved && !saved.finished &&
               (address.seed === null || savedSeed(saved.record) === address.seed ||
                !(playShared = await askShared(address.seed, savedSeed(saved.record))))) {
      // Back to the saved game (a reload of its address too): replayed unseen, it comes back
      // paused. The game takes up the record as --continue does (run/continue_game.h): where play
      // goes on, its last part line dropped.
      run.continued = true;
      files[kRecordPath] = new TextEncoder().encode(saved.record);
      args.push('--continue', kRecordPath);
    } else {
      args.push('--record', kRecordPath);
      if (address.seed !== null) args.push('--seed', String(address.seed));
    }
    byId('about').open = !saved;
    begin(args, files, scriptName, address.keys === null && !playShared);
  }

  // An address whose world differs from the kept unfinished game's asks first: true to play the
  // shared world (unsaved), false to go on with the kept game, which is never overwritten here.
  function askShared(seed, mine) {
    byId('game').hidden = true;
    byId('shared-text').textContent = say('shared-world', seed, mine);
    byId('shared').hidden = false;
    byId('go-on-mine').focus();
    return new Promise((resolve) => {
      const answer = (shared) => {
        byId('shared').hidden = true;
        byId('game').hidden = false;
        resolve(shared);
      };
      byId('go-on-mine').onclick = () => answer(false);
      byId('play-shared').onclick = () => answer(true);
    });
  }

  // Once the game's seed is known the address carries it, replaced without a reload, so that
  // copying the address shares the world.
  let seedShown = false;
  function showSeed(text) {
    if (seedShown) return;
    const seed = (/^seed ([0-9]+)/m.exec(text) || [])[1];
    if (seed === undefined) return;
    seedShown = true;
    const address = new URL(location.href);
    if (address.searchParams.get('seed') === seed) return;
    address.searchParams.set('seed', seed);
    try {
      history.replaceState(history.state, '', address);
    } catch {
    }
  }

  function begin(args, files, scriptName, saving) {
    run.saving = saving;
    const picture = (() => {
      try {
        return localStorage.getItem(kPictureKey);
      } catch {
        return null;
      }
    })();
    const canvas = byId('screen');
    if (!canvas.transferControlToOffscreen || typeof Worker === 'undefined') {
      fail(say('old-browser'));
      return;
    }
    // The game runs in a worker of its own, drawing into the canvas from there.
    const worker = new Worker('porssipeli.js');
    const d = porssipeliDisplay(canvas, worker, {
      onOpen: (opened) => {
        run.display = opened;
        reader.set(reader.on);
      },
      onWaiting: showWaiting,
      onQuestion: showQuestion,
      onFacts: reader.told,
      // In fullscreen an Esc asks; while the page asks, Esc, Enter or
      // k ends the game, and any other key goes on with it.
      onAskEnd: askEnd,
      onAskKey: (key) => answerEnd(['Escape', 'Enter', 'k'].includes(key)),
      onFirstFrame: () => {
        byId('loading').hidden = true;
        // The offline copy only once the game shows: its download must not slow the first one.
        if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
      },
      onPlace: showPictureMode,
    });
    let running = false;
    worker.onmessage = (e) => {
      const m = e.data;
      if (m.display) return d.message(m);
      if (m.program === 'started') {
        running = true;
        d.setWorkerClock(m.clock);
      } else if (m.program === 'record') {
        recordChanged(m);
      } else if (m.program === 'exit') {
        finish(m.status, m.out, m.err, m.record, m.state, scriptName);
        // A game that ended keeps its worker, idle: the canvas it drew into shows the last screen
        // only as long as the worker lives (Firefox blanks it at once when it is terminated).
        if (m.status !== 0) worker.terminate();
      } else if (m.program === 'abort') {
        // Before the program runs, an abort is its .wasm that could not be had.
        fail(say(m.running ? 'abort' : 'no-program'));
        worker.terminate();
      }
    };
    worker.onerror = (e) => {
      e.preventDefault();
      fail(say(running ? 'abort' : 'no-program'));
      worker.terminate();
    };
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({start: {
      args, folders: ['/out'], files, canvas: offscreen, record: kRecordPath, state: '/out/state.json',
      display: d.start(picture === '0' ? 0 : picture === '1' ? 1 : -1),
    }}, [offscreen]);
    // A hidden or closed tab keeps what has reached the record at once; a tab that goes gives
    // the saved game back after its last save.
    document.addEventListener('visibilitychange', () => document.hidden && !run.ended && save());
    window.addEventListener('pagehide', () => {
      if (!run.ended) save();
      lease.release();
    });
  }

  start();
})();
