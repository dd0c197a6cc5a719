// Runs before the program's own start-up code, in the page's worker and under node alike.
// In the page's worker the program waits for the page's start message: {args, folders, files,
// canvas, display (what the display starts with), record and state (the paths of its key record
// and its dump)}. It then tells the page its key record as it grows (what was added, a few times
// a second: the page keeps the browser's saved game from it), and how it ended with what it
// printed.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  Module['noInitialRun'] = true;
  var porssipeliStart = null, porssipeliReady = false;
  var porssipeliOut = [], porssipeliErr = [];
  var porssipeliRead = function(path, encoding) {
    return FS.analyzePath(path).exists ? FS.readFile(path, encoding ? {encoding: encoding} : {}) : null;
  };
  // The key record to the page where it changed: what was added to it, or all of it where the
  // part the page has changed too (a continued record's final Esc is overwritten in place).
  var porssipeliSent = null;  // the record's bytes that the page has
  var porssipeliSave = function() {
    var path = porssipeliStart && porssipeliStart.record;
    if (!path || !porssipeliReady || !FS.analyzePath(path).exists) return;
    var sent = porssipeliSent;
    // The recorder adds whole lines; what it overwrites keeps its length and comes before an addition.
    if (sent && FS.stat(path).size === sent.length) return;
    var bytes = FS.readFile(path);
    var kept = sent && bytes.length > sent.length;
    for (var i = 0; kept && i < sent.length; ++i) kept = bytes[i] === sent[i];
    var decoder = new TextDecoder();
    postMessage(kept ? {program: 'record', added: decoder.decode(bytes.subarray(sent.length))}
                     : {program: 'record', record: decoder.decode(bytes)});
    porssipeliSent = bytes;
  };
  var porssipeliBegin = function() {
    var start = porssipeliStart;
    if (!start || !porssipeliReady) return;
    Module['canvas'] = start.canvas;
    Module['displayStart'] = start.display;
    start.folders.forEach(function(folder) { FS.mkdir(folder); });
    for (var name in start.files) FS.writeFile(name, start.files[name]);
    Module['onTell'] = porssipeliSave;
    postMessage({program: 'started', clock: performance.timeOrigin});
    callMain(start.args);
  };
  Module['print'] = function(line) { porssipeliOut.push(line); };
  Module['printErr'] = function(line) { porssipeliErr.push(line); };
  Module['onRuntimeInitialized'] = function() {
    porssipeliReady = true;
    porssipeliBegin();
  };
  Module['onExit'] = function(status) {
    var start = porssipeliStart || {};
    postMessage({
      program: 'exit', status: status, out: porssipeliOut, err: porssipeliErr,
      record: start.record ? porssipeliRead(start.record) : null,
      state: start.state ? porssipeliRead(start.state, 'utf8') : null,
    });
  };
  Module['onAbort'] = function() {
    postMessage({program: 'abort', running: !!Module['calledRun']});
  };
  self.onmessage = function(e) {
    var m = e.data;
    if (m.start) {
      porssipeliStart = m.start;
      porssipeliBegin();
    } else if (m.display && Module['onDisplayMessage']) {
      Module['onDisplayMessage'](m);
    }
  };
}
// Under node the program is the command-line game: it reads its .wasm from beside its .js, the
// machine's folders are mounted where they are, so that paths in its options mean what they mean
// to the native program, and its output goes out as the native program's does.
if (typeof process === 'object' && process.versions && process.versions.node) {
  if (!Module['wasmBinary']) {
    Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'porssipeli.wasm'));
  }
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var fs = require('fs');
    // The in-memory folders that stand where the machine's would (/tmp, /home) go first.
    var removeTree = function(path) {
      if (!FS.analyzePath(path).exists) return;
      if (!FS.isDir(FS.stat(path).mode)) return FS.unlink(path);
      FS.readdir(path).forEach(function(name) {
        if (name !== '.' && name !== '..') removeTree(path + '/' + name);
      });
      FS.rmdir(path);
    };
    fs.readdirSync('/').forEach(function(name) {
      var host = '/' + name;
      if (name === 'dev' || name === 'proc') return;  // the runtime's own devices stay
      try {
        if (!fs.statSync(host).isDirectory()) return;
      } catch (e) {
        return;  // a dangling link
      }
      removeTree(host);
      FS.mkdir(host);
      FS.mount(NODEFS, {root: host}, host);
    });
    FS.chdir(process.cwd());
    // Standard output and error byte for byte: the runtime's own terminal would end every last
    // line with a line break of its own.
    var raw = function(fd) {
      var flush = function(tty) {
        if (tty.output.length) fs.writeSync(fd, Buffer.from(tty.output));
        tty.output = [];
      };
      return {
        put_char: function(tty, byte) {
          if (byte !== null) tty.output.push(byte);
          if (byte === null || byte === 10 || tty.output.length >= 4096) flush(tty);
        },
        flush: flush,
      };
    };
    Object.assign(TTY.default_tty_ops, raw(1));
    Object.assign(TTY.default_tty1_ops, raw(2));
  });
}
