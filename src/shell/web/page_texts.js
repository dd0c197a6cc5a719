// The page's words in Finnish and in English: each a text, or a function that puts the values it
// is given into one. page.js picks the language and says them.
'use strict';
(function() {
  const page = self.porssipeliPage = self.porssipeliPage || {};

  const kLanguageKey = 'porssipeli.lang';  // the language the player chose: 'fi' or 'en'

  // The language chosen: ?lang= in the address, else the language button's, kept in the storage;
  // none until one is chosen. The game's own text is Finnish until then, the page's words those
  // of the browser.
  page.chosenLanguage = () => {
    const asked = new URLSearchParams(location.search).getAll('lang');
    if (asked.length === 1 && /^(fi|en)$/.test(asked[0])) return asked[0];
    try {
      const kept = localStorage.getItem(kLanguageKey);
      return kept === 'fi' || kept === 'en' ? kept : null;
    } catch {
      return null;
    }
  };
  page.browserEnglish = () => {
    for (const lang of navigator.languages || [navigator.language || '']) {
      if (/^fi\b/i.test(lang)) return false;
      if (/^en\b/i.test(lang)) return true;
    }
    return false;
  };
  page.keepLanguage = (lang) => {
    try {
      localStorage.setItem(kLanguageKey, lang);
    } catch {
    }
  };

  page.texts = {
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
})();
