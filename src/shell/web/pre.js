// Runs before the program's own start-up code, in the page and under node alike.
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
