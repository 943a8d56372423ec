// Measures the web page (a measurement, not a test): how much of the page the picture takes
// on common viewports, the size of what a browser downloads, the time from navigation to the
// first picture at several processor speeds, from a key to its picture, and the processor
// time while the show waits. Run after building the page (BIGDEAL_PAGE_DIR measures another):
//   cd tests/web && node measure_page.mjs
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as delay} from 'node:timers/promises';
import {gzipSync} from 'node:zlib';
import {openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {characterStroke, press} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {openPageIn, screenBox, untilReady} from './support/session.mjs';
import {median, startUps, writeEmptyPage} from './support/start_up.mjs';
import {viewports} from './support/viewports.mjs';

const loads = 10;
const typedKeys = 30;
const idleSeconds = 5;

function summary(values, unit) {
    return `median ${median(values).toFixed(1)} ${unit}, max ${Math.max(...values).toFixed(1)} ${unit}` +
        ` (${values.length} runs)`;
}

function downloadSizes() {
    let raw = 0;
    let gzip = 0;
    for (const file of ['index.html', 'bigdeal.js', 'bigdeal.wasm']) {
        const bytes = readFileSync(join(pageFolder, file));
        const packed = gzipSync(bytes, {level: 9}).length;
        console.log(`${file}: ${bytes.length} bytes, ${packed} gzipped`);
        if (file !== 'index.html') {
            raw += bytes.length;
            gzip += packed;
        }
    }
    console.log(`bigdeal.js + bigdeal.wasm: ${(raw / 1024).toFixed(1)} KiB, ` +
                `${(gzip / 1024).toFixed(1)} KiB gzipped`);
}

/// The layout shift that the page's start-up caused (the browser's cumulative score).
function layoutShift(page) {
    return page.evaluate(() => new Promise((resolve) => {
        let sum = 0;
        new PerformanceObserver((list) => {
            sum += list.getEntries().reduce((total, entry) => total + entry.value, 0);
        }).observe({type: 'layout-shift', buffered: true});
        setTimeout(() => resolve(sum), 200);
    }));
}

/// The width of the picture on each viewport, against the widest 4:3 picture that fits, at a
/// line input and once the show's end notice is shown (the show ended by Ctrl+C), and the
/// layout shift up to the line input.
async function viewportTable(browser, url) {
    console.log('viewport: picture in CSS pixels, share of the widest 4:3 that fits; at the end; layout shift');
    for (const [name, options] of viewports) {
        const session = await openPageIn(browser, options, url);
        await untilReady(session.page);
        await session.press(characterStroke('a'));
        await untilReady(session.page);
        const box = await screenBox(session.page);
        const shift = await layoutShift(session.page);
        // After the break the show asks for a key before it ends.
        await session.press({key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2});
        while (!(await untilReady(session.page)).ended) {
            await delay(100);
            await session.press(characterStroke('q'));
        }
        const end = await screenBox(session.page);
        const {width, height} = options.viewport;
        const widest = Math.min(width, (height * 4) / 3);
        const share = (shown) => `${shown.width.toFixed(0)} × ${shown.height.toFixed(0)} ` +
            `(${((100 * shown.width) / widest).toFixed(0)} %)`;
        console.log(`  ${name}: ${share(box)}; ${share(end)}; ${shift.toFixed(3)}`);
        await session.close();
    }
}

/// From navigation to the first picture at processor speeds of a desktop, and a quarter and
/// a sixth of it (slow phones), each against an empty static page at the same speed, measured
/// as measure_start.mjs does.
async function startUpAtSpeeds(context, url, emptyUrl) {
    for (const rate of [1, 4, 6]) {
        const {paint, starts: [starts]} = await startUps(context, emptyUrl, [url], rate, loads);
        const times = starts.map((start) => start.firstFrame);
        console.log(`CPU × ${rate}: first picture ${summary(times, 'ms')}; empty page's first paint ` +
                    `${paint.toFixed(1)} ms; ${(median(times) / paint).toFixed(2)}×`);
    }
}

/// From navigation to the first picture, with and without the browser's cache.
async function firstFrames(context, url) {
    for (const cached of [false, true]) {
        const times = [];
        for (let run = 0; run < loads; ++run) {
            const page = await context.newPage();
            const cdp = await context.newCDPSession(page);
            await cdp.send('Network.setCacheDisabled', {cacheDisabled: !cached});
            await page.goto(url);
            await untilReady(page);
            await page.waitForFunction(() => window.bigdeal.firstFrameMs !== null);
            times.push(await page.evaluate(() => window.bigdeal.firstFrameMs));
            await page.close();
        }
        console.log(`navigation to first picture, ${cached ? 'cached' : 'uncached'}: ${summary(times, 'ms')}`);
    }
}

/// From the key's event to the picture put into the canvas, and to the next frame that the
/// browser paints, while a name is typed.
async function keyToPicture(context, url) {
    const page = await context.newPage();
    await page.addInitScript(() => {
        window.keyTimes = [];
        window.addEventListener('keydown', (event) => {
            const key = {event: event.timeStamp};
            window.keyTimes.push(key);
            // The page's own handler runs after this one and draws before the next frame.
            requestAnimationFrame(() => {
                key.picture = window.bigdeal.lastFrameMs;
                key.painted = performance.now();
            });
        }, {capture: true});
    });
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await untilReady(page);
    await press(cdp, characterStroke('a'));
    await untilReady(page);
    for (let i = 0; i < typedKeys; ++i) {
        await press(cdp, characterStroke('abcdefghij'[i % 10]));
        await untilReady(page);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
    }
    const keys = (await page.evaluate(() => window.keyTimes)).slice(1);
    console.log(`key to picture in the canvas: ${summary(keys.map((key) => key.picture - key.event), 'ms')}`);
    console.log(`key to the next painted frame: ${summary(keys.map((key) => key.painted - key.event), 'ms')}`);
    await page.close();
}

/// The processor time of the page's main thread and of all of Chromium's processes while
/// the show waits at its first key-wait and at the first line input.
async function idleUse(browser, context, url) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const browserCdp = await browser.newBrowserCDPSession();
    await cdp.send('Performance.enable');
    const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
        .map((metric) => [metric.name, metric.value]));
    const processes = async () => (await browserCdp.send('SystemInfo.getProcessInfo')).processInfo
        .reduce((sum, process) => sum + process.cpuTime, 0);
    const watch = async (what) => {
        await delay(1000);
        const [before, allBefore] = [await metrics(), await processes()];
        await delay(idleSeconds * 1000);
        const after = await metrics();
        const main = after.TaskDuration - before.TaskDuration;
        const script = after.ScriptDuration - before.ScriptDuration;
        const all = (await processes()) - allBefore;
        console.log(`${what} for ${idleSeconds} s: main thread busy ${(1000 * main).toFixed(1)} ms, ` +
                    `of which script ${(1000 * script).toFixed(1)} ms; all of Chromium's processes ` +
                    `${(1000 * all).toFixed(0)} ms of processor time`);
    };
    // What Chromium itself uses with an empty page, for comparison.
    await page.goto('about:blank');
    await watch('an empty page');
    await page.goto(url);
    for (const [wait, key] of [['key-wait', 'a'], ['line input', null]]) {
        await untilReady(page);
        await watch(`waiting at a ${wait}`);
        if (key) {
            await press(cdp, characterStroke(key));
        }
    }
    await page.close();
}

downloadSizes();
const server = await serveFolder(pageFolder);
const emptyFolder = mkdtempSync(join(tmpdir(), 'bigdeal-empty-'));
const emptyPage = writeEmptyPage(emptyFolder);
const emptyServer = await serveFolder(emptyFolder);
const browser = await openBrowser();
try {
    const url = `${server.url}?time=20:15:00.00`;
    await viewportTable(browser, url);
    await startUpAtSpeeds(browser.context, url, `${emptyServer.url}${emptyPage}`);
    await firstFrames(browser.context, url);
    await keyToPicture(browser.context, url);
    await idleUse(browser.browser, browser.context, url);
} finally {
    await browser.close();
    await server.close();
    await emptyServer.close();
    rmSync(emptyFolder, {recursive: true, force: true});
}
