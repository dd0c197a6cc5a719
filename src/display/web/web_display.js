// The page side of the web display (web_display.cpp): the screen kept in a 640x480 canvas of its
// own and shown on the page's canvas, whose pixels are the device's, at most once per display
// refresh and only where it changed; the picture placed by the display's rule
// (porssipeli_picture_fit: whole pixels, or sharp fill: whole pixels first, then bilinear); and the
// page's keys handed on: a key the C++ side names by its index in that side's list, a typed
// character by its code point. The page hands its canvas over as Module.canvas, and reaches the
// display as Module.display (press, pause, setMode, toggleFullscreen, ...).
mergeInto(LibraryManager.library, {
    $PorssipeliPage: {
        canvas: null,     // the page's canvas: the picture in device pixels
        context: null,
        source: null,     // the screen itself, 640x480
        sourceContext: null,
        scaled: null,     // sharp fill's first step: the screen in whole pixels
        scaledContext: null,
        image: null,
        words: null,    // the image's pixels as 32-bit words
        palette: null,  // the 16 colours as such words
        keys: [],       // kind * 2^24 + index or code point, waiting for the game to take them
        paused: false,
        asking: false,      // the page asks whether to end the game: the game is held meanwhile
        waitingForKey: false,  // a screen waits for a key (title, help, winner)
        waker: null,        // ends the game's sleep in porssipeli_page_wait
        passes: 0,  // tick-loop passes, and when the last batch of them ended
        passTime: 0,
        updates: 0,      // the canvas updates made
        dirty: null,     // the screen's rectangle that changed since the last update
        frame: 0,        // the animation frame asked for
        fit: null,       // where the picture is: {mode, scale, x, y, w, h} in device pixels
        modeAsked: -1,   // -1 the rule, 0 whole pixels, 1 sharp fill
        frozen: false,   // the game is over: the last screen keeps its place
        escLocked: false,  // in fullscreen, the keyboard lock brings Esc to the page
        onLive: null,    // the page's hooks: play goes live after a replay, a key asks to end
        onAskEnd: null,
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
            var code = P.codeOf(e);
            if (code === null) {
                // Not the game's, but it still ends a pause.
                if (P.paused && P.modifiers.indexOf(e.key) < 0 && !P.browser[e.key]) P.setPaused(false);
                return;
            }
            e.preventDefault();
            // In fullscreen without the keyboard lock, Esc has left fullscreen too: ask first.
            if (e.key === 'Escape' && !P.paused && document.fullscreenElement && !P.escLocked &&
                P.onAskEnd) {
                P.onAskEnd();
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
                stage.requestFullscreen().then(function() {
                    // Esc reaches the game in fullscreen too, where the browser can lock it.
                    if (navigator.keyboard && navigator.keyboard.lock) {
                        return navigator.keyboard.lock(['Escape']).then(function() {
                            P.escLocked = !!document.fullscreenElement;
                        });
                    }
                }).catch(done);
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

        // The picture's place in its stage, in device pixels, by the display's rule; the canvas
        // is exactly that many device pixels, so that whole pixels are exact at any pixel ratio.
        place: function() {
            var P = PorssipeliPage;
            if (P.frozen) return;
            var canvas = P.canvas;
            var dpr = window.devicePixelRatio || 1;
            var box = canvas.parentElement.getBoundingClientRect();
            var at = _porssipeli_picture_fit(Math.floor(box.width * dpr),
                                             Math.floor(box.height * dpr), P.modeAsked) >> 2;
            var fit = {
                mode: HEAP32[at], scale: HEAP32[at + 1], x: HEAP32[at + 2], y: HEAP32[at + 3],
                w: HEAP32[at + 4], h: HEAP32[at + 5]
            };
            var old = P.fit;
            P.fit = fit;
            document.documentElement.dataset.picture = fit.mode === 0 ? 'whole' : 'sharp';
            canvas.style.width = fit.w / dpr + 'px';
            canvas.style.height = fit.h / dpr + 'px';
            // Placed by a transform: a fractional left or top is rounded to the layout's 1/64
            // pixels first and can land a device pixel off.
            canvas.style.transform = 'translate(' + fit.x / dpr + 'px, ' + fit.y / dpr + 'px)';
            if (Module['onPlace']) Module['onPlace'](fit);
            if (old && old.w === fit.w && old.h === fit.h && old.mode === fit.mode &&
                old.scale === fit.scale)
                return;
            if (fit.w <= 0 || fit.h <= 0) return;
            canvas.width = fit.w;
            canvas.height = fit.h;
            if (fit.mode === 1) {
                P.scaled.width = 640 * fit.scale;
                P.scaled.height = 480 * fit.scale;
            }
            P.show(0, 0, 639, 479);
        },

        // Shows the screen's rectangle on the page's canvas.
        show: function(left, top, right, bottom) {
            var P = PorssipeliPage, fit = P.fit;
            if (!fit || fit.w <= 0 || fit.h <= 0) return;
            var w = right - left + 1, h = bottom - top + 1;
            if (fit.mode === 0) {
                var n = fit.scale;
                P.context.imageSmoothingEnabled = false;
                P.context.drawImage(P.source, left, top, w, h, left * n, top * n, w * n, h * n);
                return;
            }
            var k = fit.scale;
            P.scaledContext.imageSmoothingEnabled = false;
            P.scaledContext.drawImage(P.source, left, top, w, h, left * k, top * k, w * k, h * k);
            // The picture's pixels that read the rectangle: a pixel more on each side, for the
            // bilinear step's neighbours.
            var x0 = Math.max(0, Math.floor(left * fit.w / 640) - 1);
            var y0 = Math.max(0, Math.floor(top * fit.h / 480) - 1);
            var x1 = Math.min(fit.w, Math.ceil((right + 1) * fit.w / 640) + 1);
            var y1 = Math.min(fit.h, Math.ceil((bottom + 1) * fit.h / 480) + 1);
            var c = P.context;
            c.save();
            c.beginPath();
            c.rect(x0, y0, x1 - x0, y1 - y0);
            c.clip();
            c.imageSmoothingEnabled = true;
            c.imageSmoothingQuality = 'low';  // bilinear
            c.drawImage(P.scaled, 0, 0, fit.w, fit.h);
            c.restore();
        },

        // One canvas update a display refresh, of what changed since the last.
        draw: function() {
            var P = PorssipeliPage, d = P.dirty;
            P.frame = 0;
            if (!d) return;
            P.dirty = null;
            P.sourceContext.putImageData(P.image, 0, 0, d.l, d.t, d.r - d.l + 1, d.b - d.t + 1);
            P.show(d.l, d.t, d.r, d.b);
            if (++P.updates === 1 && Module['onFirstFrame']) Module['onFirstFrame']();
        },

        setMode: function(mode) {
            var P = PorssipeliPage;
            P.modeAsked = mode;
            var frozen = P.frozen;
            P.frozen = false;
            P.place();
            P.frozen = frozen;
        },
    },

    porssipeli_page_open__deps: ['$PorssipeliPage'],
    porssipeli_page_open: function(palette, keyNames, keyCount, browserKeys, browserKeyCount) {
        var P = PorssipeliPage;
        if (typeof document === 'undefined' || !Module['canvas']) return 0;
        P.named = P.names(keyNames, keyCount);
        P.browser = P.names(browserKeys, browserKeyCount);
        var canvas = Module['canvas'];
        var context = canvas.getContext('2d', {alpha: false});
        if (!context) return 0;
        P.canvas = canvas;
        P.context = context;
        P.source = document.createElement('canvas');
        P.source.width = 640;
        P.source.height = 480;
        P.sourceContext = P.source.getContext('2d', {alpha: false});
        P.scaled = document.createElement('canvas');
        P.scaledContext = P.scaled.getContext('2d', {alpha: false});
        P.image = P.sourceContext.createImageData(640, 480);
        P.words = new Uint32Array(P.image.data.buffer);
        P.palette = new Uint32Array(16);
        for (var i = 0; i < 16; ++i) {
            var c = HEAPU32[(palette >> 2) + i];
            // Bytes R, G, B, A in memory: a little-endian word 0xAABBGGRR.
            P.palette[i] =
                (0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) >>> 0;
        }
        var asked = Module['pictureMode'];
        if (asked === 0 || asked === 1) P.modeAsked = asked;
        window.addEventListener('keydown', P.onKey);
        window.addEventListener('resize', P.place);
        document.addEventListener('fullscreenchange', P.onFullscreen);
        document.addEventListener('visibilitychange', P.wake);
        if (typeof ResizeObserver !== 'undefined')
            new ResizeObserver(P.place).observe(canvas.parentElement);
        // A move to a screen of another pixel ratio changes no size: watch the ratio itself.
        var watchRatio = function() {
            var query =
                window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
            query.addEventListener('change', function() {
                P.place();
                watchRatio();
            }, {once: true});
        };
        if (window.matchMedia) watchRatio();
        P.place();
        Module['display'] = P;
        return 1;
    },

    porssipeli_page_present__deps: ['$PorssipeliPage'],
    porssipeli_page_present: function(pixels, left, top, right, bottom) {
        var P = PorssipeliPage, words = P.words, palette = P.palette;
        for (var y = top; y <= bottom; ++y) {
            for (var i = y * 640 + left, end = y * 640 + right; i <= end; ++i)
                words[i] = palette[HEAPU8[pixels + i] & 15];
        }
        var d = P.dirty;
        if (d) {
            d.l = Math.min(d.l, left);
            d.t = Math.min(d.t, top);
            d.r = Math.max(d.r, right);
            d.b = Math.max(d.b, bottom);
        } else {
            P.dirty = {l: left, t: top, r: right, b: bottom};
        }
        if (!P.frame) P.frame = requestAnimationFrame(P.draw);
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

    porssipeli_page_wait__deps: ['$PorssipeliPage'],
    porssipeli_page_wait: function(forKey) {
        return Asyncify.handleSleep(function(wakeUp) {
            var P = PorssipeliPage;
            P.waitingForKey = !!forKey;
            P.waker = function() {
                P.waker = null;
                P.waitingForKey = false;
                // Out of the event's own handler: the game runs on in a task of its own.
                setTimeout(wakeUp, 0);
            };
            if (forKey && P.keys.length) P.wake();
            if (!forKey && !(P.paused || P.asking || document.hidden)) P.wake();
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
        P.setPaused(true);
        if (P.onLive) P.onLive();
    },

    porssipeli_page_close__deps: ['$PorssipeliPage'],
    porssipeli_page_close: function() {
        var P = PorssipeliPage;
        window.removeEventListener('keydown', P.onKey);
        P.keys.length = 0;
        P.setPaused(false);
        P.frozen = true;
    },
});
