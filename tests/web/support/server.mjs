// A static file server for the built page on 127.0.0.1, on a free port.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

/// Serves `folder`; resolves to {url, served, close, hold(name)}: `served` lists each file sent
/// whole as {path, bytes}; `hold('bigdeal.wasm')` keeps the answers for that file back until the
/// function it returns is called, as a slow network would. `answers` maps paths to functions
/// (request, response) that answer them in place of the folder, as a misbehaving server would.
export async function serveFolder(folder, {answers = {}} = {}) {
    const served = [];
    const held = new Map();
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (answers[path]) {
            answers[path](request, response);
            return;
        }
        const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(folder + sep)) {
            response.writeHead(403).end();
            return;
        }
        await held.get(path.slice(1))?.promise;
        try {
            // A revalidation is answered as static servers do, from the file's time; and every
            // visit asks again, so that no file comes from the browser's cache unasked.
            const modified = (await stat(file)).mtime.toUTCString();
            if (request.headers['if-modified-since'] === modified) {
                response.writeHead(304).end();
                return;
            }
            const body = await readFile(file);
            response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                     'Last-Modified': modified, 'Cache-Control': 'no-cache'});
            response.end(body);
            served.push({path, bytes: body.length});
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const {port} = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        served,
        hold: (name) => {
            let release;
            const promise = new Promise((resolve) => {
                release = resolve;
            });
            held.set(name, {promise});
            return () => {
                held.delete(name);
                release();
            };
        },
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}
