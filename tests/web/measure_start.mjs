// Measures the page's start (a measurement, not a test): from navigation to the first picture
// at CPU × 1 and × 4 (DevTools' throttling, a mid-range phone), against an empty static page's
// first paint in the same run, over the network and from the service worker's cache, and where
// the time goes: the HTML and the loader's download, the loader's parse and run up to the
// compile of the show, the compile and instantiation of the WebAssembly, and the show's start
// to its first frame. Paired runs, medians; the page's folder may be another build's:
//   cd tests/web && node measure_start.mjs [PAGE_FOLDER]
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {desktop, openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {serveFolder} from './support/server.mjs';
import {untilReady} from './support/session.mjs';

const runs = Number(process.env.RUNS ?? 15);
const folder = process.argv[2] ?? pageFolder;

// Marks, in the page's own clock, when the compile of the show starts and ends and when its
// instantiation does, however the page starts them.
function watchWasm() {
    window.startMarks = {};
    const mark = (name) => {
        window.startMarks[name] ??= performance.now();
    };
    for (const name of ['compileStreaming', 'instantiateStreaming', 'compile', 'instantiate']) {
        const original = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            const compiles = !(args[0] instanceof WebAssembly.Module);
            mark(compiles ? 'compileStart' : 'instantiateStart');
            if (name === 'instantiateStreaming') {
                mark('instantiateStart');
            }
            return original.apply(this, args).then((result) => {
                mark(name.startsWith('compile') ? 'compiled' : 'instantiated');
                return result;
            });
        };
    }
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function emptyPaint(context, url) {
    const page = await context.newPage();
    await throttle(context, page);
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('first-paint').length > 0);
    const paint = await page.evaluate(() => performance.getEntriesByName('first-paint')[0].startTime);
    await page.close();
    return paint;
}

let rate = 1;
/// The CPU slowed down; the browser's HTTP cache off, and the service worker too unless
/// `fromCache`.
async function throttle(context, page, fromCache = false) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    await cdp.send('Network.setBypassServiceWorker', {bypass: !fromCache});
}

async function pageStart(context, url, fromCache) {
    const page = await context.newPage();
    await throttle(context, page, fromCache);
    await page.addInitScript(watchWasm);
    await page.goto(url);
    await untilReady(page);
    const times = await page.evaluate((fromCache) => {
        const script = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/bigdeal.js'));
        const marks = window.startMarks;
        return {
            loaderLoaded: script.responseEnd,
            compileStart: marks.compileStart,
            compiled: marks.compiled ?? marks.instantiated,
            instantiateStart: marks.instantiateStart,
            instantiated: marks.instantiated,
            firstFrame: window.bigdeal.firstFrameMs,
            served: navigator.serviceWorker.controller !== null,
        };
    }, fromCache);
    if (times.served !== fromCache) {
        throw new Error(`the page was ${times.served ? '' : 'not '}served by its service worker`);
    }
    await page.close();
    return times;
}

/// A copy of the page's folder beside an empty page, served.
async function site(pageFiles) {
    const root = mkdtempSync(join(tmpdir(), 'bigdeal-start-'));
    cpSync(pageFiles, root, {recursive: true});
    writeFileSync(join(root, 'empty.html'), '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8">' +
                  '<title>Empty</title></head><body><p>Empty</p></body></html>\n');
    const server = await serveFolder(root);
    return {folder: pageFiles, root, server, url: `${server.url}?time=20:15:00.00`,
            empty: `${server.url}empty.html`};
}

/// What the files sent since `from` add up to, gzipped as a server would send them.
function sent(served, root, from) {
    const files = served.slice(from);
    const name = (file) => (file.path.endsWith('/') ? `${file.path}index.html` : file.path).slice(1);
    const gzip = files.reduce((sum, file) => sum + gzipSync(readFileSync(join(root, name(file))), {level: 9}).length, 0);
    return `${files.length} files, ${(gzip / 1024).toFixed(1)} KiB gzipped ` +
        `(${files.map(name).join(', ')})`;
}

/// A first visit, so that a page with a service worker has its files in its cache, and a visit
/// offline; true when it has one.
async function firstVisit(context, served) {
    const visit = await context.newPage();
    await visit.goto(served.url);
    await untilReady(visit);
    const worker = await visit.evaluate(() => navigator.serviceWorker.getRegistration()
        .then((registration) => Boolean(registration) && navigator.serviceWorker.ready.then(() => true)));
    // The worker's own fetches end before it is ready.
    console.log(`${served.folder}: the first visit downloads ${sent(served.server.served, served.root, 0)}`);
    if (worker) {
        const before = served.server.served.length;
        await context.setOffline(true);
        await visit.reload();
        await untilReady(visit);
        await context.setOffline(false);
        const loaded = await visit.evaluate(() => performance.getEntriesByType('resource')
            .map((entry) => entry.name.split('/').pop()));
        console.log(`  a visit offline loads ${loaded.length + 1} files from the cache ` +
                    `(index.html, ${loaded.join(', ')}) and downloads ${served.server.served.length - before}`);
    }
    await visit.close();
    return worker;
}

function report(label, starts, paint) {
    const first = median(starts.map((start) => start.firstFrame));
    console.log(`  ${label}: first picture ${first.toFixed(1)} ms, ${(first / paint).toFixed(2)}× ` +
                'the empty page\'s first paint; from navigation (medians):');
    const at = (what, name) => console.log(`    ${what}: ${median(starts.map((s) => s[name])).toFixed(1)} ms`);
    at('the compile of the show starts', 'compileStart');
    at('the loader is downloaded', 'loaderLoaded');
    at('the loader, parsed and run, instantiates the show', 'instantiateStart');
    at('the compile ends', 'compiled');
    at('the instance is ready', 'instantiated');
    at('the first frame is drawn', 'firstFrame');
    return first;
}

// Every folder on the command line is a build measured in the same run, each run in turn.
const folders = process.argv.length > 2 ? process.argv.slice(2) : [pageFolder];
const sites = [];
const browser = await openBrowser();
// A context in which the service worker runs, as in a browser.
browser.context = await browser.newContext({...desktop, serviceWorkers: 'allow'});
try {
    for (const folder of folders) {
        const served = await site(folder);
        sites.push(served);
        served.worker = await firstVisit(browser.context, served);
    }
    for (rate of [1, 4]) {
        const empty = [];
        const results = sites.map(() => ({network: [], cached: []}));
        for (let run = 0; run < runs; ++run) {
            empty.push(await emptyPaint(browser.context, sites[0].empty));
            for (const [index, served] of sites.entries()) {
                results[index].network.push(await pageStart(browser.context, served.url, false));
                if (served.worker) {
                    results[index].cached.push(await pageStart(browser.context, served.url, true));
                }
            }
        }
        const paint = median(empty);
        console.log(`CPU × ${rate}: the empty page's first paint ${paint.toFixed(1)} ms (median of ${runs})`);
        for (const [index, folder] of folders.entries()) {
            console.log(` ${folder}`);
            const network = report('over the network', results[index].network, paint);
            if (results[index].cached.length > 0) {
                const cached = report('from the service worker\'s cache', results[index].cached, paint);
                console.log(`  first picture from the cache / over the network: ${(cached / network).toFixed(2)}`);
            }
        }
    }
} finally {
    await browser.close();
    for (const served of sites) {
        await served.server.close();
        rmSync(served.root, {recursive: true, force: true});
    }
}
