// Measures what the page costs Chromium's main thread while the show waits (a measurement, not
// a test): over 20 s at the first key-wait and at the first line input, with the text input
// focused as a player has it and, for comparison, blurred, against an empty page. Run after
// building the page (BIGDEAL_PAGE_DIR measures another):
//   cd tests/web && node measure_idle.mjs
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as delay} from 'node:timers/promises';
import {openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {characterStroke, press} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {untilReady} from './support/session.mjs';
import {median, writeEmptyPage} from './support/start_up.mjs';

const seconds = 20;
const runs = 3;

/// The main thread's busy time over the span, in ms, and the tasks' count.
async function busy(cdp) {
    const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
        .map((metric) => [metric.name, metric.value]));
    // What the last change (a load, a key, the focus) set off is over by then.
    await delay(1000);
    const before = await metrics();
    await delay(seconds * 1000);
    const after = await metrics();
    return 1000 * (after.TaskDuration - before.TaskDuration);
}

async function measure(context, what, prepare) {
    const spans = [];
    for (let run = 0; run < runs; ++run) {
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        await prepare(page, cdp);
        spans.push(await busy(cdp));
        await page.close();
    }
    console.log(`${what}: main thread busy median ${median(spans).toFixed(1)} ms per ${seconds} s ` +
                `(${spans.map((span) => span.toFixed(1)).join(', ')})`);
}

const server = await serveFolder(pageFolder);
const emptyFolder = mkdtempSync(join(tmpdir(), 'bigdeal-empty-'));
const emptyPage = writeEmptyPage(emptyFolder);
const emptyServer = await serveFolder(emptyFolder);
const browser = await openBrowser();
try {
    const url = `${server.url}?time=20:15:00.00`;
    const blur = (page) => page.evaluate(() => document.activeElement.blur());
    await measure(browser.context, 'an empty page', (page) => page.goto(`${emptyServer.url}${emptyPage}`));
    await measure(browser.context, 'at the key-wait, the input focused', async (page) => {
        await page.goto(url);
        await untilReady(page);
    });
    await measure(browser.context, 'at the key-wait, the input blurred', async (page) => {
        await page.goto(url);
        await untilReady(page);
        await blur(page);
    });
    await measure(browser.context, 'at the line input, the input focused', async (page, cdp) => {
        await page.goto(url);
        await untilReady(page);
        await press(cdp, characterStroke('a'));
        await untilReady(page);
    });
} finally {
    await browser.close();
    await server.close();
    await emptyServer.close();
    rmSync(emptyFolder, {recursive: true, force: true});
}
