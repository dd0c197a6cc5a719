// What the page keeps in the browser's storage: the saved game and the lease that holds it for
// one tab; and what the page reads from the address and from a record's text.
'use strict';
(function() {
  const page = self.porssipeliPage = self.porssipeliPage || {};

  const kGameKey = 'porssipeli.game';  // the saved game: {record, finished}

  // The saved game: read() gives {record, finished}, null when there is none (or no storage), and
  // {unreadable: TEXT} for a value that is no saved game, which stays as it is until a new game;
  // write() says whether the storage took it (a full or refused storage does not).
  page.storage = {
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

  function shown(value) {
    return JSON.stringify(value.length > 80 ? value.slice(0, 80) + '…' : value);
  }

  // The options the address carries: {seed, keys}, each null when not given. Throws the message
  // for a bad value (in say's words). Other parameters are no business of the game.
  function readAddress(search, say) {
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

  const recordName = (text) => `porssipeli-${savedSeed(text)}.keys`;

  // Where navigator.locks is missing (a page served over plain HTTP from another machine), a
  // lease in the storage holds the saved game for one tab: the tab's id and the time it last
  // renewed it, every second; another tab takes it over only once it has gone stale, and the
  // tab that goes gives it back.
  // isSaving() tells whether the page still saves the game; onLost() is called when another
  // tab took the lease over from this one while it saved.
  page.makeLease = ({isSaving, onLost}) => {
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
          if (isSaving() && !lease.keep()) onLost();
        }, kLeaseRenewMs);
        return true;
      },
    };
    return lease;
  };
  page.savedSeed = savedSeed;
  page.reachedPlay = reachedPlay;
  page.recordName = recordName;
  page.readAddress = readAddress;
})();
