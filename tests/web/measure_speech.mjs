// Measures how long a screen reader talks after each key of a golden game (a measurement, not a
// test): the page is played in Chromium, every text that its live regions take is noted as it
// comes, and each is spoken by espeak-ng in German into a file, whose length is the time that
// the speech takes; Orca's own delay before it speaks is not in it. For each page folder (copy
// build/web aside before a change), per key: the median and the longest speech, and in all the
// characters said and the block and box characters among them. espeak-ng reads no punctuation
// by default, and every sign with PUNCT=1, as a screen reader set to all punctuation does.
//   cd tests/web && node measure_speech.mjs [FOLDER…]   (GAME=cash-refused-J by default)
import {spawnSync} from 'node:child_process';
import {setTimeout as delay} from 'node:timers/promises';
import {openBrowser} from './support/browser.mjs';
import {goldenGames} from './support/dumps.mjs';
import {pageFolder} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {serveFolder} from './support/server.mjs';
import {openPage, untilReady} from './support/session.mjs';
import {median} from './support/start_up.mjs';

const gameName = process.env.GAME ?? 'cash-refused-J';
const punctuation = process.env.PUNCT === '1';
// Longer than the page's pause before it says a typed line.
const afterKey = 900;

/// Notes every text that a live region of the page takes, with when.
function noteLiveText() {
    window.liveTexts = [];
    new MutationObserver(() => {
        for (const region of document.querySelectorAll('[aria-live]')) {
            const text = region.textContent;
            if (text !== '' && text !== region.lastNoted) {
                window.liveTexts.push(text);
            }
            region.lastNoted = text;
        }
    }).observe(document, {subtree: true, childList: true, characterData: true});
}

/// The seconds that espeak-ng takes to say the text in German.
function speechSeconds(text) {
    const options = ['-v', 'de', '--stdout', ...(punctuation ? ['--punct'] : [])];
    const run = spawnSync('espeak-ng', [...options, text], {maxBuffer: 1 << 30});
    if (run.status !== 0) {
        throw new Error(`espeak-ng: ${run.stderr}`);
    }
    // 16-bit mono at 22050 Hz behind a 44-byte header.
    return (run.stdout.length - 44) / (2 * 22050);
}

async function measure(browser, folder, game) {
    const server = await serveFolder(folder);
    const session = await openPage(browser.context, `${server.url}?time=${game.time}`,
                                   {initScript: noteLiveText});
    const {page} = session;
    try {
        const spoken = [];  // per key: the texts said after it, and whether it brought a wait
        let state = await untilReady(page);
        const take = async (waits) => {
            await delay(afterKey);
            spoken.push({texts: await page.evaluate(() => window.liveTexts.splice(0)),
                         wait: state.waits > waits});
        };
        await take(0);
        for (const stroke of strokesOf(game.keys)) {
            if (state.ended) {
                break;
            }
            const waits = state.waits;
            await session.press(stroke);
            state = await untilReady(page);
            await take(waits);
        }
        const seconds = (key) => key.texts.reduce((sum, text) => sum + speechSeconds(text), 0);
        const summary = (keys) => {
            const each = keys.map(seconds);
            return `median ${median(each).toFixed(1)} s, longest ${Math.max(...each).toFixed(1)} s`;
        };
        const all = spoken.flatMap((key) => key.texts).join('');
        const blocks = [...all].filter((character) => /[\u2500-\u259F]/.test(character)).length;
        console.log(`${folder}: ${game.name}${punctuation ? ', all punctuation' : ''}: speech after ` +
                    `a key that brought a wait ${summary(spoken.filter((key) => key.wait))}, after ` +
                    `every key ${summary(spoken)}; ${spoken.map(seconds).reduce((a, b) => a + b, 0).toFixed(0)} ` +
                    `s in all; ${[...all].length} characters said, ${blocks} of them block and box characters`);
    } finally {
        await session.close();
        await server.close();
    }
}

const game = goldenGames().find((candidate) => candidate.name === gameName);
const browser = await openBrowser();
try {
    for (const folder of process.argv.length > 2 ? process.argv.slice(2) : [pageFolder]) {
        await measure(browser, folder, game);
    }
} finally {
    await browser.close();
}
