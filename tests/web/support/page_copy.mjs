// A copy of the built page in a folder of its own, served on its own port (its own origin, so
// that its service worker and caches are its own), for tests that change the page's files.
import {cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pageFolder} from './fixture.mjs';
import {serveFolder} from './server.mjs';

/// Resolves to {folder, url, close}; `close` stops the server and removes the folder. `options`
/// are the server's (serveFolder).
export async function servedCopyOfPage(options) {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-page-'));
    cpSync(pageFolder, folder, {recursive: true});
    const server = await serveFolder(folder, options);
    return {
        folder,
        url: server.url,
        close: async () => {
            await server.close();
            rmSync(folder, {recursive: true, force: true});
        },
    };
}
