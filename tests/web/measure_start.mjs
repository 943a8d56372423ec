// Measures the page's start (a measurement, not a test): from navigation to the first picture
// at CPU × 1, × 4 and × 6 (DevTools' throttling: a mid-range and a slow phone), against an
// empty static page's first paint in the same run (the method of support/start_up.mjs), over
// the network and from the service worker's cache, and where the time goes: the HTML and the
// loader's download, the loader's parse and run up to the compile of the show, the compile and
// instantiation of the WebAssembly, and the show's start to its first frame. Paired runs, medians; the page's folder may be another build's:
//   cd tests/web && node measure_start.mjs [PAGE_FOLDER]
import {cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {desktop, openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {serveFolder} from './support/server.mjs';
import {untilReady} from './support/session.mjs';
import {median, startUps, writeEmptyPage} from './support/start_up.mjs';

const runs = Number(process.env.RUNS ?? 15);
// RATES=4 measures one throttling only, say while comparing builds.
const rates = (process.env.RATES ?? '1,4,6').split(',').map(Number);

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

/// A copy of the page's folder beside an empty page, served.
async function site(pageFiles) {
    const root = mkdtempSync(join(tmpdir(), 'bigdeal-start-'));
    cpSync(pageFiles, root, {recursive: true});
    const empty = writeEmptyPage(root);
    const server = await serveFolder(root);
    return {folder: pageFiles, root, server, url: `${server.url}?time=20:15:00.00`,
            empty: `${server.url}${empty}`};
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
    // An instantiation from the bytes compiles too, and marks only its end.
    const of = (start, name) => (name === 'compiled' ? start.compiled ?? start.instantiated : start[name]);
    // A compile in a worker is not seen from the page.
    const at = (what, name) => {
        const times = starts.map((s) => of(s, name)).filter((time) => time !== undefined);
        console.log(`    ${what}: ${times.length > 0 ? `${median(times).toFixed(1)} ms` : 'not seen from the page'}`);
    };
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
    for (const rate of rates) {
        const urls = sites.map((served) => served.url);
        const network = await startUps(browser.context, sites[0].empty, urls, rate, runs, {watch: watchWasm});
        const cachedUrls = sites.filter((served) => served.worker).map((served) => served.url);
        const cached = await startUps(browser.context, sites[0].empty, cachedUrls, rate, runs,
                                      {watch: watchWasm, fromCache: true});
        const paint = network.paint;
        console.log(`CPU × ${rate}: the empty page's first paint ${paint.toFixed(1)} ms (median of ${runs})`);
        let cachedIndex = 0;
        for (const [index, served] of sites.entries()) {
            console.log(` ${served.folder}`);
            const overNetwork = report('over the network', network.starts[index], paint);
            if (served.worker) {
                const fromCache = report('from the service worker\'s cache', cached.starts[cachedIndex++], cached.paint);
                console.log(`  first picture from the cache / over the network: ${(fromCache / overNetwork).toFixed(2)}`);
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
