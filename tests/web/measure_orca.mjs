// Measures what Orca says while a golden game is played on the page, and how long after each key
// it has finished saying it (a measurement, not a test). A desktop is started as a user's would
// be, all in a new temporary folder: Xvfb, a session bus, Openbox, the accessibility bus
// (at-spi-bus-launcher, as the desktop's autostart runs it), Orca with its default settings and
// a speech-dispatcher that Orca's client library starts by itself, whose output module
// (support/speech_log_module.mjs) takes each utterance as long as espeak-ng's German voice needs
// for it and logs when it came and when it ended or was cut short. The browser shows the served
// page, and the game's keys are typed through the X server's test extension (xdotool), so that
// Orca hears them as a user's keys. The page's own state is reported to the server by a small
// script added to its HTML (no change to what it shows or says), only so that the next key waits
// for the show's next wait and for the speech to end.
// Per browser and page folder (copy build/web aside before a change): from each key to the end
// of what is said for it (the last utterance that began after it, ended or cut short), the
// median and the longest, and the keys after which nothing was said. TRANSCRIPT=1 prints what
// Orca said after each key. The desktop runs in German where the system has the locale (Orca's
// own words then are German too: `localedef -i de_DE -f UTF-8 de_DE.UTF-8`), else in C.UTF-8.
//   cd tests/web && node measure_orca.mjs [FOLDER…]
//   GAME=cash-unchosen by default; BROWSERS=firefox,chromium by default; KEYS=n plays the
//   first n keys only; FOCUS_MODE=1 presses E and Orca+A (Insert+A) once the page has been read,
//   as a player does whose keys Orca takes for its own (browse mode): to the show's input, then
//   focus mode; Orca+A toggles, so only for a page where Orca stays in browse mode.
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {setTimeout as delay} from 'node:timers/promises';
import {goldenGames} from './support/dumps.mjs';
import {pageFolder} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {median} from './support/start_up.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const gameName = process.env.GAME ?? 'cash-unchosen';
const browserNames = (process.env.BROWSERS ?? 'firefox,chromium').split(',');
const keyLimit = process.env.KEYS ? Number(process.env.KEYS) : Infinity;
const transcript = process.env.TRANSCRIPT === '1';
const enterFocusMode = process.env.FOCUS_MODE === '1';

// Speech is over once nothing has been said for this long: longer than the page's pause before
// it says a typed line.
const kQuiet = 1200;
// The longest that a key's speech or the show's next wait is waited for.
const kLongest = 40000;
const kStartLimit = 30000;

const desktopLanguage = /^de_DE\.utf-?8$/im.test(spawnSync('locale', ['-a'], {encoding: 'utf8'}).stdout)
    ? 'de_DE.UTF-8' : 'C.UTF-8';
/// The desktop running now, closed also when the measurement is interrupted.
let runningDesktop = null;

/// The page's state, sent to the measuring server whenever it changes.
const kStateReporter = `<script>
(() => {
    let last = '';
    setInterval(() => {
        const state = window.bigdeal;
        if (!state) {
            return;
        }
        const now = JSON.stringify({idle: state.idle, ended: state.ended, waits: state.waits});
        if (now !== last) {
            last = now;
            fetch('/measure-state', {method: 'POST', body: now});
        }
    }, 10);
})();
</script>`;

const kFirefoxSeen = {
    'browser.aboutwelcome.enabled': false,
    'browser.shell.checkDefaultBrowser': false,
    'datareporting.policy.dataSubmissionPolicyBypassNotification': true,
    'browser.startup.homepage_override.mstone': 'ignore',
    'toolkit.telemetry.reportingpolicy.firstRun': false,
};

/// X key names for the characters of the games.
const kKeyNames = {
    ' ': 'space', ',': 'comma', '.': 'period', '-': 'minus', "'": 'apostrophe', '"': 'quotedbl',
    '!': 'exclam', '?': 'question', '&': 'ampersand', '%': 'percent', '+': 'plus', '=': 'equal',
    'ä': 'adiaeresis', 'ö': 'odiaeresis', 'ü': 'udiaeresis', 'ß': 'ssharp', 'Ä': 'Adiaeresis',
    'Ö': 'Odiaeresis', 'Ü': 'Udiaeresis', 'Enter': 'Return', 'Cancel': 'ctrl+Pause',
};

function keyName(stroke) {
    if (stroke.key === 'c' && stroke.modifiers === 2) {
        return 'ctrl+c';
    }
    return kKeyNames[stroke.key] ?? stroke.key;
}

