// Runs before the program's own start-up code, in the page's worker and under node alike.
// In the page's worker the program waits for the page's start message: {args, folders, files,
// canvas, display (what the display starts with), record and state (the paths of its key record
// and its dump)}. It then tells the page its key record at each write to it (what was added: the
// page keeps the browser's saved game from it, so that a trade the recorder has written is with
// the page at once), and how it ended with what it printed.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  Module['noInitialRun'] = true;
  var porssipeliStart = null, porssipeliReady = false;
  var porssipeliOut = [], porssipeliErr = [];
  var porssipeliRead = function(path, encoding) {
    return FS.analyzePath(path).exists ? FS.readFile(path, encoding ? {encoding: encoding} : {}) : null;
  };
  // The key record to the page where it changed, at each write to its file: what the write added
  // at the record's end, or all of it where the write went elsewhere (a continued record's final
  // Esc is overwritten in place, its part line cut) or where the file was cut.
  var porssipeliSent = -1;  // how many of the record's bytes the page has; -1: all to be sent
  var porssipeliRecordWrite = function(stream, buffer, offset, length, position, written) {
    var path = porssipeliStart && porssipeliStart.record;
    if (!path || stream.path !== path || written <= 0) return;
    var at = typeof position === 'number' ? position : stream.position - written;
    var size = FS.stat(path).size;
    var decoder = new TextDecoder();
    if (porssipeliSent >= 0 && at === porssipeliSent && size === at + written) {
      postMessage({program: 'record', added: decoder.decode(buffer.subarray(offset, offset + written))});
    } else {
      postMessage({program: 'record', record: decoder.decode(FS.readFile(path))});
    }
    porssipeliSent = size;
  };
  var porssipeliWatchRecord = function() {
    var write = FS.write;
    FS.write = function(stream, buffer, offset, length, position, canOwn) {
      var before = stream.position;
      var written = write.apply(this, arguments);
      porssipeliRecordWrite(stream, buffer, offset, length,
                            typeof position === 'number' ? position : before, written);
      return written;
    };
    // A cut (the record started anew, a continued record's part line) is sent whole after it.
    ['truncate', 'ftruncate'].forEach(function(name) {
      var cut = FS[name];
      FS[name] = function() {
        porssipeliSent = -1;
        return cut.apply(this, arguments);
      };
    });
  };
  var porssipeliBegin = function() {
    var start = porssipeliStart;
    if (!start || !porssipeliReady) return;
    Module['canvas'] = start.canvas;
    Module['displayStart'] = start.display;
    start.folders.forEach(function(folder) { FS.mkdir(folder); });
    for (var name in start.files) FS.writeFile(name, start.files[name]);
    porssipeliWatchRecord();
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
