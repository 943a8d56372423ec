// Records a performance trace of the page's start (a measurement, not a test) and prints what
// the page's main thread did from navigation to the show's first picture: each task of 2 ms or
// more, with the work inside it that the browser names (script, the show's compile and run,
// style and layout, the frame's callbacks, paint and commit). The trace itself, for DevTools'
// performance panel, goes to TRACE_FILE (bigdeal-start-trace.json in the temporary folder):
//   cd tests/web && node trace_start.mjs [PAGE_FOLDER [RATE]]
import {writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {desktop, openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {serveFolder} from './support/server.mjs';
import {untilReady} from './support/session.mjs';

const folder = process.argv[2] ?? pageFolder;
const rate = Number(process.argv[3] ?? 4);
const traceFile = process.env.TRACE_FILE ?? join(tmpdir(), 'bigdeal-start-trace.json');
const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute',
                    'v8.wasm', 'disabled-by-default-v8.compile', 'blink', 'blink.user_timing', 'loading',
                    'toplevel'];
// The work worth naming inside a task.
const named = new Set(['ParseHTML', 'EvaluateScript', 'v8.wasm.compileConsume', 'RunMicrotasks',
                       'wasm.CompileLazy', 'V8.CompileCode', 'UpdateLayoutTree', 'Layout',
                       'FireAnimationFrame', 'LocalFrameView::NotifyResizeObservers', 'Paint', 'Commit',
                       'Canvas2DResourceProvider::ProduceCanvasResource']);

async function trace() {
    const server = await serveFolder(folder);
    const browser = await openBrowser();
    try {
        const page = await browser.context.newPage();
        const cdp = await browser.context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', {rate});
        await cdp.send('Network.enable');
        await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
        const events = [];
        cdp.on('Tracing.dataCollected', ({value}) => events.push(...value));
        const complete = new Promise((resolve) => cdp.on('Tracing.tracingComplete', resolve));
        await cdp.send('Tracing.start', {transferMode: 'ReportEvents', traceConfig: {includedCategories: categories}});
        await page.goto(`${server.url}?time=20:15:00.00`, {waitUntil: 'commit'});
        await untilReady(page, 60000);
        await page.waitForFunction(() => window.bigdeal.firstFrameMs !== null);
        const firstFrame = await page.evaluate(() => window.bigdeal.firstFrameMs);
        await cdp.send('Tracing.end');
        await complete;
        return {events, firstFrame};
    } finally {
        await browser.close();
        await server.close();
    }
}

const {events, firstFrame} = await trace();
writeFileSync(traceFile, JSON.stringify(events));
const navigation = events.find((event) => event.name === 'navigationStart' &&
                                          event.args?.data?.documentLoaderURL?.startsWith('http'));
const ms = (microseconds) => (microseconds / 1000).toFixed(1).padStart(6);
const since = (event) => (event.ts - navigation.ts) / 1000;
const onMain = events.filter((event) => event.pid === navigation.pid && event.tid === navigation.tid &&
                                        event.ph === 'X' && since(event) >= 0 && since(event) <= firstFrame);
// The outermost events of each task that the scheduler ran.
const runs = onMain.filter((event) => event.name === 'ThreadControllerImpl::RunTask' || event.name === 'RunTask')
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
const tasks = runs.filter((event, index) => event.dur >= 2000 &&
    !runs.slice(0, index).some((outer) => outer.ts <= event.ts && outer.ts + outer.dur >= event.ts + event.dur));
console.log(`CPU × ${rate}: the first picture ${firstFrame.toFixed(1)} ms after navigation; the page's ` +
            'main thread until then (ms from navigation, +duration):');
for (const task of tasks) {
    const inside = onMain.filter((event) => named.has(event.name) && event.ts >= task.ts &&
                                            event.ts + event.dur <= task.ts + task.dur && event.dur >= 500);
    const totals = new Map();
    for (const event of inside) {
        const name = event.name === 'EvaluateScript' ? `script ${event.args?.data?.url?.split('/').pop() || ''}` : event.name;
        totals.set(name, (totals.get(name) ?? 0) + event.dur);
    }
    const work = [...totals].sort((a, b) => b[1] - a[1]).map(([name, dur]) => `${name} ${ms(dur).trim()}`);
    console.log(`${ms(task.ts - navigation.ts)} +${ms(task.dur)}  ${work.join(', ')}`);
}
console.log(`the trace: ${traceFile}`);
