// Serves a folder (the web build's page) on 127.0.0.1, for playing in a browser and for the browser
// tests.
//     node tools/web_serve.mjs [FOLDER] [PORT]   (defaults: build-web/page, 8000; port 0: any free one)
// Only files inside the folder are served, for GET and HEAD; nothing is listed. Text and the .wasm
// go compressed (brotli, else gzip, as the browser accepts), with an ETag so that a reload that
// finds a file unchanged moves no bytes.
import {createReadStream, promises as fs} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import {brotliCompress, constants as zlib, gzip} from 'node:zlib';

const brotliAsync = promisify(brotliCompress);
const gzipAsync = promisify(gzip);

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.keys': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const kCompressed = new Set(['.html', '.js', '.mjs', '.wasm', '.css', '.json', '.webmanifest', '.keys']);

// A file's compressed forms, made once per version of the file (off the event loop), shared by
// the requests that ask while they are made; a new version replaces the old.
const compressedCache = new Map();
function compressed(file, stat, encoding) {
  const key = `${file}\0${encoding}`, version = `${stat.mtimeMs}\0${stat.size}`;
  const kept = compressedCache.get(key);
  if (kept && kept.version === version) return kept.body;
  const body = fs.readFile(file).then((bytes) => encoding === 'br'
      ? brotliAsync(bytes, {params: {[zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length}})
      : gzipAsync(bytes, {level: 9}));
  compressedCache.set(key, {version, body});
  return body;
}

// Compresses a folder's files ahead of their first request; resolves when done.
async function warm(root) {
  const work = [];
  for (const entry of await fs.readdir(root, {withFileTypes: true}).catch(() => [])) {
    const file = path.join(root, entry.name);
    if (!entry.isFile() || !kCompressed.has(path.extname(file))) continue;
    const stat = await fs.stat(file);
    for (const encoding of ['br', 'gzip']) work.push(compressed(file, stat, encoding));
  }
  await Promise.all(work);
}

// The encoding to send a file in: 'br', 'gzip' or null, from the request's Accept-Encoding.
export function chosenEncoding(file, accepted = '') {
  if (!kCompressed.has(path.extname(file))) return null;
  const offered = new Map();
  for (const part of accepted.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    offered.set(name, q ? Number(q[1]) : 1);
  }
  for (const encoding of ['br', 'gzip'])
    if ((offered.get(encoding) ?? 0) > 0) return encoding;
  return null;
}

// The file a request's path names inside root, or null when it names none there.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const relative = path.posix.normalize('/' + decoded).slice(1);
  if (relative.split('/').some((part) => part === '..' || part.startsWith('.'))) return null;
  const file = path.join(root, relative === '' || relative.endsWith('/') ? relative + 'index.html' : relative);
  const back = path.relative(root, file);
  return back.startsWith('..') || path.isAbsolute(back) ? null : file;
}

// Starts serving root (each of roots in turn, the first that has the file); resolves to the server
// once it listens. Its address is server.address().port on 127.0.0.1; server.warmed resolves once
// the first root's files are compressed.
export function serve(roots, port = 0) {
  roots = [].concat(roots).map((r) => path.resolve(r));
  const server = createServer(async (request, response) => {
    const send = (status, text) => {
      response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end(request.method === 'HEAD' ? undefined : text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, 'method not allowed');
    const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
    for (const root of roots) {
      const file = resolveInside(root, urlPath);
      if (!file) return send(404, 'not found');
      let stat;
      try {
        // The real path must stay inside the folder too (no links out of it).
        const real = await fs.realpath(file);
        const realRoot = await fs.realpath(root);
        if (path.relative(realRoot, real).startsWith('..')) continue;
        stat = await fs.stat(real);
      } catch {
        continue;
      }
      if (!stat.isFile()) continue;
      const encoding = chosenEncoding(file, request.headers['accept-encoding']);
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': etag,
        'Vary': 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers);
        return response.end();
      }
      if (encoding) {
        const body = await compressed(file, stat, encoding);
        response.writeHead(200, {...headers, 'Content-Encoding': encoding, 'Content-Length': body.length});
        return response.end(request.method === 'HEAD' ? undefined : body);
      }
      response.writeHead(200, {...headers, 'Content-Length': stat.size});
      if (request.method === 'HEAD') return response.end();
      return createReadStream(file).pipe(response);
    }
    send(404, 'not found');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.warmed = warm(roots[0]);
      resolve(server);
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web/page';
  const port = Number(process.argv[3] ?? 8000);
  try {
    await fs.access(path.join(root, 'index.html'));
  } catch {
    console.error(`web_serve: ${root}/index.html not found (run make web first)`);
    process.exit(1);
  }
  const server = await serve(root, port).catch((e) => {
    console.error(`web_serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`Pörssipeli: http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
  console.log(`Key scripts NAME.keys put in ${path.resolve(root)} play with ?keys=NAME, ` +
              `a world of its own with ?seed=N.`);
}
