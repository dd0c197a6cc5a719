// The page's server (tools/web_serve.mjs): it serves the page's folder and nothing beside it,
// compressed as the browser accepts, and answers a reload of an unchanged file with no bytes.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {serve} from '../../tools/web_serve.mjs';
import {tempDir} from './support.mjs';

let server, folder;
const script = 'x'.repeat(5000);

before(async () => {
  // A build folder's layout: the page in page/, the build's own files beside it.
  folder = tempDir('serve');
  mkdirSync(path.join(folder, 'page'));
  writeFileSync(path.join(folder, 'CMakeCache.txt'), 'CMAKE_HOME_DIRECTORY=/somewhere\n');
  writeFileSync(path.join(folder, 'page', 'page.js'), script);
  server = await serve(path.join(folder, 'page'));
  await server.warmed;
});

after(() => server?.close());

function get(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port: server.address().port, path: urlPath, headers}, (response) => {
      const parts = [];
      response.on('data', (d) => parts.push(d));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

describe('the page\'s server', () => {
  test('sends brotli, else gzip, else the bytes, as the browser accepts', async () => {
    const cases = [
      ['gzip, deflate, br', 'br', brotliDecompressSync],
      ['gzip, br;q=0', 'gzip', gunzipSync],
      ['identity', undefined, (b) => b],
      [undefined, undefined, (b) => b],
    ];
    for (const [accepted, encoding, decode] of cases) {
      const r = await get('/page.js', accepted ? {'accept-encoding': accepted} : {});
      assert.equal(r.status, 200, String(accepted));
      assert.equal(r.headers['content-encoding'], encoding, String(accepted));
      assert.equal(Number(r.headers['content-length']), r.body.length);
      assert.equal(decode(r.body).toString(), script);
      if (encoding) assert.ok(r.body.length < 100, 'compressed');
    }
  });

  test('answers an unchanged file\'s ETag with 304 and no body, a changed one afresh', async () => {
    const first = await get('/page.js', {'accept-encoding': 'br'});
    const again = await get('/page.js', {'accept-encoding': 'br', 'if-none-match': first.headers.etag});
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    // Another encoding is another representation.
    assert.equal((await get('/page.js', {'accept-encoding': 'gzip', 'if-none-match': first.headers.etag})).status, 200);
    writeFileSync(path.join(folder, 'page', 'page.js'), script + 'y');
    const changed = await get('/page.js', {'accept-encoding': 'br', 'if-none-match': first.headers.etag});
    assert.equal(changed.status, 200);
    assert.equal(brotliDecompressSync(changed.body).toString(), script + 'y');
    writeFileSync(path.join(folder, 'page', 'page.js'), script);
  });

  test('serves nothing outside the page\'s folder', async () => {
    for (const p of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt', '/CMakeCache.txt',
                     '/.hidden', '/page.js%00.txt']) {
      assert.equal((await get(p)).status, 404, p);
    }
  });
});
