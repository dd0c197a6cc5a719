// The page side of the web display (web_display.cpp): the canvas drawn through the palette and
// fitted to its stage (its parent element) in whole device pixels, and the page's keys handed on:
// a key the C++ side names by its index in that side's list, a typed character by its code point.
// The page hands its canvas over as Module.canvas.
mergeInto(LibraryManager.library, {
    $PorssipeliPage: {
        canvas: null,
        context: null,
        image: null,
        words: null,    // the image's pixels as 32-bit words
        palette: null,  // the 16 colours as such words
        keys: [],       // kind * 2^24 + index or code point, waiting for the game to take them
        paused: false,
        passes: 0,  // tick-loop passes, and when the last batch of them ended
        passTime: 0,
        named: {},  // the keys that are not text: their index in the C++ side's list, by name
        modifiers: [
            'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
            'Symbol', 'SymbolLock', 'CapsLock', 'NumLock', 'ScrollLock'
        ],
        queueLimit: 64,

        // What the game is handed for the key, or null for a key the game never sees.
        codeOf: function(e) {
            var P = PorssipeliPage;
            if (Object.prototype.hasOwnProperty.call(P.named, e.key))
                return (1 << 24) + P.named[e.key];
            // A typed character: one code point, without Ctrl or Meta (AltGr is Ctrl+Alt on some
            // systems).
            var chars = Array.from(e.key);
            if (chars.length !== 1) return null;
            if ((e.ctrlKey || e.metaKey) && !e.getModifierState('AltGraph')) return null;
            return (2 << 24) + chars[0].codePointAt(0);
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
                if (!e.repeat) P.paused = true;
                return;
            }
            var code = P.codeOf(e);
            if (code !== null) e.preventDefault();
            if (P.paused) {
                // The key that ends a pause goes nowhere.
                if (P.modifiers.indexOf(e.key) < 0) P.paused = false;
                return;
            }
            if (code !== null && P.keys.length < P.queueLimit) P.keys.push(code);
        },

        toggleFullscreen: function() {
            var stage = PorssipeliPage.canvas.parentElement;
            var done = function() {};
            if (document.fullscreenElement) {
                document.exitFullscreen().catch(done);
            } else if (stage.requestFullscreen) {
                stage.requestFullscreen().catch(done);
            }
        },

        // The largest whole number of device pixels per screen pixel at which the canvas fits its
        // stage, centred on whole device pixels; a stage smaller than the screen gets it shrunk.
        fit: function() {
            var canvas = PorssipeliPage.canvas;
            var stage = canvas.parentElement;
            var dpr = window.devicePixelRatio || 1;
            var box = stage.getBoundingClientRect();
            var w = box.width * dpr, h = box.height * dpr;
            var scale = Math.min(w / 640, h / 480);
            var n = Math.floor(scale);
            var cw = n >= 1 ? 640 * n : Math.floor(640 * scale);
            var ch = n >= 1 ? 480 * n : Math.floor(480 * scale);
            canvas.style.width = cw / dpr + 'px';
            canvas.style.height = ch / dpr + 'px';
            // Placed by a transform: a fractional left or top is rounded to the layout's 1/64
            // pixels first and can land a device pixel off.
            var x = Math.floor((w - cw) / 2) / dpr, y = Math.floor((h - ch) / 2) / dpr;
            canvas.style.transform = 'translate(' + x + 'px, ' + y + 'px)';
        },
    },

    porssipeli_page_open__deps: ['$PorssipeliPage'],
    porssipeli_page_open: function(palette, keyNames, keyCount) {
        var P = PorssipeliPage;
        if (typeof document === 'undefined' || !Module['canvas']) return 0;
        P.named = {};
        for (var k = 0; k < keyCount; ++k) {
            var name = '';  // the names are ASCII
            for (var p = HEAPU32[(keyNames >> 2) + k]; HEAPU8[p]; ++p)
                name += String.fromCharCode(HEAPU8[p]);
            P.named[name] = k;
        }
        var canvas = Module['canvas'];
        var context = canvas.getContext('2d', {alpha: false});
        if (!context) return 0;
        canvas.width = 640;
        canvas.height = 480;
        P.canvas = canvas;
        P.context = context;
        P.image = context.createImageData(640, 480);
        P.words = new Uint32Array(P.image.data.buffer);
        P.palette = new Uint32Array(16);
        for (var i = 0; i < 16; ++i) {
            var c = HEAPU32[(palette >> 2) + i];
            // Bytes R, G, B, A in memory: a little-endian word 0xAABBGGRR.
            P.palette[i] =
                (0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) >>> 0;
        }
        window.addEventListener('keydown', P.onKey);
        window.addEventListener('resize', P.fit);
        if (typeof ResizeObserver !== 'undefined')
            new ResizeObserver(P.fit).observe(canvas.parentElement);
        // A move to a screen of another pixel ratio changes no size: watch the ratio itself.
        var watchRatio = function() {
            var query =
                window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
            query.addEventListener('change', function() {
                P.fit();
                watchRatio();
            }, {once: true});
        };
        if (window.matchMedia) watchRatio();
        P.fit();
        Module['display'] = P;  // its passes and their time, for a look at the pace
        return 1;
    },

    porssipeli_page_present__deps: ['$PorssipeliPage'],
    porssipeli_page_present: function(pixels, left, top, right, bottom) {
        var P = PorssipeliPage, words = P.words, palette = P.palette;
        for (var y = top; y <= bottom; ++y) {
            for (var i = y * 640 + left, end = y * 640 + right; i <= end; ++i)
                words[i] = palette[HEAPU8[pixels + i] & 15];
        }
        P.context.putImageData(P.image, 0, 0, left, top, right - left + 1, bottom - top + 1);
    },

    porssipeli_page_take_key__deps: ['$PorssipeliPage'],
    porssipeli_page_take_key: function() {
        var keys = PorssipeliPage.keys;
        return keys.length ? keys.shift() : -1;
    },

    porssipeli_page_held__deps: ['$PorssipeliPage'],
    porssipeli_page_held: function() { return PorssipeliPage.paused || document.hidden ? 1 : 0; },

    porssipeli_page_passes__deps: ['$PorssipeliPage'],
    porssipeli_page_passes: function(passes) {
        PorssipeliPage.passes = passes;
        PorssipeliPage.passTime = performance.now();
    },

    porssipeli_page_close__deps: ['$PorssipeliPage'],
    porssipeli_page_close: function() {
        var P = PorssipeliPage;
        window.removeEventListener('keydown', P.onKey);
        P.keys.length = 0;
        P.paused = false;
    },
});
