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
'use strict';
(function() {
  const byId = (id) => document.getElementById(id);
  const run = {ended: false, status: null, error: null, farewell: null, record: null, state: null,
               continued: false, saving: false, display: null,
               holding: null,  // this tab holds the saved game; null where it never asked
               saveFailing: false};
  window.porssipeli = run;

  const kGameKey = 'porssipeli.game';        // the saved game: {record, finished}
  const kPictureKey = 'porssipeli.picture';  // the picture's mode the player chose
  const kRecordPath = '/out/record.keys';
  // Set for the page that follows a new game asked for in a tab that does not hold the saved
  // game: it starts an unsaved game at once.
  const kUnsavedKey = 'porssipeli.unsaved-new-game';
  let startUnsaved = null;  // starts an unsaved game in this tab, where one is offered

  const kLanguageKey = 'porssipeli.lang';    // the language the player chose: 'fi' or 'en'

  // The language chosen: ?lang= in the address, else the language button's, kept in the storage;
  // none until one is chosen. The game's own text is Finnish until then, the page's words those
  // of the browser.
  let chosenLanguage = (() => {
    const asked = new URLSearchParams(location.search).getAll('lang');
    if (asked.length === 1 && /^(fi|en)$/.test(asked[0])) return asked[0];
    try {
      const kept = localStorage.getItem(kLanguageKey);
      return kept === 'fi' || kept === 'en' ? kept : null;
    } catch {
      return null;
    }
  })();
  let english = chosenLanguage ? chosenLanguage === 'en' : (() => {
    for (const lang of navigator.languages || [navigator.language || '']) {
      if (/^fi\b/i.test(lang)) return false;
      if (/^en\b/i.test(lang)) return true;
    }
    return false;
  })();

  const kTexts = {
    fi: {
      'loading': 'Ladataan peliä…',
      'file': 'Sivu on avattu tiedostona (file://), josta selain ei lataa peliä: tarjoa kansio ' +
              'palvelimella (make web-serve) ja avaa sen osoite.',
      'hint': '↑ ↓ valitse · → osta · ← myy · + hitaampi · − nopeampi · k / e kyllä / ei · ' +
              'Esc lopeta · F11 koko näyttö · Pause tauko',
      'paused': 'Tauko: paina näppäintä tai napauta',
      'ask-end': 'Lopetetaanko peli?', 'end': 'Lopeta', 'go-on': 'Jatka',
      'fullscreen': 'Koko näyttö', 'pause': 'Tauko', 'paused-label': 'Tauko päällä', 'new-game': 'Uusi peli',
      'controls': 'Ohjaimet', 'load-record': 'Jatka tallenteesta…',
      'home-screen': 'Tämä selain ei avaa sivua koko näytölle. Lisää sivu kotivalikkoon (Jaa → ' +
                     'Lisää Koti-valikkoon): sieltä avattuna peli näkyy ilman selaimen palkkeja.',
      'rotate': 'Käännä puhelin vaakaan: kuva on silloin suurempi.',
      'whole': 'Kuva: kokonaiset pikselit', 'sharp': 'Kuva: terävä täyttö',
      'slower': '+ hitaampi', 'faster': '− nopeampi', 'sell': '← myy', 'buy': 'osta →',
      'yes': 'k kyllä', 'no': 'e ei',
      'language': 'In English',
      'about-title': 'Mikä tämä on?',
      'about': '<p>Pörssipeli on reaaliaikainen osakepeli. Osta halvalla, myy kalliilla: ' +
               'ensimmäinen sijoittaja, jonka omaisuus ylittää 100 000 000, voittaa.</p>' +
               '<p><kbd>↑</kbd> <kbd>↓</kbd> valitse yhtiö, <kbd>→</kbd> osta ja <kbd>←</kbd> myy ' +
               'yksi osake, <kbd>+</kbd> pidentää pelipäivää (hitaampi), <kbd>−</kbd> lyhentää ' +
               'sitä (nopeampi), <kbd>k</kbd> / <kbd>e</kbd> vastaa hallituksen kysymykseen kyllä ' +
               '/ ei, <kbd>Esc</kbd> lopettaa. Kosketusnäytöllä samat napit ovat kuvan vieressä, ' +
               'ja napautus kuvaan vie alkuruuduilta eteenpäin.</p>' +
               '<p>Peli tallentuu tähän selaimeen heti jokaisesta kaupasta ja vastauksesta ja ' +
               'muutenkin kerran sekunnissa: sivun lataus tuo sen takaisin samaan päivään, ' +
               'tauolle.</p>' +
               '<p>Painike <i>In English</i> jatkaa samaa peliä englanniksi (ja <i>Suomeksi</i> ' +
               'takaisin), tauolle samaan kohtaan; valinta muistetaan. Osoite ' +
               '<code>?lang=en</code> avaa pelin englanniksi.</p>',
      'download-record': 'Lataa pelin näppäintallenne', 'save-png': 'Tallenna kuva (PNG)',
      'continue': 'Jatka peliä',
      'ask-new': 'Aloitetaanko uusi peli? Tallennettu peli poistuu.',
      'elsewhere': 'Tämä peli on jo auki toisessa välilehdessä. Uusi peli tässä välilehdessä ' +
                   'ei tallennu.',
      'seed-twice': (name) => `Osoitteessa on ${name} kahdesti.`,
      'bad-seed': (v) => `Virheellinen seed ${v}: siemen on kokonaisluku 0–65535.`,
      'bad-keys': (v) => `Virheellinen keys ${v}: nimessä on 1–64 merkkiä A–Z, a–z, 0–9, _ tai -.`,
      'bad-lang': (v) => `Virheellinen lang ${v}: kieli on fi tai en.`,
      'no-script': (name, status) => `Näppäinskriptiä ${name} ei löytynyt (HTTP ${status}).`,
      'script-failed': (name) => `Näppäinskriptiä ${name} ei saatu ladattua.`,
      'bad-script': (name, line) => `Näppäinskripti ${name} ei kelpaa: rivillä ${line} on virhe.`,
      'won': 'Tallennettu peli on jo päättynyt voittoon: jatkettavaa ei ole.',
      'no-replay': (line) => `Tallennetta ei voi toistaa (rivi ${line}): se on vahingoittunut ` +
                             'tai pelin toisesta versiosta.',
      'nothing': 'Tallenteessa ei ole jatkettavaa peliä.',
      'not-started': (status) => `Peli ei käynnistynyt (tila ${status}).`,
      'abort': 'Peli pysähtyi virheeseen.',
      'no-program': 'Pelin ohjelmaa ei saatu ladattua: tarkista yhteys ja lataa sivu uudelleen.',
      'old-browser': 'Tämä selain on liian vanha peliin: se ei osaa piirtää taustasäikeessä ' +
                     '(OffscreenCanvas). Avaa sivu uudemmalla selaimella.',
      'not-record': (name) => `${name} ei ole pelin tallenne.`,
      'saved-here': 'Peli on tallessa tässä selaimessa.',
      'save-failed': 'Peliä ei voi nyt tallentaa tähän selaimeen (tallennustila on täynnä tai ' +
                     'estetty): lataa näppäintallenne talteen.',
      'unreadable': 'Tallennettua peliä ei voi lukea: se säilyy ennallaan, kunnes aloitat uuden ' +
                    'pelin.',
      'download-saved': 'Lataa tallennettu peli',
      'taken-over': 'Peli on nyt auki toisessa välilehdessä: tämä välilehti ei enää tallenna sitä.',
      'tap-start': 'Napauta kuvaa: peli alkaa.',
      'question-waiting': 'Hallitus kysyy: vastaa k (kyllä) tai e (ei).',
      'download-now': 'Lataa tallenne',
      'reading': 'Lue peli', 'picture-name': 'Pörssipeli: pelin näppäimet toimivat täällä',
      'log-name': 'Peli luettuna',
      'said-cursor': (f) => `${f.company}, hinta ${f.price}, omistat ${f.holding}, toimiala ${f.industry}.`,
      'said-trade': (f) => `Omistat ${f.holding} osaketta: ${f.company}. Rahaa ${f.cash}.`,
      'said-question': (f) => `Hallituksen kysymys: ${f.question[0]} ${f.question[1]}`,
      'said-winner': (f) => f.winner === 0 ? `${f.winnerName} voitti: sinä voitit pelin!`
                                           : `${f.winnerName} voitti: hävisit pelin.`,
      'said-status': (f) => `Rahaa ${f.cash}, omaisuus ${f.wealth}, sija ${f.place}.`,
      'shared-world': (seed, mine) => `Osoitteessa on jaettu maailma (siemen ${seed}), mutta tässä ` +
                                      `selaimessa on kesken oma pelisi (siemen ${mine}).`,
      'go-on-mine': 'Jatka omaa peliäni',
      'play-shared': 'Pelaa jaettua maailmaa (ei tallennu)',
    },
    en: {
      'loading': 'Loading the game…',
      'file': 'This page was opened as a file (file://), from which the browser loads no game: ' +
              'serve its folder (make web-serve) and open that address.',
      'hint': '↑ ↓ choose · → buy · ← sell · + slower · − faster · k / e yes / no · Esc end · ' +
              'F11 fullscreen · Pause pause',
      'paused': 'Paused: press a key or tap',
      'ask-end': 'End the game?', 'end': 'End', 'go-on': 'Go on',
      'fullscreen': 'Fullscreen', 'pause': 'Pause', 'paused-label': 'Paused', 'new-game': 'New game',
      'controls': 'Controls', 'load-record': 'Continue a record…',
      'home-screen': 'This browser shows no page in fullscreen. Add the page to the home screen ' +
                     '(Share → Add to Home Screen): opened from there, the game shows without the ' +
                     'browser\'s bars.',
      'rotate': 'Turn the phone on its side: the picture is larger then.',
      'whole': 'Picture: whole pixels', 'sharp': 'Picture: sharp fill',
      'slower': '+ slower', 'faster': '− faster', 'sell': '← sell', 'buy': 'buy →',
      'yes': 'k yes', 'no': 'e no',
      'language': 'Suomeksi',
      'about-title': 'What is this?',
      'about': '<p>Pörssipeli is a real-time stock-market game, in Finnish. Buy low, sell high: ' +
               'the first investor whose wealth passes 100,000,000 wins.</p>' +
               '<p><kbd>↑</kbd> <kbd>↓</kbd> choose a company, <kbd>→</kbd> buy and <kbd>←</kbd> ' +
               'sell one share, <kbd>+</kbd> makes the game day longer (slower), <kbd>−</kbd> ' +
               'shorter (faster), <kbd>k</kbd> / <kbd>e</kbd> answer a board question yes ' +
               '(kyllä) / no (ei), <kbd>Esc</kbd> ends the game. On a touch screen the same ' +
               'buttons are beside the picture, and a tap on the picture moves on from the ' +
               'opening screens.</p>' +
               '<p>The game is saved in this browser at once after every trade and answer, and ' +
               'once a second besides: reloading the page brings it back to the same day, ' +
               'paused.</p>' +
               '<p>The button <i>In English</i> goes on with the same game in English (and ' +
               '<i>Suomeksi</i> back in Finnish), paused at the same moment; the choice is ' +
               'kept. The address <code>?lang=en</code> opens the game in English.</p>',
      'download-record': 'Download the key record', 'save-png': 'Save the picture (PNG)',
      'continue': 'Continue the game',
      'ask-new': 'Start a new game? The saved game goes.',
      'elsewhere': 'This game is already open in another tab. A new game in this tab is not saved.',
      'seed-twice': (name) => `The address has ${name} twice.`,
      'bad-seed': (v) => `Bad seed ${v}: the seed is a whole number 0–65535.`,
      'bad-keys': (v) => `Bad keys ${v}: the name has 1–64 characters A–Z, a–z, 0–9, _ or -.`,
      'bad-lang': (v) => `Bad lang ${v}: the language is fi or en.`,
      'no-script': (name, status) => `The key script ${name} was not found (HTTP ${status}).`,
      'script-failed': (name) => `The key script ${name} could not be loaded.`,
      'bad-script': (name, line) => `The key script ${name} is malformed at line ${line}.`,
      'won': 'The saved game was already won: there is nothing to continue.',
      'no-replay': (line) => `The record does not replay (line ${line}): it is damaged or from ` +
                             'another version of the game.',
      'nothing': 'The record holds no game to continue.',
      'not-started': (status) => `The game did not start (status ${status}).`,
      'abort': 'The game stopped with an error.',
      'no-program': 'The game\'s program could not be loaded: check the connection and reload.',
      'old-browser': 'This browser is too old for the game: it cannot draw from a worker ' +
                     '(OffscreenCanvas). Open the page in a newer browser.',
      'not-record': (name) => `${name} is not a game record.`,
      'saved-here': 'The game is saved in this browser.',
      'save-failed': 'The game cannot be saved in this browser now (its storage is full or ' +
                     'turned off): download the key record to keep it.',
      'unreadable': 'The saved game cannot be read: it is kept as it is until you start a new game.',
      'download-saved': 'Download the saved game',
      'taken-over': 'The game is now open in another tab: this tab no longer saves it.',
      'tap-start': 'Tap the picture to start.',
      'question-waiting': 'The board asks: answer k (yes) or e (no).',
      'download-now': 'Download the record',
      'reading': 'Read the game', 'picture-name': 'Pörssipeli: the game\'s keys work here',
      'log-name': 'The game read aloud',
      'said-cursor': (f) => `${f.company}, price ${f.price}, you hold ${f.holding}, industry ${f.industry}.`,
      'said-trade': (f) => `You hold ${f.holding} of ${f.company}. Cash ${f.cash}.`,
      'said-question': (f) => `The board asks: ${f.question[0]} ${f.question[1]}`,
      'said-winner': (f) => f.winner === 0 ? `${f.winnerName} won: you won the game!`
                                           : `${f.winnerName} won: you lost the game.`,
      'said-status': (f) => `Cash ${f.cash}, wealth ${f.wealth}, place ${f.place}.`,
      'shared-world': (seed, mine) => `The address holds a shared world (seed ${seed}), but this ` +
                                      `browser keeps your own unfinished game (seed ${mine}).`,
      'go-on-mine': 'Go on with my game',
      'play-shared': 'Play the shared world (not saved)',
    },
  };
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
    try {
      localStorage.setItem(kLanguageKey, chosenLanguage);
    } catch {
    }
    const address = new URL(location.href);
    if (address.searchParams.has('lang')) {
      address.searchParams.set('lang', chosenLanguage);
      history.replaceState(null, '', address.href);
    }
    showTexts();
    const d = display();
    if (d) d.switchLanguage();
  }

  // The saved game: read() gives {record, finished}, null when there is none (or no storage), and
  // {unreadable: TEXT} for a value that is no saved game, which stays as it is until a new game;
  // write() says whether the storage took it (a full or refused storage does not).
  const storage = {
    read() {
      let text = null;
      try {
        text = localStorage.getItem(kGameKey);
      } catch {
        return null;
      }
      if (text === null) return null;
      try {
        const saved = JSON.parse(text);
        if (saved && typeof saved.record === 'string') return saved;
      } catch {
      }
      return {unreadable: text};
    },
    write(saved) {
      try {
        localStorage.setItem(kGameKey, JSON.stringify(saved));
        return true;
      } catch {
        return false;
      }
    },
    clear() {
      try {
        localStorage.removeItem(kGameKey);
      } catch {
      }
    },
  };

  // The page of a message in place of the game, with a way to a new game.
  function fail(text) {
    run.error = text;
    byId('game').hidden = true;
    byId('ending').hidden = true;
    byId('message').textContent = text;
    byId('message-page').hidden = false;
  }

  function shown(value) {
    return JSON.stringify(value.length > 80 ? value.slice(0, 80) + '…' : value);
  }

  // The options the address carries: {seed, keys}, each null when not given. Throws the message
  // for a bad value. Other parameters are no business of the game.
  function readAddress(search) {
    const found = {seed: null, keys: null, lang: null};
    for (const [name, value] of new URLSearchParams(search)) {
      if (!(name in found)) continue;
      if (found[name] !== null) throw say('seed-twice', name);
      if (name === 'lang') {
        if (!/^(fi|en)$/.test(value)) throw say('bad-lang', shown(value));
        found.lang = value;
      } else if (name === 'seed') {
        if (!/^[0-9]{1,5}$/.test(value) || Number(value) > 65535) throw say('bad-seed', shown(value));
        found.seed = Number(value);
      } else {
        // Only a plain name, so that the address cannot pick any other path.
        if (!/^[A-Za-z0-9_-]{1,64}$/.test(value)) throw say('bad-keys', shown(value));
        found.keys = value;
      }
    }
    return found;
  }

  const savedSeed = (record) => Number((/^seed ([0-9]+)/m.exec(record) || [])[1]);

  // Whether a record got past the title screens: play began.
  const reachedPlay = (text) => /^# at /m.test(text) || /^[0-9]*[1-9][0-9]* /m.test(text);

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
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
    byId('pause').addEventListener('click', () => display() && display().setPaused(!display().paused));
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
    byId('download-now').addEventListener('click', () => {
      if (record !== null) download(new Blob([record], {type: 'text/plain'}), recordName(record));
    });
    byId('reading').addEventListener('click', () => {
      reader.set(!reader.on);
      try {
        localStorage.setItem(kReadingKey, reader.on ? '1' : '0');
      } catch {
      }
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

  const recordName = (text) => `porssipeli-${savedSeed(text)}.keys`;

  // The line beside the game that says how saving goes, with the record to download where the
  // storage fails.
  const saveLine = (() => {
    const line = document.createElement('p');
    line.id = 'save-state';
    line.setAttribute('role', 'status');
    line.hidden = true;
    const words = document.createElement('span');
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'download-unsaved';
    button.textContent = say('download-record');
    button.addEventListener('click', () => {
      button.blur();
      if (record !== null) download(new Blob([record], {type: 'text/plain'}), recordName(record));
    });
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

  // The page's hints beside the picture: on a touch screen, that a tap on the picture starts the
  // game (while the opening screens wait); a board question that waits, for a few seconds.
  const kQuestionHintMs = 6000;
  let questionHintTimer = 0;
  function showWaiting(waiting) {
    byId('tap-hint').hidden = !(waiting && display() && display().passes === 0 &&
                                document.documentElement.classList.contains('touch'));
  }
  function showQuestion(waiting) {
    clearTimeout(questionHintTimer);
    byId('question-hint').hidden = !waiting;
    if (waiting) questionHintTimer = setTimeout(() => { byId('question-hint').hidden = true; }, kQuestionHintMs);
  }

  // The game read aloud: while the switch is on (remembered), the worker tells the game's facts
  // and a polite log says what a player who cannot see the picture needs: the company under the
  // cursor as it moves, the holding and cash once a burst of trades has settled, a board
  // question as it is posed, the winner, and cash, wealth and place on F2 and on their own at
  // most every ten seconds.
  const kReadingKey = 'porssipeli.reading';
  const kTradeSettleMs = 500, kStatusEveryMs = 10000, kLogLines = 20;
  const reader = {
    on: false, facts: null, tradeTimer: 0, statusTimer: 0, statusAt: -Infinity, statusSaid: '',
    // A line in the log, kind being what brought it (the tests tell the timed ones apart).
    say(text, kind) {
      const log = byId('read-aloud');
      const line = document.createElement('p');
      line.textContent = text;
      line.dataset.kind = kind;
      log.append(line);
      while (log.childElementCount > kLogLines) log.firstElementChild.remove();
    },
    status(kind) {
      const f = reader.facts;
      if (!f || !f.inPlay) return;
      reader.statusSaid = say('said-status', f);
      reader.statusAt = performance.now();
      reader.say(reader.statusSaid, kind);
    },
    // On their own: only where they changed since they were last said.
    timed() {
      const f = reader.facts;
      if (!reader.on || run.ended || !f || !f.inPlay) return;
      if (performance.now() - reader.statusAt < kStatusEveryMs) return;
      if (say('said-status', f) !== reader.statusSaid) reader.status('timed');
    },
    told(f) {
      const last = reader.facts;
      reader.facts = f;
      if (!reader.on || !f.inPlay) return;
      const wasInPlay = last && last.inPlay;
      if (f.winner >= 0 && !(last && last.winner >= 0)) reader.say(say('said-winner', f), 'winner');
      if (f.question[0] && !(wasInPlay && last.question[0] === f.question[0] &&
                             last.question[1] === f.question[1]))
        reader.say(say('said-question', f), 'question');
      if (!wasInPlay || last.cursor !== f.cursor) {
        reader.say(say('said-cursor', f), 'cursor');
      } else if (last.holding !== f.holding) {
        clearTimeout(reader.tradeTimer);
        reader.tradeTimer = setTimeout(() => reader.say(say('said-trade', reader.facts), 'trade'),
                                       kTradeSettleMs);
      }
    },
    set(on) {
      reader.on = on;
      reader.facts = null;
      byId('reading').setAttribute('aria-pressed', String(on));
      byId('read-aloud').hidden = !on;
      clearInterval(reader.statusTimer);
      if (on) reader.statusTimer = setInterval(reader.timed, 1000);
      if (display()) display().setReading(on);
    },
  };
  (() => {
    try {
      reader.on = localStorage.getItem(kReadingKey) === '1';
    } catch {
    }
  })();

  // Where navigator.locks is missing (a page served over plain HTTP from another machine), a
  // lease in the storage holds the saved game for one tab: the tab's id and the time it last
  // renewed it, every second; another tab takes it over only once it has gone stale, and the
  // tab that goes gives it back.
  const kLeaseKey = 'porssipeli.lease';
  const kLeaseRenewMs = 1000, kLeaseStaleMs = 5000;
  const lease = {
    used: false,
    tab: (() => {
      const words = new Uint32Array(2);
      crypto.getRandomValues(words);
      return words[0].toString(36) + words[1].toString(36);
    })(),
    read() {
      try {
        const held = JSON.parse(localStorage.getItem(kLeaseKey));
        return held && typeof held.tab === 'string' && typeof held.at === 'number' ? held : null;
      } catch {
        return null;
      }
    },
    // Free for this tab: none, this tab's own, or stale (or from a clock gone back).
    free(held) {
      const age = Date.now() - (held ? held.at : 0);
      return !held || held.tab === lease.tab || age > kLeaseStaleMs || age < -kLeaseStaleMs;
    },
    // Renews it; false when another tab holds it now. A storage that takes no lease at all
    // saves no game either (said as the saves fail), so it holds nothing back.
    keep() {
      if (!lease.used) return true;
      if (!lease.free(lease.read())) return false;
      try {
        localStorage.setItem(kLeaseKey, JSON.stringify({tab: lease.tab, at: Date.now()}));
      } catch {
      }
      return true;
    },
    release() {
      try {
        const held = lease.read();
        if (lease.used && held && held.tab === lease.tab) localStorage.removeItem(kLeaseKey);
      } catch {
      }
    },
    // Takes it: at once where it is free; once stale where its holder stopped renewing it; not at
    // all while another tab renews it.
    async take() {
      lease.used = true;
      let seen = null;  // another tab's lease as first seen
      const until = Date.now() + kLeaseStaleMs + kLeaseRenewMs;
      for (;;) {
        const held = lease.read();
        if (lease.free(held)) {
          lease.keep();
          // Two tabs that took it at once: the one whose write came last has it.
          await new Promise((resolve) => setTimeout(resolve, 50));
          const now = lease.read();
          if (!now || now.tab === lease.tab) break;
        } else if (!seen || seen.tab !== held.tab) {
          seen = held;
        } else if (held.at !== seen.at) {
          return false;  // renewed meanwhile: its tab lives
        }
        if (Date.now() > until) return false;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      setInterval(() => {
        if (run.saving && !lease.keep()) lostToAnotherTab();
      }, kLeaseRenewMs);
      return true;
    },
  };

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
      address = readAddress(location.search);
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
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'download-saved';
      button.textContent = say('download-saved');
      button.addEventListener('click', () => {
        button.blur();
        download(new Blob([saved.unreadable], {type: 'text/plain'}), 'porssipeli-saved.txt');
      });
      offer.append(button);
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
