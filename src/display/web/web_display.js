// The game's side of the web display (web_display.cpp), in the page's worker: the canvas, an
// OffscreenCanvas whose pixels are the stage's device pixels, given the picture that the C++ side
// paints (in whole pixels or by sharp fill) at most once per display refresh and only where it
// changed; the keys and the hold inputs the page sent (the Pause key, the hidden tab, its own
// question whether to end), waiting for the C++ side, whose holds (display/holds.h) say whether
// the game runs. The page's half (page_display.js) owns the keys, the stage's size, fullscreen
// and the question, and tells this half what it needs in messages; this half tells the page how
// the game goes: {display: 'open' | 'picture' | 'batch' | 'waiting' | 'first-frame' | 'holds' |
// 'live' | 'screen' | 'close' | 'question' | 'facts', ...}: a board question waits, and while
// the page reads the game aloud (its 'reading' message) the game's facts where they changed. The worker's start-up (the page's pre.js)
// hands the canvas over as Module.canvas and the messages on to Module.onDisplayMessage.
mergeInto(LibraryManager.library, {
    $PorssipeliPage: {
        canvas: null,     // the stage's canvas, in device pixels
        context: null,
        picture: null,    // the C++ side's picture: {pixels, w, h, image} (image over its memory)
        image: null,      // the screen's pixels as RGBA, for the page's PNG
        words: null,      // the same as 32-bit words
        palette: null,    // the 16 colours as such words
        screen: 0,        // where the C++ side's screen is in its memory, until the display closes
        keys: [],       // kind * 2^24 + index or code point, waiting for the game to take them
        holdInputs: {},   // the holds' inputs by name: their number on the C++ side
        waitingForKey: false,  // a screen waits for a key (title, help, winner)
        takesTaps: false,  // the same, or its wait ended and the game has not gone on yet
        waker: null,        // ends the game's sleep in porssipeli_page_wait
        passes: 0,  // tick-loop passes
        toldAt: -1e9,    // when the page was last told how far the game is
        tellEvery: 250,  // ms: the page's thread wakes for it only a few times a second
        updates: 0,      // the canvas updates made
        dirty: [],       // the picture's rectangles that changed since the last update
        dirtyLimit: 16,  // more than this many become their bounding box
        space: {w: 0, h: 0},  // the canvas's size in device pixels
        generation: 0,   // counts the changes of the space or the mode asked for
        modeAsked: -1,   // -1 the rule, 0 whole pixels, 1 sharp fill
        queueLimit: 64,

        names: function(pointer, count) {
            var found = [];
            for (var k = 0; k < count; ++k) {
                var name = '';  // the names are ASCII
                for (var p = HEAPU32[(pointer >> 2) + k]; HEAPU8[p]; ++p)
                    name += String.fromCharCode(HEAPU8[p]);
                found.push(name);
            }
            return found;
        },

        post: function(message, transfer) {
            message.display = message.display || 'batch';
            postMessage(message, transfer || []);
        },

        // An input of the holds, by its name; never dropped, as a key may be.
        input: function(name) {
            var P = PorssipeliPage;
            if (Object.prototype.hasOwnProperty.call(P.holdInputs, name))
                P.keys.push(3 * 16777216 + P.holdInputs[name]);
        },

        // What the page says: {display: 'key' | 'tap' | 'input' | 'language' | 'space' | 'mode' |
        // 'screen' | 'reading', ...}.
        onMessage: function(m) {
            var P = PorssipeliPage;
            if (m.display === 'key') {
                if (P.keys.length < P.queueLimit) P.keys.push(m.code);
            } else if (m.display === 'input') {
                P.input(m.input);
            } else if (m.display === 'language') {
                // The language button: never dropped, as a key may be.
                P.keys.push(4 * 16777216);
            } else if (m.display === 'space') {
                P.space = {w: m.w, h: m.h};
                ++P.generation;
            } else if (m.display === 'mode') {
                P.modeAsked = m.mode;
                ++P.generation;
            } else if (m.display === 'tap') {
                // A tap on the picture is the key of a screen that waits for one (q on the
                // winner's, a space before play), taken as the game is when it comes: never in
                // play, and not lost on the way from one such screen to the next.
                if (P.takesTaps && P.keys.length < P.queueLimit) P.keys.push(2 * 16777216 + (P.passes > 0 ? 113 : 32));
            } else if (m.display === 'reading') {
                // Never dropped, as a key may be: the C++ side works the facts out only while on.
                P.keys.push(5 * 16777216 + (m.on ? 1 : 0));
            } else if (m.display === 'screen') {
                P.sendScreen(m.id);
                return;
            }
            P.wake();
        },

        wake: function() {
            var wake = PorssipeliPage.waker;
            if (wake) wake();
        },

        // The canvas is given each changed rectangle of the picture, and nothing more: a clock
        // hand and a price column far apart are two small copies, not one across the screen.
        update: function() {
            var P = PorssipeliPage, dirty = P.dirty, pic = P.picture;
            if (!dirty.length || !pic) return;
            if (P.canvas.width !== pic.w || P.canvas.height !== pic.h) {
                P.canvas.width = pic.w;
                P.canvas.height = pic.h;
                dirty.length = 0;
                dirty.push({x0: 0, y0: 0, x1: pic.w, y1: pic.h});
            }
            // A view of the C++ side's memory, made again when that memory grew.
            if (!pic.image || pic.image.data.buffer !== HEAPU8.buffer)
                pic.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pic.pixels,
                                                                pic.w * pic.h * 4), pic.w, pic.h);
            for (var i = 0; i < dirty.length; ++i) {
                var d = dirty[i];
                P.context.putImageData(pic.image, 0, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
            }
            dirty.length = 0;
            if (++P.updates === 1) P.post({display: 'first-frame'});
        },

        // The picture's rectangle x0..x1, y0..y1 (ends excluded) changed. It takes in the
        // rectangles it overlaps or touches, so that no pixel is copied twice.
        changed: function(x0, y0, x1, y1) {
            var P = PorssipeliPage, dirty = P.dirty;
            if (x1 <= x0 || y1 <= y0) return;
            var r = {x0: x0, y0: y0, x1: x1, y1: y1};
            for (var i = 0; i < dirty.length;) {
                var d = dirty[i];
                if (d.x0 <= r.x1 && r.x0 <= d.x1 && d.y0 <= r.y1 && r.y0 <= d.y1) {
                    r.x0 = Math.min(r.x0, d.x0);
                    r.y0 = Math.min(r.y0, d.y0);
                    r.x1 = Math.max(r.x1, d.x1);
                    r.y1 = Math.max(r.y1, d.y1);
                    dirty[i] = dirty[dirty.length - 1];
                    dirty.pop();
                    i = 0;  // the grown rectangle may now touch one already passed
                } else {
                    ++i;
                }
            }
            dirty.push(r);
            if (dirty.length > P.dirtyLimit) {
                var all = dirty.pop();
                while (dirty.length) {
                    var e = dirty.pop();
                    all.x0 = Math.min(all.x0, e.x0);
                    all.y0 = Math.min(all.y0, e.y0);
                    all.x1 = Math.max(all.x1, e.x1);
                    all.y1 = Math.max(all.y1, e.y1);
                }
                dirty.push(all);
            }
        },

        // The screen as the game last presented it, 640x480 RGBA, to the page (for a PNG), read
        // from the C++ side's screen itself: the game is parked whenever a message comes.
        sendScreen: function(id) {
            var P = PorssipeliPage, words = P.words, palette = P.palette, screen = P.screen;
            if (screen) {
                for (var i = 0; i < 640 * 480; ++i) words[i] = palette[HEAPU8[screen + i] & 15];
            }
            var copy = P.image.data.slice().buffer;
            P.post({display: 'screen', id: id, pixels: copy}, [copy]);
        },

        // How far the game is, to the page: at a sleep now and then, and when it stops or waits.
        // Module.onTell is what the worker tells the page besides, at the same times.
        tell: function(now) {
            var P = PorssipeliPage, t = performance.now();
            if (!now && t - P.toldAt < P.tellEvery) return;
            P.toldAt = t;
            P.post({passes: P.passes, updates: P.updates, t: t});
            if (Module['onTell']) Module['onTell']();
        },

        // The game's sleeps end here.
        sleep: function(startAsync, tellNow) {
            var P = PorssipeliPage;
            P.update();
            P.tell(tellNow);
            return Asyncify.handleSleep(startAsync);
        },
    },

    porssipeli_page_open__deps: ['$PorssipeliPage'],
    porssipeli_page_open: function(colours, keyNames, keyCount, browserKeys, browserKeyCount,
                                   holdInputs, holdInputCount) {
        var P = PorssipeliPage;
        var canvas = Module['canvas'];
        if (!canvas || !canvas.getContext) return 0;
        var context = canvas.getContext('2d', {alpha: false, desynchronized: true});
        if (!context) return 0;
        P.canvas = canvas;
        P.context = context;
        P.image = new ImageData(640, 480);
        P.words = new Uint32Array(P.image.data.buffer);
        P.palette = new Uint32Array(16);
        for (var i = 0; i < 16; ++i) P.palette[i] = HEAPU32[(colours >> 2) + i];
        var start = Module['displayStart'] || {};
        if (start.mode === 0 || start.mode === 1) P.modeAsked = start.mode;
        if (start.space) P.space = {w: start.space.w, h: start.space.h};
        var inputs = P.names(holdInputs, holdInputCount);
        for (var n = 0; n < inputs.length; ++n) P.holdInputs[inputs[n]] = n;
        if (start.hidden) P.input('hidden');
        Module['onDisplayMessage'] = P.onMessage;
        P.post({
            display: 'open',
            named: P.names(keyNames, keyCount),
            browser: P.names(browserKeys, browserKeyCount)
        });
        return 1;
    },

    porssipeli_page_space__deps: ['$PorssipeliPage'],
    porssipeli_page_space: function(out) {
        var P = PorssipeliPage;
        HEAP32[out >> 2] = P.space.w;
        HEAP32[(out >> 2) + 1] = P.space.h;
        HEAP32[(out >> 2) + 2] = P.modeAsked;
        return P.generation;
    },

    porssipeli_page_picture__deps: ['$PorssipeliPage'],
    porssipeli_page_picture: function(pixels, w, h, mode, scale, x, y, pw, ph) {
        var P = PorssipeliPage;
        P.picture = {pixels: pixels, w: w, h: h, image: null};
        P.post({display: 'picture', fit: {mode: mode, scale: scale, x: x, y: y, w: pw, h: ph}});
        P.changed(0, 0, w, h);
    },

    porssipeli_page_present__deps: ['$PorssipeliPage'],
    porssipeli_page_present: function(pixels, x, y, w, h) {
        var P = PorssipeliPage;
        P.screen = pixels;
        P.changed(x, y, x + w, y + h);
    },

    porssipeli_page_take_key__deps: ['$PorssipeliPage'],
    porssipeli_page_take_key: function() {
        var keys = PorssipeliPage.keys;
        return keys.length ? keys.shift() : -1;
    },

    porssipeli_page_holds__deps: ['$PorssipeliPage'],
    porssipeli_page_holds: function(paused, held) {
        PorssipeliPage.post({display: 'holds', paused: !!paused, held: !!held});
    },

    porssipeli_page_wait__deps: ['$PorssipeliPage', '$safeSetTimeout'],
    porssipeli_page_wait: function(forKey) {
        var P = PorssipeliPage;
        return P.sleep(function(wakeUp) {
            P.waitingForKey = P.takesTaps = !!forKey;
            if (forKey) P.post({display: 'waiting', waiting: true});
            P.waker = function() {
                P.waker = null;
                if (P.waitingForKey) P.post({display: 'waiting', waiting: false});
                P.waitingForKey = false;
                // Out of the message's own handler: the game runs on in a task of its own (whose
                // end of the program is no error). Until then a tap is still this screen's.
                safeSetTimeout(function() {
                    P.takesTaps = false;
                    wakeUp();
                }, 0);
            };
            // Anything the page said may end the hold, or be the key waited for.
            if (P.keys.length) P.wake();
        }, true);
    },

    // The pacer's sleep, after the canvas was given what changed.
    porssipeli_page_sleep__deps: ['$PorssipeliPage', '$safeSetTimeout'],
    porssipeli_page_sleep: function(ms) {
        return PorssipeliPage.sleep(function(wakeUp) {
            safeSetTimeout(wakeUp, ms);
        });
    },

    porssipeli_page_passes__deps: ['$PorssipeliPage'],
    porssipeli_page_passes: function(passes) {
        PorssipeliPage.passes = passes;
    },

    porssipeli_page_live__deps: ['$PorssipeliPage'],
    porssipeli_page_live: function() {
        var P = PorssipeliPage;
        P.update();
        P.post({display: 'live'});
    },

    porssipeli_page_question__deps: ['$PorssipeliPage'],
    porssipeli_page_question: function(waiting) {
        PorssipeliPage.post({display: 'question', waiting: !!waiting});
    },

    porssipeli_page_facts__deps: ['$PorssipeliPage'],
    porssipeli_page_facts: function(inPlay, cursor, company, price, holding, industry, cash,
                                    wealth, place, line1, line2, winner, winnerName) {
        PorssipeliPage.post({display: 'facts', facts: {
            inPlay: !!inPlay, cursor: cursor, company: UTF8ToString(company), price: price,
            holding: holding, industry: UTF8ToString(industry), cash: cash, wealth: wealth,
            place: place, question: [UTF8ToString(line1), UTF8ToString(line2)], winner: winner,
            winnerName: UTF8ToString(winnerName)
        }});
    },

    porssipeli_page_close__deps: ['$PorssipeliPage'],
    porssipeli_page_close: function() {
        var P = PorssipeliPage;
        P.update();
        P.tell(true);
        // The last screen goes to the page, which keeps it: the C++ side's memory is its own again.
        P.sendScreen(-1);
        P.screen = 0;
        P.keys.length = 0;
        Module['onDisplayMessage'] = null;
        P.post({display: 'close'});
    },
});
