// The page side of the web display (web_display.cpp): the canvas, whose pixels are the stage's
// device pixels, given the picture that the C++ side paints (in whole pixels or by sharp fill) at
// most once per display refresh and only where it changed; the screen kept as a 640x480 image for
// a PNG; and the page's keys handed on: a key the C++ side names by its index in that side's
// list, a typed character by its code point. The page hands its canvas over as Module.canvas, and
// reaches the display as Module.display (press, setPaused, setMode, toggleFullscreen, snapshot).
mergeInto(LibraryManager.library, {
    $PorssipeliPage: {
        canvas: null,     // the page's canvas: the stage in device pixels
        context: null,
        picture: null,    // the C++ side's picture: {pixels, w, h, image} (image over its memory)
        fit: null,        // where the screen is in it: {mode, scale, x, y, w, h}
        source: null,     // the screen as a 640x480 canvas, made up to date by snapshot()
        image: null,      // the screen's pixels as RGBA
        words: null,      // the same as 32-bit words
        palette: null,    // the 16 colours as such words
        screen: 0,        // where the C++ side's screen is in its memory, until the display closes
        stale: false,     // the screen changed since the last snapshot
        keys: [],       // kind * 2^24 + index or code point, waiting for the game to take them
        paused: false,
        asking: false,      // the page asks whether to end the game: the game is held meanwhile
        waitingForKey: false,  // a screen waits for a key (title, help, winner)
        waker: null,        // ends the game's sleep in porssipeli_page_wait
        passes: 0,  // tick-loop passes, and when the last batch of them ended
        passTime: 0,
        updates: 0,      // the canvas updates made
        firstFrameAt: 0,  // when the first was made (ms since the page's start)
        dirty: [],       // the picture's rectangles that changed since the last update
        dirtyLimit: 16,  // more than this many become their bounding box
        space: {w: 0, h: 0},  // the canvas's size in device pixels
        generation: 0,   // counts the changes of the space or the mode asked for
        modeAsked: -1,   // -1 the rule, 0 whole pixels, 1 sharp fill
        frozen: false,   // the game is over: the last screen keeps its place
        escLocked: false,  // in fullscreen, the keyboard lock brings Esc to the page
        devicePixels: null,  // the canvas's size in device pixels, where the browser tells it
        named: {},     // the keys that are not text: their index in the C++ side's list, by name
        browser: {},   // the keys that stay the browser's
        modifiers: [
            'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
            'Symbol', 'SymbolLock', 'CapsLock', 'NumLock', 'ScrollLock'
        ],
        queueLimit: 64,

        names: function(pointer, count) {
            var found = {};
            for (var k = 0; k < count; ++k) {
                var name = '';  // the names are ASCII
                for (var p = HEAPU32[(pointer >> 2) + k]; HEAPU8[p]; ++p)
                    name += String.fromCharCode(HEAPU8[p]);
                found[name] = k;
            }
            return found;
        },

        // What the game is handed for the key, or null for a key the game never sees.
        codeOf: function(e) {
            var P = PorssipeliPage;
            var altGraph = e.getModifierState && e.getModifierState('AltGraph');
            // Ctrl and Alt chords are the browser's (AltGr is Ctrl+Alt on some systems).
            if ((e.ctrlKey || e.altKey || e.metaKey) && !altGraph) return null;
            if (Object.prototype.hasOwnProperty.call(P.browser, e.key)) return null;
            if (Object.prototype.hasOwnProperty.call(P.named, e.key))
                return (1 << 24) + P.named[e.key];
            var chars = Array.from(e.key);
            if (chars.length !== 1) return null;
            return (2 << 24) + chars[0].codePointAt(0);
        },

        // A code for the game, from a key or a control.
        push: function(code) {
            var P = PorssipeliPage;
            if (P.paused) {
                // The key that ends a pause goes nowhere.
                P.setPaused(false);
                return;
            }
            if (P.asking) return;
            if (P.keys.length < P.queueLimit) P.keys.push(code);
            P.wake();
        },

        // A control's key by the name the key map or a typed character has.
        press: function(name) {
            var P = PorssipeliPage;
            if (Object.prototype.hasOwnProperty.call(P.named, name))
                P.push((1 << 24) + P.named[name]);
            else if (Array.from(name).length === 1)
                P.push((2 << 24) + name.codePointAt(0));
        },

        // The "any key" of the screens that wait for one: q on the winner's, whose only key it is.
        pressAny: function() {
            var P = PorssipeliPage;
            if (P.paused) return P.setPaused(false);
            if (P.waitingForKey) P.press(P.passes > 0 ? 'q' : ' ');
        },

        wake: function() {
            var wake = PorssipeliPage.waker;
            if (wake) wake();
        },

        setPaused: function(paused) {
            var P = PorssipeliPage;
            P.paused = paused;
            document.documentElement.classList.toggle('paused', paused);
            P.wake();
        },

        // The page asks, once, whether to end the game; the game is held while it asks.
        setAsking: function(asking) {
            var P = PorssipeliPage;
            P.asking = asking;
            P.wake();
        },

        onKey: function(e) {
            var P = PorssipeliPage;
            if (e.isComposing || e.keyCode === 229) return;
            // The display's own keys.
            if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
                e.preventDefault();
                if (!e.repeat) P.toggleFullscreen();
                return;
            }
            if (e.key === 'Pause') {
                e.preventDefault();
                if (!e.repeat) P.setPaused(true);
                return;
            }
            // While the page asks whether to end, the keys answer it.
            if (P.asking && !e.ctrlKey && !e.altKey && !e.metaKey) {
                e.preventDefault();
                if (!e.repeat && P.modifiers.indexOf(e.key) < 0 && Module['onAskKey'])
                    Module['onAskKey'](e.key);
                return;
            }
            var code = P.codeOf(e);
            if (code === null) {
                // Not the game's, but it still ends a pause.
                if (P.paused && P.modifiers.indexOf(e.key) < 0 && !P.browser[e.key])
                    P.setPaused(false);
                return;
            }
            e.preventDefault();
            // In fullscreen without the keyboard lock, Esc has left fullscreen too: ask first.
            if (e.key === 'Escape' && !P.paused && document.fullscreenElement && !P.escLocked &&
                Module['onAskEnd']) {
                Module['onAskEnd']();
                return;
            }
            P.push(code);
        },

        toggleFullscreen: function() {
            var P = PorssipeliPage;
            var stage = P.canvas.parentElement;
            var done = function() {};
            if (document.fullscreenElement) {
                document.exitFullscreen().catch(done);
            } else if (stage.requestFullscreen) {
                stage.requestFullscreen()
                    .then(function() {
                        // Esc reaches the game in fullscreen too, where the browser can lock it.
                        if (navigator.keyboard && navigator.keyboard.lock) {
                            return navigator.keyboard.lock(['Escape'])
                                .then(function() { P.escLocked = !!document.fullscreenElement; });
                        }
                    })
                    .catch(done);
            }
        },

        onFullscreen: function() {
            var P = PorssipeliPage;
            if (!document.fullscreenElement) {
                P.escLocked = false;
                if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
            }
            P.place();
        },

        // The canvas covers its stage and holds exactly the stage's device pixels (as the
        // browser reports them: then it shows them one to one at any pixel ratio). The C++ side
        // takes the new size up at its next present: the game wakes for it.
        place: function() {
            var P = PorssipeliPage;
            if (P.frozen) return;
            var canvas = P.canvas;
            var dpr = window.devicePixelRatio || 1;
            var box = canvas.getBoundingClientRect();
            var w = P.devicePixels ? P.devicePixels.w : Math.round(box.width * dpr);
            var h = P.devicePixels ? P.devicePixels.h : Math.round(box.height * dpr);
            if (w === P.space.w && h === P.space.h) return;
            P.space = {w: w, h: h};
            ++P.generation;
            P.wake();
        },

        // The canvas's size in device pixels, as the browser lays it out.
        onResize: function(entries) {
            var P = PorssipeliPage;
            var entry = entries[entries.length - 1];
            var size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
            var dpr = window.devicePixelRatio || 1, css = entry.contentRect;
            // Taken only where it agrees with the CSS size (an emulated pixel ratio has it in CSS
            // pixels).
            var agrees = size && Math.abs(size.inlineSize - css.width * dpr) < 1 &&
                         Math.abs(size.blockSize - css.height * dpr) < 1;
            P.devicePixels = agrees ? {w: size.inlineSize, h: size.blockSize} : null;
            P.place();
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
            if (++P.updates === 1) {
                P.firstFrameAt = performance.now();
                if (Module['onFirstFrame']) Module['onFirstFrame']();
            }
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

        setMode: function(mode) {
            var P = PorssipeliPage;
            P.modeAsked = mode;
            ++P.generation;
            P.wake();
        },

        // The screen as a 640x480 canvas (for a PNG), read from the C++ side's screen itself:
        // the game is parked whenever the page runs, with its screen as last presented.
        snapshot: function() {
            var P = PorssipeliPage, words = P.words, palette = P.palette, screen = P.screen;
            if (P.stale && screen) {
                for (var i = 0; i < 640 * 480; ++i) words[i] = palette[HEAPU8[screen + i] & 15];
                P.source.getContext('2d', {willReadFrequently: true}).putImageData(P.image, 0, 0);
            }
            P.stale = false;
            return P.source;
        },
    },

    porssipeli_page_open__deps: ['$PorssipeliPage'],
    porssipeli_page_open: function(colours, keyNames, keyCount, browserKeys, browserKeyCount) {
        var P = PorssipeliPage;
        if (typeof document === 'undefined' || !Module['canvas']) return 0;
        P.named = P.names(keyNames, keyCount);
        P.browser = P.names(browserKeys, browserKeyCount);
        var canvas = Module['canvas'];
        var context = canvas.getContext('2d', {alpha: false, desynchronized: true});
        if (!context) return 0;
        P.canvas = canvas;
        P.context = context;
        P.source = document.createElement('canvas');
        P.source.width = 640;
        P.source.height = 480;
        P.image = new ImageData(640, 480);
        P.words = new Uint32Array(P.image.data.buffer);
        P.palette = new Uint32Array(16);
        for (var i = 0; i < 16; ++i) P.palette[i] = HEAPU32[(colours >> 2) + i];
        var asked = Module['pictureMode'];
        if (asked === 0 || asked === 1) P.modeAsked = asked;
        window.addEventListener('keydown', P.onKey);
        window.addEventListener('resize', P.place);
        document.addEventListener('fullscreenchange', P.onFullscreen);
        document.addEventListener('visibilitychange', P.wake);
        if (typeof ResizeObserver !== 'undefined') {
            var observer = new ResizeObserver(P.onResize);
            try {
                observer.observe(canvas, {box: 'device-pixel-content-box'});
            } catch (e) {
                observer.observe(canvas);
            }
        }
        // A move to a screen of another pixel ratio changes no size: watch the ratio itself.
        var watchRatio = function() {
            var query =
                window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
            query.addEventListener('change', function() {
                P.devicePixels = null;
                P.place();
                watchRatio();
            }, {once: true});
        };
        if (window.matchMedia) watchRatio();
        P.place();
        Module['display'] = P;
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
        P.fit = {mode: mode, scale: scale, x: x, y: y, w: pw, h: ph};
        document.documentElement.dataset.picture = mode === 0 ? 'whole' : 'sharp';
        if (Module['onPlace']) Module['onPlace'](P.fit);
        P.changed(0, 0, w, h);
    },

    porssipeli_page_present__deps: ['$PorssipeliPage'],
    porssipeli_page_present: function(pixels, x, y, w, h) {
        var P = PorssipeliPage;
        P.screen = pixels;
        P.stale = true;
        P.changed(x, y, x + w, y + h);
    },

    porssipeli_page_take_key__deps: ['$PorssipeliPage'],
    porssipeli_page_take_key: function() {
        var keys = PorssipeliPage.keys;
        return keys.length ? keys.shift() : -1;
    },

    porssipeli_page_held__deps: ['$PorssipeliPage'],
    porssipeli_page_held: function() {
        var P = PorssipeliPage;
        return P.paused || P.asking || document.hidden ? 1 : 0;
    },

    porssipeli_page_wait__deps: ['$PorssipeliPage', '$safeSetTimeout'],
    porssipeli_page_wait: function(forKey) {
        return Asyncify.handleSleep(function(wakeUp) {
            var P = PorssipeliPage;
            P.update();
            P.waitingForKey = !!forKey;
            P.waker = function() {
                P.waker = null;
                P.waitingForKey = false;
                // Out of the event's own handler: the game runs on in a task of its own (whose
                // end of the program is no error).
                safeSetTimeout(wakeUp, 0);
            };
            if (forKey && P.keys.length) P.wake();
            if (!forKey && !(P.paused || P.asking || document.hidden)) P.wake();
        });
    },

    // The pacer's sleep, after the canvas was given what changed.
    porssipeli_page_sleep__deps: ['$PorssipeliPage', '$safeSetTimeout'],
    porssipeli_page_sleep: function(ms) {
        return Asyncify.handleSleep(function(wakeUp) {
            PorssipeliPage.update();
            safeSetTimeout(wakeUp, ms);
        });
    },

    porssipeli_page_passes__deps: ['$PorssipeliPage'],
    porssipeli_page_passes: function(passes) {
        PorssipeliPage.passes = passes;
        PorssipeliPage.passTime = performance.now();
    },

    porssipeli_page_live__deps: ['$PorssipeliPage'],
    porssipeli_page_live: function() {
        var P = PorssipeliPage;
        P.update();
        P.setPaused(true);
        if (P.onLive) P.onLive();
    },

    porssipeli_page_close__deps: ['$PorssipeliPage'],
    porssipeli_page_close: function() {
        var P = PorssipeliPage;
        P.update();
        // The last screen is kept here: the C++ side's memory is its own again.
        P.snapshot();
        P.screen = 0;
        window.removeEventListener('keydown', P.onKey);
        P.keys.length = 0;
        P.setPaused(false);
        P.frozen = true;
    },
});
