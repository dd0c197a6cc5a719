// The game read aloud, and the hints beside the picture: what the page tells about the game besides
// the picture itself.
'use strict';
(function() {
  const page = self.porssipeliPage = self.porssipeliPage || {};
  const byId = (id) => document.getElementById(id);

  // The page's hints beside the picture: on a touch screen, that a tap on the picture starts the
  // game (while the opening screens wait); a board question that waits, for a few seconds.
  // display() gives the game's display, null until it opens.
  page.makeHints = ({display}) => {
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
    return {showWaiting, showQuestion};
  };

  // The game read aloud: while the switch is on (remembered), the worker tells the game's facts
  // and a polite log says what a player who cannot see the picture needs: the company under the
  // cursor as it moves, the holding and cash once a burst of trades has settled, a board
  // question as it is posed, the winner, and cash, wealth and place on F2 and on their own at
  // most every ten seconds.
  const kReadingKey = 'porssipeli.reading';
  const kTradeSettleMs = 500, kStatusEveryMs = 10000, kLogLines = 20;
  // say(key, ...) gives the page's words, isEnded() whether the game is over, display() the
  // game's display (null until it opens).
  page.makeReader = ({say, isEnded, display}) => {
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
        if (!reader.on || isEnded() || !f || !f.inPlay) return;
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
      // The switch pressed: the other way, kept in the storage.
      toggle() {
        reader.set(!reader.on);
        try {
          localStorage.setItem(kReadingKey, reader.on ? '1' : '0');
        } catch {
        }
      },
    };
    (() => {
      try {
        reader.on = localStorage.getItem(kReadingKey) === '1';
      } catch {
      }
    })();
    return reader;
  };
})();