/// The processes whose runtime folder passes `marks` (the desktop's runtime folder marks all
/// that it started, also those that Orca, the buses and the browsers start in turn), as {pid,
/// name}.
function processesMarked(marks) {
    const found = [];
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name) || Number(name) === process.pid) {
            continue;
        }
        try {
            const environment = readFileSync(`/proc/${name}/environ`, 'utf8').split('\0');
            const state = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1][0];
            const runtime = environment.find((variable) => variable.startsWith('XDG_RUNTIME_DIR='));
            if (runtime && marks(runtime.slice('XDG_RUNTIME_DIR='.length)) && state !== 'Z') {
                found.push({pid: Number(name), name: readFileSync(`/proc/${name}/comm`, 'utf8').trim()});
            }
        } catch {
            // Gone meanwhile, or not ours to read.
        }
    }
    return found;
}

function alive(pid) {
    try {
        process.kill(pid, 0);
        const state = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1][0];
        return state !== 'Z';
    } catch {
        return false;
    }
}

async function untilGone(pids, limit) {
    const deadline = Date.now() + limit;
    while (pids.some(alive) && Date.now() < deadline) {
        await delay(50);
    }
    return pids.filter(alive);
}

/// Ends the processes, each by its id: SIGTERM, then SIGKILL for any that stays.
async function endProcesses(pids) {
    for (const pid of pids.filter(alive)) {
        process.kill(pid, 'SIGTERM');
    }
    for (const pid of await untilGone(pids, 5000)) {
        process.kill(pid, 'SIGKILL');
    }
    await untilGone(pids, 2000);
}

/// The first line that a child writes to the stream.
function firstLine(stream) {
    return new Promise((resolve, reject) => {
        let text = '';
        stream.on('data', (chunk) => {
            text += chunk;
            if (text.includes('\n')) {
                resolve(text.split('\n')[0].trim());
            }
        });
        stream.on('end', () => reject(new Error('ended before it wrote a line')));
    });
}

/// The speech log: its events so far, read anew each time.
function speechEvents(log) {
    if (!existsSync(log)) {
        return [];
    }
    return readFileSync(log, 'utf8').split('\n').filter((line) => line !== '').map((line) => JSON.parse(line));
}

/// Whether an utterance is being said now.
function speakingNow(events) {
    let speaking = false;
    for (const event of events) {
        if (event.event === 'speak') {
            speaking = true;
        } else if (event.event === 'end' || event.event === 'stop') {
            speaking = false;
        }
    }
    return speaking;
}

/// Waits until nothing has been said for kQuiet, at most `limit` ms.
async function untilQuiet(log, limit = kLongest) {
    const deadline = Date.now() + limit;
    for (;;) {
        const events = speechEvents(log);
        const last = events.at(-1)?.at ?? 0;
        if (!speakingNow(events) && Date.now() - last >= kQuiet) {
            return true;
        }
        if (Date.now() > deadline) {
            return false;
        }
        await delay(50);
    }
}

/// A desktop in `folder` with Orca running and done with its greeting; resolves to {env, log,
/// folder, start(command, args), close()}, where `close` resolves to what stays running.
async function startDesktop(folder) {
    const run = join(folder, 'run');
    const home = join(folder, 'home');
    const config = join(home, '.config');
    for (const made of [run, home, join(config, 'speech-dispatcher'), join(folder, 'tmp')]) {
        mkdirSync(made, {recursive: true, mode: 0o700});
    }
    const log = join(folder, 'said.jsonl');
    const module = join(folder, 'speech_log_module');
    writeFileSync(module, `#!/bin/sh\nexec node ${join(here, 'support/speech_log_module.mjs')} ${log} "$@"\n`,
                  {mode: 0o755});
    // No sound device: the log module plays nothing.
    writeFileSync(join(config, 'speech-dispatcher', 'speechd.conf'),
                  `AudioOutputMethod "alsa"\nAudioALSADevice "null"\nAddModule "log" "${module}" ""\n` +
                  'DefaultModule log\nDefaultLanguage "de"\n');
    const env = {
        PATH: process.env.PATH, HOME: home, USER: process.env.USER ?? 'root', LANG: desktopLanguage,
        XDG_RUNTIME_DIR: run, XDG_CONFIG_HOME: config, XDG_DATA_HOME: join(home, '.local/share'),
        XDG_CACHE_HOME: join(home, '.cache'), TMPDIR: join(folder, 'tmp'),
    };
    const started = [];
    const start = (command, args, stdio = ['ignore', 'ignore', 'ignore']) => {
        const child = spawn(command, args, {env, stdio});
        started.push(child.pid);
        return child;
    };
    const close = async () => {
        // The browsers and Orca first, then the services; what they started is found by its
        // environment; the display last.
        const display = started[0];
        await endProcesses(started.slice(1).reverse());
        await endProcesses(processesMarked((folder) => folder === run).map(({pid}) => pid)
                               .filter((pid) => pid !== display));
        await endProcesses([display]);
        return processesMarked((folder) => folder === run);
    };
    try {
        const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                           ['ignore', 'ignore', 'ignore', 'pipe']);
        env.DISPLAY = `:${await firstLine(xvfb.stdio[3])}`;
        const bus = start('dbus-daemon', ['--session', '--nofork', '--nopidfile', `--address=unix:path=${run}/bus`,
                                          '--print-address=1'], ['ignore', 'pipe', 'ignore']);
        env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.stdout);
        start('openbox', ['--sm-disable']);
        start('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately']);
        // Orca looks for the accessibility bus as it starts.
        if (!await untilBusName(env, 'org.a11y.Bus')) {
            throw new Error('at-spi-bus-launcher did not take its name on the session bus');
        }
        start('orca', []);
        if (!await untilSpoken(log, kStartLimit)) {
            throw new Error('Orca said nothing within its start');
        }
        await untilQuiet(log);
        return {env, log, folder, start, close};
    } catch (error) {
        await close();
        throw error;
    }
}

