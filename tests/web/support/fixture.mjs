// One browser and one server for the tests of a file, both gone when the file is done.
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {after, before} from 'node:test';
import {openBrowser} from './browser.mjs';
import {repository} from './dumps.mjs';
import {openFirefox} from './firefox.mjs';
import {serveFolder} from './server.mjs';

/// The built page: BIGDEAL_PAGE_DIR, or build/web.
export const pageFolder = process.env.BIGDEAL_PAGE_DIR ?? join(repository, 'build/web');

function fixtureOf(open) {
    const fixture = {browser: null, server: null};
    before(async () => {
        if (!existsSync(join(pageFolder, 'bigdeal.wasm'))) {
            throw new Error(`no web page in ${pageFolder}: build it with ./setup.sh web, or ` +
                            'emcmake cmake --preset web && cmake --build --preset web');
        }
        fixture.server = await serveFolder(pageFolder);
        fixture.browser = await open();
    });
    after(async () => {
        await fixture.browser?.close();
        await fixture.server?.close();
    });
    return fixture;
}

/// {browser, server} with Chromium once `before` has run; closed by `after`.
export function browserFixture() {
    return fixtureOf(openBrowser);
}

/// {browser, server} with Firefox ESR once `before` has run; closed by `after`.
export function firefoxFixture() {
    return fixtureOf(openFirefox);
}
