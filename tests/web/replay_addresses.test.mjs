// Replays named by ?replay= that a server answers badly or not at all, in Chromium and in
// Firefox: each gets one sentence within seconds, no show starts, and nothing is asked of
// another site.
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';
import {setTimeout as delay} from 'node:timers/promises';
import {gamesFolder} from './support/dumps.mjs';
import {servedCopyOfPage} from './support/page_copy.mjs';
import {browsers, pageState} from './support/session.mjs';

const replay = readFileSync(join(gamesFolder, 'recorded-in-a-window', 'replay'));
/// How long the page waits for a replay to arrive whole, in ms.
const loadingLimit = 5000;

/// A server on another port, another origin, that would serve a replay to any site and
/// counts what it is asked.
async function foreignSite() {
    const asked = [];
    const server = createServer((request, response) => {
        asked.push(request.url);
        response.writeHead(200, {'Access-Control-Allow-Origin': '*'}).end(replay);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        asked,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

/// The page's own server, answering these replays badly; `arrived` lists the paths asked.
function badAnswers(foreign, arrived) {
    const noted = (answer) => (request, response) => {
        arrived.push(new URL(request.url, 'http://localhost').pathname);
        answer(request, response);
    };
    return {
        '/redirect.replay': noted((request, response) => {
            response.writeHead(302, {Location: `${foreign.url}game.replay`}).end();
        }),
        '/gzip.replay': noted((request, response) => {
            response.writeHead(200, {'Content-Encoding': 'gzip'}).end(replay);
        }),
        '/short.replay': noted((request, response) => {
            response.writeHead(200, {'Content-Length': replay.length + 1000});
            response.write(replay, () => response.destroy());
        }),
        '/stalled.replay': noted((request, response) => {
            response.writeHead(200, {'Content-Length': replay.length});
            response.write(replay.subarray(0, 40));
        }),
        '/silent.replay': noted(() => {}),
        // A header, then more than any game takes.
        '/large.replay': noted((request, response) => {
            response.writeHead(200).end(Buffer.concat([replay, Buffer.alloc(16 << 20, 'x')]));
        }),
    };
}

const literally = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
/// The sentence for a replay that could not be loaded, with `reason` (a pattern) in brackets.
const notLoaded = (address, reason) => new RegExp(`^Die Wiederholung ${literally(address)} ließ sich nicht ` +
                                                  `laden${reason}\\.$`);
const brokeOff = '( \\(die Übertragung brach ab\\))?';
const tooSlow = ' \\(sie kam nicht binnen 5 Sekunden an\\)';

/// [address, the sentence, whether the server stalls]
const cases = [
    ['', /^Die Adresse nennt nach \?replay= keine Wiederholung \(zum Beispiel \?replay=show\.replay\)\.$/, false],
    ['http://[::1', notLoaded('http://[::1', ' \\(keine gültige Adresse\\)'), false],
    ['redirect.replay', notLoaded('redirect.replay', ''), false],
    ['gzip.replay', notLoaded('gzip.replay', brokeOff), false],
    ['short.replay', notLoaded('short.replay', brokeOff), false],
    ['stalled.replay', notLoaded('stalled.replay', tooSlow), true],
    ['silent.replay', notLoaded('silent.replay', tooSlow), true],
    ['large.replay', /^large\.replay lässt sich nicht abspielen: sie ist größer als jede Wiederholung einer Show \(über 4 MB\)\.$/, false],
];

function noticeText(page) {
    return page.evaluate(() => document.getElementById('notice-text').textContent);
}

/// The notice's text once there is one, waiting at most `limit` ms.
async function sentenceWithin(page, limit) {
    const deadline = Date.now() + limit;
    for (;;) {
        const text = await noticeText(page);
        if (text !== '' || Date.now() > deadline) {
            return text;
        }
        await delay(50);
    }
}

for (const browser of browsers) {
    describe(browser.name, () => {
        const fixture = browser.fixture();

        /// The page at `url`, its requests' addresses noted in `requests`; in Chromium with the
        /// page's clock under the test's hand, so that the time limit passes at once.
        async function openAt(url, requests) {
            const page = await (browser.kind === 'firefox' ? fixture.browser.browser
                                                           : fixture.browser.context).newPage();
            await page.clock?.install();
            const errors = [];
            page.on('pageerror', (error) => errors.push(error.message));
            page.on('request', (request) => requests.push(request.url()));
            await page.goto(url, {waitUntil: 'domcontentloaded'});
            return {page, errors};
        }

        test('a replay address that cannot be loaded whole, in time and from this site gets one sentence', async () => {
            const foreign = await foreignSite();
            const arrived = [];
            const copy = await servedCopyOfPage({answers: badAnswers(foreign, arrived)});
            // Every case is tried, and the faults of all are reported together.
            const faults = [];
            try {
                for (const [address, sentence, stalls] of cases) {
                    const url = `${copy.url}?replay=${encodeURIComponent(address)}`;
                    const requests = [];
                    const {page, errors} = await openAt(url, requests);
                    try {
                        if (stalls) {
                            const path = `/${address}`;
                            while (!arrived.includes(path)) {
                                await delay(20);
                            }
                            await page.clock?.runFor(loadingLimit + 100);
                        }
                        const text = await sentenceWithin(page, stalls ? loadingLimit + 3000 : 3000);
                        const state = await pageState(page);
                        const fault = [!sentence.test(text) && `said ${JSON.stringify(text)}`,
                                       !(state.ended && state.frames === 0) && 'a show started or waits',
                                       requests.some((asked) => !asked.startsWith(copy.url)) && `asked ${requests}`,
                                       errors.length > 0 && `threw ${errors}`].filter(Boolean);
                        if (fault.length > 0) {
                            faults.push(`${address}: ${fault.join('; ')}`);
                        }
                    } finally {
                        await page.close();
                    }
                }
                assert.deepEqual(faults, []);
                assert.deepEqual(foreign.asked, [], 'nothing was asked of another site');
            } finally {
                await copy.close();
                await foreign.close();
            }
        });
    });
}
