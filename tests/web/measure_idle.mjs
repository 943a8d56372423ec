// Measures what the page costs while the show waits (a measurement, not a test), in Chromium and
// in Firefox ESR: over 20 s at the first key-wait and at the first line input, with the text
// input focused as a player has it and, for comparison, blurred, against an empty page. For
// each browser it gives the CPU time of all of the browser's processes (utime and stime from
// /proc), of that the time of the threads that composite and paint the window, which a
// blinking caret keeps busy while the rest is mostly the browser's own background work, and
// for Chromium also its main thread's task time (DevTools' Performance metrics).
// Several page folders (copy build/web aside before a change) are measured in turn, run by
// run, so that each sees the same machine. Run after building the page:
//   cd tests/web && taskset -c 0-3 node measure_idle.mjs [FOLDER…]   (BROWSERS=firefox, chromium)
// SHOWN=1 shows Firefox in a window on $DISPLAY (under xvfb-run, say) and measures from 12 s after
// the last change on: headless, its caret blinks for ever, while a desktop's Firefox stops it
// after the desktop's timeout (GTK's gtk-cursor-blink-timeout, 10 s by default).
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {setTimeout as delay} from 'node:timers/promises';
import {openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {openFirefox} from './support/firefox.mjs';
import {characterStroke} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {openFirefoxPage, openPage, untilReady} from './support/session.mjs';
import {median, writeEmptyPage} from './support/start_up.mjs';

const seconds = 20;
const runs = 3;
// Linux counts a process's CPU time in ticks of 10 ms (USER_HZ).
const msPerTick = 10;

/// The threads that composite and paint a browser's window: Firefox's (WebRender's, the
/// software compositor's and its vsync) and Chromium's (a page's compositor, Viz's, and the
/// workers that raster tiles).
const painting = /^(Renderer|Compositor|SwComposite.*|WRRenderBackend.*|WRSceneBuilder.*|Softwar~cThread|VizCompositorTh|CompositorTileW)$/;

/// {pid: parent} of every process that can be read now.
function parents() {
    const table = new Map();
    for (const name of readdirSync('/proc')) {
        if (/^\d+$/.test(name)) {
            const stat = readIfThere(`/proc/${name}/stat`);
            if (stat) {
                table.set(Number(name), Number(fields(stat)[1]));
            }
        }
    }
    return table;
}

function readIfThere(path) {
    try {
        return readFileSync(path, 'utf8');
    } catch {
        return null; // gone meanwhile
    }
}

/// The fields of a stat line after the command's name, which may hold blanks and parentheses.
function fields(stat) {
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

/// {"pid/tid": {ticks, paints}} of every thread of the processes that this script started and
/// theirs: the browser's.
function browserThreads() {
    const table = parents();
    const ours = new Set([process.pid]);
    for (let grown = true; grown;) {
        grown = false;
        for (const [pid, parent] of table) {
            if (!ours.has(pid) && ours.has(parent)) {
                ours.add(pid);
                grown = true;
            }
        }
    }
    ours.delete(process.pid);
    const threads = new Map();
    for (const pid of ours) {
        let tids = [];
        try {
            tids = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue; // gone meanwhile
        }
        for (const tid of tids) {
            const stat = readIfThere(`/proc/${pid}/task/${tid}/stat`);
            if (stat) {
                const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
                const [utime, stime] = fields(stat).slice(11, 13).map(Number);
                threads.set(`${pid}/${tid}`, {ticks: utime + stime, paints: painting.test(name)});
            }
        }
    }
    return threads;
}

/// The browser's CPU time over the span and that of its painting threads, in ms, and, where
/// `taskTime` reads it, its main thread's task time.
async function spent(taskTime) {
    // What the last change (a load, a key, the focus, a page closed) set off is over by then.
    await delay(shown ? 12000 : 3000);
    const before = browserThreads();
    const tasksBefore = await taskTime?.();
    await delay(seconds * 1000);
    const tasksAfter = await taskTime?.();
    const after = browserThreads();
    let cpu = 0;
    let paint = 0;
    for (const [id, {ticks, paints}] of after) {
        const spentTicks = ticks - (before.get(id)?.ticks ?? 0);
        cpu += spentTicks * msPerTick;
        paint += paints ? spentTicks * msPerTick : 0;
    }
    return {cpu, paint, tasks: taskTime ? tasksAfter - tasksBefore : null};
}

/// The two browsers, each opened once: `open()` resolves to {newPage(url), close}, where a
/// page is {page, press(stroke), taskTime(), close}.
const browsers = {
    chromium: async () => {
        const chromium = await openBrowser();
        return {
            newPage: async (url) => {
                const session = await openPage(chromium.context, url);
                await session.cdp.send('Performance.enable');
                const taskTime = async () => 1000 * (await session.cdp.send('Performance.getMetrics')).metrics
                    .find((metric) => metric.name === 'TaskDuration').value;
                return {...session, taskTime};
            },
            close: () => chromium.close(),
        };
    },
    firefox: async () => {
        const firefox = await openFirefox({headless: !shown});
        return {
            newPage: async (url) => ({...await openFirefoxPage(firefox, url), taskTime: null}),
            close: () => firefox.close(),
        };
    },
};

const shown = process.env.SHOWN === '1';
const blur = (page) => page.evaluate(() => document.activeElement.blur());

/// What is measured: a name and how the page gets there from its load.
const scenes = [
    {name: 'at the key-wait, the input focused', prepare: async () => {}},
    {name: 'at the key-wait, the input blurred', prepare: async (session) => blur(session.page)},
    {name: 'at the line input, the input focused', prepare: async (session) => {
        await session.press(characterStroke('a'));
        await untilReady(session.page);
    }},
    {name: 'at the line input, the input blurred', prepare: async (session) => {
        await session.press(characterStroke('a'));
        await untilReady(session.page);
        await blur(session.page);
    }},
];

function report(what, spans) {
    const figures = (key, label) => `${label} ${median(spans.map((span) => span[key])).toFixed(0)} ms ` +
        `(${spans.map((span) => span[key].toFixed(0)).join(', ')})`;
    const tasks = spans[0].tasks === null ? '' : `, ${figures('tasks', 'main thread')}`;
    console.log(`  ${what}: ${figures('cpu', 'CPU')}, ${figures('paint', 'painting')}${tasks} per ${seconds} s`);
}

const folders = process.argv.length > 2 ? process.argv.slice(2).map((folder) => resolve(folder)) : [pageFolder];
const chosen = (process.env.BROWSERS ?? 'chromium,firefox').split(',');
const servers = await Promise.all(folders.map((folder) => serveFolder(folder)));
const emptyFolder = mkdtempSync(join(tmpdir(), 'bigdeal-empty-'));
const emptyPage = writeEmptyPage(emptyFolder);
const emptyServer = await serveFolder(emptyFolder);
try {
    for (const name of chosen) {
        const browser = await browsers[name]();
        try {
            const spans = new Map();
            const note = (what, span) => spans.set(what, [...(spans.get(what) ?? []), span]);
            for (let run = 0; run < runs; ++run) {
                const empty = await browser.newPage(`${emptyServer.url}${emptyPage}`);
                note('an empty page', await spent(empty.taskTime));
                await empty.close();
                for (const scene of scenes) {
                    for (const [index, server] of servers.entries()) {
                        const session = await browser.newPage(`${server.url}?time=20:15:00.00`);
                        await untilReady(session.page);
                        await scene.prepare(session);
                        const focused = await session.page.evaluate(() => document.activeElement?.id === 'keys');
                        if (focused !== scene.name.endsWith('focused')) {
                            throw new Error(`${scene.name}: the input is ${focused ? '' : 'not '}focused`);
                        }
                        note(`${scene.name}, ${folders[index]}`, await spent(session.taskTime));
                        await session.close();
                    }
                }
            }
            console.log(`${name}:`);
            for (const [what, measured] of spans) {
                report(what, measured);
            }
        } finally {
            await browser.close();
        }
    }
} finally {
    await Promise.all(servers.map((server) => server.close()));
    await emptyServer.close();
    rmSync(emptyFolder, {recursive: true, force: true});
}
