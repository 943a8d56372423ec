// The one way the page's start-up is measured: from navigation to the show's first picture
// in the canvas, against an empty static page's first paint at the same CPU speed (DevTools'
// Emulation.setCPUThrottlingRate), the browser's HTTP cache off, the empty page and each page
// loaded in turn so that both see the same machine, and medians of the runs.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {untilReady, withNothingKept} from './session.mjs';

export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

/// An empty page in `folder`, with one line of text so that the browser paints something; its
/// name, to be served beside the page.
export function writeEmptyPage(folder) {
    writeFileSync(join(folder, 'empty.html'), '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8">' +
                  '<title>Leer</title></head><body><p>Leer</p></body></html>\n');
    return 'empty.html';
}

/// A new page at CPU speed 1 / `rate`, without the HTTP cache, and without the service
/// worker unless `fromCache`.
async function throttledPage(context, rate, fromCache = false) {
    const page = await context.newPage();
    // A show kept by an earlier load would be offered instead of starting.
    await page.addInitScript(withNothingKept, false);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    await cdp.send('Network.setBypassServiceWorker', {bypass: !fromCache});
    return page;
}

/// The empty page's first paint, in ms from navigation.
export async function emptyPaint(context, url, rate) {
    const page = await throttledPage(context, rate);
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('first-paint').length > 0);
    const paint = await page.evaluate(() => performance.getEntriesByName('first-paint')[0].startTime);
    await page.close();
    return paint;
}

/// The page's start, in ms from navigation: `firstFrame` (the first picture in the canvas) and
/// whatever `marks` the page's init script `watch` has put in `window.startMarks`.
export async function pageStart(context, url, rate, {fromCache = false, watch = null} = {}) {
    const page = await throttledPage(context, rate, fromCache);
    if (watch) {
        await page.addInitScript(watch);
    }
    await page.goto(url, {waitUntil: 'commit'});
    await untilReady(page, 60000);
    // The show waits for a key before the frame that shows its picture is painted.
    await page.waitForFunction(() => window.bigdeal.firstFrameMs !== null, null, {timeout: 60000});
    const times = await page.evaluate(() => {
        const script = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/bigdeal.js'));
        return {...window.startMarks, loaderLoaded: script?.responseEnd, firstFrame: window.bigdeal.firstFrameMs,
                served: navigator.serviceWorker.controller !== null};
    });
    await page.close();
    if (times.served !== fromCache) {
        throw new Error(`the page was ${times.served ? '' : 'not '}served by its service worker`);
    }
    return times;
}

/// At each rate, `runs` paired rounds of the empty page and then each of `urls`; the empty
/// page's median first paint and, for each url, the list of its starts.
export async function startUps(context, emptyUrl, urls, rate, runs, options = {}) {
    const empty = [];
    const starts = urls.map(() => []);
    for (let run = 0; run < runs; ++run) {
        empty.push(await emptyPaint(context, emptyUrl, rate));
        for (const [index, url] of urls.entries()) {
            starts[index].push(await pageStart(context, url, rate, options));
        }
    }
    return {paint: median(empty), starts};
}