async function untilBusName(env, name) {
    const deadline = Date.now() + kStartLimit;
    while (Date.now() < deadline) {
        const asked = spawnSync('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/',
                                              'org.freedesktop.DBus.NameHasOwner', `string:${name}`],
                                {env, encoding: 'utf8'});
        if (/boolean true/.test(asked.stdout)) {
            return true;
        }
        await delay(50);
    }
    return false;
}

/// Whether anything is said within `limit` ms.
async function untilSpoken(log, limit) {
    const deadline = Date.now() + limit;
    while (Date.now() < deadline) {
        if (speechEvents(log).some((event) => event.event === 'speak')) {
            return true;
        }
        await delay(100);
    }
    return false;
}

/// The browser on `url`, as a user starts it from a new profile.
function startBrowser(desktop, name, url) {
    const profile = join(desktop.folder, `${name}-profile`);
    mkdirSync(profile);
    if (name === 'firefox') {
        // A profile whose first-run pages have been seen, as a user's is after the first day.
        writeFileSync(join(profile, 'user.js'), Object.entries(kFirefoxSeen)
            .map(([name, value]) => `user_pref("${name}", ${JSON.stringify(value)});`).join('\n'));
        return desktop.start('/usr/bin/firefox-esr', ['--no-remote', '--profile', profile, url]);
    }
    // Chromium refuses to run as root inside its sandbox.
    const root = process.getuid() === 0 ? ['--no-sandbox'] : [];
    return desktop.start('/usr/bin/chromium', [...root, `--user-data-dir=${profile}`, '--no-first-run',
                                               '--no-default-browser-check', '--disable-gpu', '--start-maximized', url]);
}

function pressKey(env, name) {
    const typed = spawnSync('xdotool', ['key', '--clearmodifiers', name], {env});
    if (typed.status !== 0) {
        throw new Error(`xdotool key ${name}: ${typed.stderr}`);
    }
}

