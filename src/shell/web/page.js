// The page: reads the address (?seed=N&keys=NAME), fetches the key script, runs the program on the
// canvas, and when the game is over shows the farewell with a link to the game's key record and a
// button that saves the screen as a PNG. window.porssipeli tells scripts how the run went.
'use strict';
(function() {
  const byId = (id) => document.getElementById(id);
  const run = {ended: false, status: null, error: null, farewell: null, record: null, state: null};
  window.porssipeli = run;

  // A message in place of the game.
  function fail(text) {
    run.error = text;
    byId('stage').hidden = true;
    byId('hint').hidden = true;
    byId('ending').hidden = true;
    const message = byId('message');
    message.textContent = text;
    message.hidden = false;
  }

  function shown(value) {
    return JSON.stringify(value.length > 80 ? value.slice(0, 80) + '…' : value);
  }

  // The options the address carries: {seed, keys}, each null when not given. Throws the message
  // for a bad value. Other parameters are no business of the game.
  function readAddress(search) {
    const found = {seed: null, keys: null};
    for (const [name, value] of new URLSearchParams(search)) {
      if (!(name in found)) continue;
      if (found[name] !== null) throw `Osoitteessa on ${name} kahdesti.`;
      if (name === 'seed') {
        if (!/^[0-9]{1,5}$/.test(value) || Number(value) > 65535)
          throw `Virheellinen seed ${shown(value)}: siemen on kokonaisluku 0–65535.`;
        found.seed = Number(value);
      } else {
        // Only a plain name, so that the address cannot pick any other path.
        if (!/^[A-Za-z0-9_-]{1,64}$/.test(value))
          throw `Virheellinen keys ${shown(value)}: nimessä on 1–64 merkkiä A–Z, a–z, 0–9, _ tai -.`;
        found.keys = value;
      }
    }
    return found;
  }

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  function finish(status, out, err) {
    run.status = status;
    if (status !== 0) {
      const why = err.map((line) => line.replace(/^porssipeli: /, '')).join('\n');
      fail(`Peli ei käynnistynyt: ${why || 'tila ' + status}`);
      return;
    }
    const FS = window.Module.FS;
    const record = FS.readFile('/out/record.keys');
    run.record = new TextDecoder().decode(record);
    run.state = FS.readFile('/out/state.json', {encoding: 'utf8'});
    run.farewell = out.join('\n');
    const seed = (/^seed (\d+)/.exec(run.record) || [])[1];
    const link = byId('record');
    link.href = URL.createObjectURL(new Blob([record], {type: 'text/plain'}));
    link.download = `porssipeli-${seed}.keys`;
    byId('save-png').onclick = () =>
      byId('screen').toBlob((png) => download(png, `porssipeli-${seed}.png`), 'image/png');
    byId('farewell').textContent = run.farewell;
    byId('ending').hidden = false;
    run.ended = true;
  }

  async function start() {
    let address;
    try {
      address = readAddress(location.search);
    } catch (message) {
      fail(message);
      return;
    }
    const args = ['--record', '/out/record.keys', '--dump-state', '/out/state.json'];
    if (address.seed !== null) args.push('--seed', String(address.seed));
    let script = null;
    const scriptName = address.keys + '.keys';
    if (address.keys !== null) {
      try {
        const response = await fetch(scriptName, {cache: 'no-cache'});
        if (!response.ok) {
          fail(`Näppäinskriptiä ${scriptName} ei löytynyt (HTTP ${response.status}).`);
          return;
        }
        script = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        fail(`Näppäinskriptiä ${scriptName} ei saatu: ${e.message}`);
        return;
      }
      args.push('--keys', scriptName);
    }

    const out = [], err = [];
    window.Module = {
      canvas: byId('screen'),
      arguments: args,
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [() => {
        window.Module.FS.mkdir('/out');
        if (script) window.Module.FS.writeFile(scriptName, script);
      }],
      onExit: (status) => finish(status, out, err),
      onAbort: (what) => fail(`Peli pysähtyi virheeseen: ${what}`),
    };
    const program = document.createElement('script');
    program.src = 'porssipeli.js';
    program.onerror = () => fail('Pelin ohjelmaa (porssipeli.js) ei saatu ladattua.');
    document.body.appendChild(program);
  }

  start();
})();
