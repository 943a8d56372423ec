// Measures the page against its speed goals (a measurement, not a test), each as a ratio or a
// figure from one run, for one or more builds side by side:
// - the first picture against the empty page's first paint at CPU × 1 (goal ≤ 1.3×) and × 4
//   (goal ≤ 2×), as support/start_up.mjs measures them;
// - from a key to the end of the main thread's part of the next frame at CPU × 4 (goal ≤ 16 ms),
//   on a desktop window and on a phone;
// - the main thread's time per key at CPU × 1 (goal ≤ 2 ms), less what it does while idle;
// - what a first visit downloads, gzipped (goal < 80 KB).
//   cd tests/web && node measure_goals.mjs [PAGE_FOLDER...]
import {cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as delay} from 'node:timers/promises';
import {gzipSync} from 'node:zlib';
import {desktop, openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {characterStroke, press} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {untilReady, withNothingKept} from './support/session.mjs';
import {median, startUps, writeEmptyPage} from './support/start_up.mjs';
import {viewports} from './support/viewports.mjs';

const runs = Number(process.env.RUNS ?? 9);
const typedKeys = 24;
const keyGap = 120;  // ms between two keys, far more than a key takes

function downloadKiB(folder) {
    const files = ['index.html', 'bigdeal.js', 'bigdeal.wasm'];
    return files.reduce((sum, file) => sum + gzipSync(readFileSync(join(folder, file)), {level: 9}).length, 0) / 1024;
}

/// Records, for every key, when its event came and when the main thread had finished the frame
/// rendered after it (a task posted from that frame's animation frame callbacks runs after the
/// frame's paint and commit).
function watchKeys() {
    window.keyTimes = [];
    window.addEventListener('keydown', (event) => {
        const key = {event: event.timeStamp};
        window.keyTimes.push(key);
        requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
                key.framed = performance.now();
                channel.port1.close();
            };
            channel.port2.postMessage(null);
        });
    }, {capture: true});
}

const backspace = {key: 'Backspace', code: 'Backspace', keyCode: 8, modifiers: 0};

/// A letter and then Backspace, in turn, so that the name never fills its field.
function stroke(index) {
    return index % 2 === 0 ? characterStroke('abcdefghij'[(index / 2) % 10]) : backspace;
}

/// Types at the show's first line input: the time from key to frame at CPU × 4 (median and
/// worst), then the main thread's milliseconds per key at CPU × 1.
async function keys(context, url) {
    const page = await context.newPage();
    await page.addInitScript(withNothingKept, false);
    await page.addInitScript(watchKeys);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'TaskDuration').value * 1000;
    await page.goto(url);
    await untilReady(page);
    await press(cdp, characterStroke('a'));
    await untilReady(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    for (let i = 0; i < typedKeys; ++i) {
        await press(cdp, stroke(i));
        await delay(keyGap);
    }
    const framed = (await page.evaluate(() => window.keyTimes)).slice(1).map((key) => key.framed - key.event);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    // The main thread's time for the keys, less what the same wait costs without them; the
    // speech's pause after typing goes by first.
    await delay(1000);
    const idleBefore = await busy();
    await delay(typedKeys * keyGap);
    const idle = (await busy()) - idleBefore;
    const before = await busy();
    for (let i = 0; i < typedKeys; ++i) {
        await press(cdp, stroke(i));
        await delay(keyGap);
    }
    await delay(1000 - keyGap);
    const perKey = ((await busy()) - before - idle) / typedKeys;
    await page.close();
    return {framed: median(framed), worst: Math.max(...framed), perKey};
}

async function site(folder) {
    const root = mkdtempSync(join(tmpdir(), 'bigdeal-goals-'));
    cpSync(folder, root, {recursive: true});
    const empty = writeEmptyPage(root);
    const server = await serveFolder(root);
    return {folder, root, server, url: `${server.url}?time=20:15:00.00`, empty: `${server.url}${empty}`};
}

const folders = process.argv.length > 2 ? process.argv.slice(2) : [pageFolder];
const browser = await openBrowser();
const sites = [];
try {
    for (const folder of folders) {
        sites.push(await site(folder));
    }
    const urls = sites.map((served) => served.url);
    const starts = {};
    for (const rate of [1, 4]) {
        starts[rate] = await startUps(browser.context, sites[0].empty, urls, rate, runs);
    }
    const phone = await browser.newContext(Object.fromEntries(viewports)['Pixel 7 portrait']);
    for (const [index, served] of sites.entries()) {
        console.log(served.folder);
        for (const rate of [1, 4]) {
            const {paint, starts: all} = starts[rate];
            const first = median(all[index].map((start) => start.firstFrame));
            const goal = rate === 1 ? 1.3 : 2;
            console.log(`  CPU × ${rate}: first picture ${first.toFixed(1)} ms, the empty page's first paint ` +
                        `${paint.toFixed(1)} ms: ${(first / paint).toFixed(2)}× (goal ≤ ${goal}×)`);
        }
        for (const [name, context] of [[`desktop ${desktop.viewport.width} × ${desktop.viewport.height}`, browser.context],
                                       ['Pixel 7 portrait', phone]]) {
            const typed = await keys(context, served.url);
            console.log(`  ${name}: key to its frame at CPU × 4 median ${typed.framed.toFixed(1)} ms, worst ` +
                        `${typed.worst.toFixed(1)} ms (goal ≤ 16 ms); main thread per key at CPU × 1 ` +
                        `${typed.perKey.toFixed(2)} ms (goal ≤ 2 ms)`);
        }
        console.log(`  download: ${downloadKiB(served.folder).toFixed(1)} KiB gzipped (goal < 80 KB)`);
    }
    await phone.close();
} finally {
    await browser.close();
    for (const served of sites) {
        await served.server.close();
        rmSync(served.root, {recursive: true, force: true});
    }
}
