// Debian's Chromium, headless, through playwright-core: one browser at a time, each context a
// new empty profile that is gone again when the browser closes.
import {execFileSync} from 'node:child_process';
import {chromium} from 'playwright-core';

function chromiumOnPath() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
        } catch {
            // not this name
        }
    }
    throw new Error('no chromium on PATH: apt-get install chromium');
}

/// A desktop browser window's page, for the contexts that emulate nothing else.
export const desktop = {viewport: {width: 1280, height: 1024}, acceptDownloads: true};

/// Pages come from the network each time, as on a first visit, unless a context asks for the
/// service worker, which would serve them from its cache after that.
const firstVisits = {serviceWorkers: 'block'};

/// Resolves to {browser, context, newContext(options), close}: `context` is a desktop one,
/// `newContext` makes others (phones, other sizes) from Playwright's options.
export async function openBrowser() {
    const browser = await chromium.launch({
        executablePath: chromiumOnPath(),
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
    });
    const context = await browser.newContext({...desktop, ...firstVisits});
    return {
        browser,
        context,
        newContext: (options) => browser.newContext({acceptDownloads: true, ...firstVisits, ...options}),
        close: () => browser.close(),
    };
}
