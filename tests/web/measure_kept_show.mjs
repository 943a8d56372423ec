// Measures the kept show and the links (a measurement, not a test): for each golden game, the
// length of its link after '#' as the page writes it, what the page keeps in the browser's
// storage for the show left at its last wait, and how long continuing it takes until the player
// has the keyboard. Run after building the page and the program:
//   cd tests/web && node measure_kept_show.mjs
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gamesFolder, goldenGames, nativeProgram} from './support/dumps.mjs';
import {openBrowser} from './support/browser.mjs';
import {pageFolder} from './support/fixture.mjs';
import {serveFolder} from './support/server.mjs';
import {median} from './support/start_up.mjs';
import {openPage, untilReady} from './support/session.mjs';

const continues = 9;

/// The native record of a golden game played headless.
function nativeRecord(game) {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-measure-'));
    try {
        const record = join(folder, 'game.replay');
        spawnSync(nativeProgram(), ['--headless', '--time', game.time, '--record', record], {input: game.keys});
        return readFileSync(record);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

const server = await serveFolder(pageFolder);
const browser = await openBrowser();
try {
    const session = await openPage(browser.context, server.url);
    const {page} = session;
    await untilReady(page);
    const records = goldenGames().map((game) => ({name: game.name, bytes: nativeRecord(game)}));
    records.push({name: 'recorded-in-a-window', bytes: readFileSync(join(gamesFolder, 'recorded-in-a-window', 'replay'))});
    records.push({name: 'typed-ahead-past-255', bytes: readFileSync(join(gamesFolder, 'typed-ahead-past-255', 'replay'))});
    for (const {name, bytes} of records) {
        const measured = await page.evaluate(async ({record, runs}) => {
            const bytes = Uint8Array.from(record, (character) => character.charCodeAt(0));
            const flowing = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
            const deflated = new Uint8Array(await new Response(flowing).arrayBuffer());
            const link = `1.${btoa(String.fromCharCode(...deflated)).replace(/=+$/, '')}`;
            // The show left before its last key: continued, it hands over at its last wait.
            const left = bytes.subarray(0, bytes.length - 1);
            const times = [];
            for (let run = 0; run < runs; ++run) {
                await new Promise((resolve) => bigdealPage.stopThen(() => {
                    bigdealPage.play(left, {continuing: true});
                    resolve();
                }));
                while (window.bigdeal.caughtUpMs === null && !window.bigdeal.ended) {
                    await new Promise((resolve) => setTimeout(resolve, 1));
                }
                times.push(window.bigdeal.caughtUpMs);
            }
            return {link: link.length, waits: window.bigdeal.waits, times};
        }, {record: bytes.toString('latin1'), runs: continues});
        // localStorage holds the key and the record, a character for each byte.
        const kept = 'bigdeal-show'.length + bytes.length - 1;
        console.log(`${name}: record ${bytes.length} bytes, link ${measured.link} characters after '#', ` +
                    `kept ${kept} characters, continued to wait ${measured.waits} in ` +
                    `median ${median(measured.times).toFixed(1)} ms, max ${Math.max(...measured.times).toFixed(1)} ms`);
    }
    await session.close();
} finally {
    await browser.close();
    await server.close();
}