/// Plays the game in the browser on the page folder; resolves to the keys, each {name, at,
/// utterances: [{text, at, until, cut}]}.
async function play(browserName, folder, game) {
    const reported = [];
    const index = readFileSync(join(folder, 'index.html'), 'utf8').replace('</head>', `${kStateReporter}</head>`);
    const answerIndex = (request, response) => {
        response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache'});
        response.end(index);
    };
    const server = await serveFolder(resolve(folder), {answers: {
        '/': answerIndex,
        '/index.html': answerIndex,
        '/measure-state': (request, response) => {
            let body = '';
            request.on('data', (chunk) => {
                body += chunk;
            });
            request.on('end', () => {
                reported.push({at: Date.now(), ...JSON.parse(body)});
                response.writeHead(204).end();
            });
        },
    }});
    const desktop = await startDesktop(mkdtempSync(join(tmpRoot, `${browserName}-`)));
    runningDesktop = desktop;
    const keys = [];
    let events = [];
    let left = [];
    try {
        const opened = Date.now();
        startBrowser(desktop, browserName, `${server.url}?time=${game.time}`);
        const ready = () => reported.some((state) => state.idle);
        const deadline = Date.now() + kStartLimit;
        while (!ready() && Date.now() < deadline) {
            await delay(100);
        }
        if (!ready()) {
            throw new Error(`${browserName}: the show did not reach its first wait`);
        }
        await untilQuiet(desktop.log);
        if (enterFocusMode) {
            // Orca's browse mode keys: to the next entry (the show's input), then focus mode.
            for (const name of ['e', 'Insert+a']) {
                pressKey(desktop.env, name);
                await untilQuiet(desktop.log);
            }
        }
        keys.push({name: '(page opened)', at: opened});
        for (const stroke of strokesOf(game.keys).slice(0, keyLimit)) {
            if (reported.at(-1)?.ended) {
                break;
            }
            const name = keyName(stroke);
            const at = Date.now();
            pressKey(desktop.env, name);
            keys.push({name, at});
            // The show's next wait (or, within a typed line, the same one again), then silence.
            await delay(300);
            const until = Date.now() + kLongest;
            while (!reported.at(-1)?.idle && !reported.at(-1)?.ended && Date.now() < until) {
                await delay(20);
            }
            await untilQuiet(desktop.log);
        }
        await untilQuiet(desktop.log);
        // What Orca says as it is closed belongs to no key.
        events = speechEvents(desktop.log);
    } finally {
        runningDesktop = null;
        left = await desktop.close();
        await server.close();
    }
    if (left.length > 0) {
        console.log(`left running after ${browserName}: ${left.map(({pid, name}) => `${name} (${pid})`).join(', ')}`);
    }
    return {keys: utterancesPerKey(keys, events), reached: reported.at(-1)};
}

/// Each key with the utterances that began after it and before the next one: when each came,
/// and when it ended or was cut short.
function utterancesPerKey(keys, events) {
    const utterances = [];
    for (const event of events) {
        if (event.event === 'speak') {
            utterances.push({text: event.text, kind: event.kind, at: event.at, until: null, cut: false});
        } else if ((event.event === 'end' || event.event === 'stop') && utterances.at(-1)?.until === null) {
            Object.assign(utterances.at(-1), {until: event.at, cut: event.event === 'stop'});
        }
    }
    return keys.map((key, i) => ({
        ...key,
        utterances: utterances.filter((utterance) => utterance.at >= key.at &&
                                                     (i + 1 === keys.length || utterance.at < keys[i + 1].at)),
    }));
}

function report(browserName, folder, {keys, reached}) {
    const spoken = keys.slice(1).filter((key) => key.utterances.length > 0);
    const times = spoken.map((key) => (key.utterances.at(-1).until ?? key.utterances.at(-1).at) - key.at);
    const characters = keys.flatMap((key) => key.utterances).map((utterance) => [...utterance.text].length)
        .reduce((a, b) => a + b, 0);
    const blocks = keys.flatMap((key) => key.utterances).map((utterance) =>
        [...utterance.text].filter((character) => /[\u2500-\u259F]/.test(character)).length).reduce((a, b) => a + b, 0);
    const seconds = (ms) => (ms / 1000).toFixed(1);
    console.log(`${browserName}, ${folder}: ${game.name}, ${keys.length - 1} keys (show ${reached?.ended ? 'ended' :
        `at wait ${reached?.waits}`}): from a key to the end of its speech median ${seconds(median(times))} s, ` +
                `longest ${seconds(Math.max(...times))} s; nothing said after ${keys.length - 1 - spoken.length} keys; ` +
                `${characters} characters said, ${blocks} of them block and box characters`);
    if (transcript) {
        for (const key of keys) {
            console.log(`  [${key.name}]`);
            for (const utterance of key.utterances) {
                const end = utterance.until === null ? '?' : seconds(utterance.until - key.at);
                console.log(`    +${seconds(utterance.at - key.at)}–${end}${utterance.cut ? ' cut' : ''} ` +
                            `${utterance.kind}: ${JSON.stringify(utterance.text)}`);
            }
        }
    }
}

const game = goldenGames().find((candidate) => candidate.name === gameName);
const tmpRoot = mkdtempSync(join(tmpdir(), 'bigdeal-orca-'));
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(signal, async () => {
        await runningDesktop?.close();
        // Also a desktop still starting.
        await endProcesses(processesMarked((folder) => folder.startsWith(`${tmpRoot}/`)).map(({pid}) => pid));
        rmSync(tmpRoot, {recursive: true, force: true});
        process.exit(1);
    });
}
console.log(`desktop in ${desktopLanguage}`);
try {
    for (const folder of process.argv.length > 2 ? process.argv.slice(2) : [pageFolder]) {
        for (const browserName of browserNames) {
            report(browserName, folder, await play(browserName, folder, game));
        }
    }
} finally {
    rmSync(tmpRoot, {recursive: true, force: true});
}
