// Replays in the page: a replay recorded by the native program watched through ?replay= to its
// last screen, a game played in the page saved and played by the native program, files that
// are no replays, and replays opened from the file picker and dropped onto the picture.
import assert from 'node:assert/strict';
import {copyFileSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {gamesFolder, goldenGames, nativeReplayScreens, nativeScreens} from './support/dumps.mjs';
import {browserFixture} from './support/fixture.mjs';
import {characterStroke, press, strokesOf} from './support/keys.mjs';
import {servedCopyOfPage} from './support/page_copy.mjs';
import {assertShowsWithTheEndNote, watchToTheEnd} from './support/watched_replay.mjs';
import {canvasPicture, openPage, pageState, playComparing, untilReady} from './support/session.mjs';

const fixture = browserFixture();
const windowReplay = join(gamesFolder, 'recorded-in-a-window', 'replay');

/// Opens the page with the browser's clock under the test's hand, so that the moments for which
/// a watched replay shows each wait pass at once.
async function openWithClock(url) {
    const page = await fixture.browser.context.newPage();
    await page.clock.install();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const cdp = await fixture.browser.context.newCDPSession(page);
    await page.goto(url);
    return {page, cdp, errors};
}

test('a replay recorded by the native program, opened with ?replay=, reaches its last screen', async () => {
    const last = nativeReplayScreens(windowReplay).at(-1);
    const copy = await servedCopyOfPage();
    copyFileSync(windowReplay, join(copy.folder, 'game.replay'));
    const session = await openWithClock(`${copy.url}?replay=game.replay`);
    try {
        const state = await watchToTheEnd(session.page);
        assert.ok(state.replay && state.idle && !state.ended, 'the last screen waits for a key');
        assertShowsWithTheEndNote(await canvasPicture(session.page), last);
        await press(session.cdp, characterStroke('a'));
        assert.ok((await untilReady(session.page)).ended, 'a key ends the replay');
        assert.deepEqual(session.errors, []);
    } finally {
        await session.page.close();
        await copy.close();
    }
});

test('a game saved from the page plays in the native program with exactly the page\'s screens', async () => {
    const game = goldenGames().find((candidate) => candidate.name === 'cash-unchosen');
    const screens = nativeScreens(game.keys, game.time);
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const {page} = session;
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-saved-'));
    try {
        const {compared} = await playComparing(session, strokesOf(game.keys), screens, 'the page');
        assert.equal(compared, screens.length);
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.locator('#save-replay').click()]);
        assert.equal(download.suggestedFilename(), 'bigdeal-0001.replay');
        const saved = join(folder, 'saved.replay');
        await download.saveAs(saved);
        assert.match(readFileSync(saved, 'latin1'), new RegExp(`^bigdeal replay 1\ntime ${game.time}\ninteractive yes\nkeys\n`));
        const replayed = nativeReplayScreens(saved);
        assert.equal(replayed.length, screens.length, 'as many screens as the page showed');
        replayed.forEach((screen, index) => {
            assert.deepEqual(screen.rows, screens[index].rows, `screen ${index + 1}`);
            assert.deepEqual(screen.picture, screens[index].picture, `screen ${index + 1}`);
        });
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
        rmSync(folder, {recursive: true, force: true});
    }
});

test('what is no replay gets one sentence, the show does not start and nothing is sent', async () => {
    const copy = await servedCopyOfPage();
    writeFileSync(join(copy.folder, 'cut.replay'), 'bigdeal replay 1\ntime 20:15:00.00\n');
    writeFileSync(join(copy.folder, 'new.replay'), 'bigdeal replay 2\ntime 20:15:00.00\n');
    const cases = [
        ['bigdeal.svg', /^bigdeal\.svg lässt sich nicht abspielen: sie ist keine Wiederholung von Big Deal\.$/],
        ['cut.replay', /^cut\.replay lässt sich nicht abspielen: ihr Kopf bricht vorzeitig ab\.$/],
        ['new.replay', /^new\.replay lässt sich nicht abspielen: sie ist eine Wiederholung der Version 2, und diese Seite spielt nur Version 1\.$/],
        ['missing.replay', /^Die Wiederholung missing\.replay ließ sich nicht laden \(404[^)]*\)\.$/],
        ['http://example.invalid/game.replay', /^Die Wiederholung http:\/\/example\.invalid\/game\.replay liegt nicht auf der Website dieser Seite/],
    ];
    try {
        for (const [address, sentence] of cases) {
            const requests = [];
            const page = await fixture.browser.context.newPage();
            page.on('request', (request) => requests.push(request.url()));
            await page.goto(`${copy.url}?replay=${encodeURIComponent(address)}`);
            const state = await untilReady(page);
            assert.ok(state.ended, address);
            assert.equal(state.frames, 0, `${address}: no show started`);
            assert.match(await page.locator('#notice-text').textContent(), sentence);
            assert.ok(requests.every((url) => url.startsWith(copy.url)), `${address}: ${requests}`);
            await page.close();
        }
    } finally {
        await copy.close();
    }
});

test('a replay from the file picker takes the place of the show; a dropped file that is none does not', async () => {
    const session = await openWithClock(fixture.server.url);
    const {page} = session;
    try {
        assert.equal((await untilReady(page)).replay, false);
        await page.locator('#replay-file').setInputFiles(windowReplay);
        await page.waitForFunction(() => window.bigdeal.replay && window.bigdeal.frames > 0);
        await page.evaluate(() => {
            const dropped = new DataTransfer();
            dropped.items.add(new File(['not a replay\n'], 'notes.txt'));
            document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, bubbles: true}));
        });
        await page.waitForFunction(() => document.getElementById('notice-text').textContent !== '');
        assert.equal(await page.locator('#notice-text').textContent(),
                     'notes.txt lässt sich nicht abspielen: sie ist keine Wiederholung von Big Deal.');
        const state = await watchToTheEnd(page);
        assert.ok(state.replay && !state.ended, 'the replay played on to its end');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});

const header = 'bigdeal replay 1\ntime 20:15:00.00\ninteractive yes\nkeys\n';
/// The most bytes that the page takes for a replay.
const largestReplay = 4 * 1024 * 1024;

/// Drops the file that the test's own file input holds onto the picture, as a desktop hands a
/// file from the disk over.
async function dropFile(page, path) {
    await page.evaluate(() => {
        const input = document.createElement('input');
        input.type = 'file';
        input.id = 'dragged';
        input.hidden = true;
        document.body.append(input);
    });
    await page.locator('#dragged').setInputFiles(path);
    await page.evaluate(() => {
        const dropped = new DataTransfer();
        dropped.items.add(document.getElementById('dragged').files[0]);
        document.getElementById('dragged').remove();
        document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, bubbles: true}));
    });
}

test('a file larger than any replay, picked or dropped during a show, is refused unread and the show plays on', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-large-'));
    const large = join(folder, 'large.replay');
    // A gigabyte that takes no room on the disk, behind a replay's header.
    writeFileSync(large, header);
    truncateSync(large, 1 << 30);
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=20:15:00.00`);
    const {page, cdp} = session;
    const notice = () => page.locator('#notice-text').textContent();
    try {
        const atStart = await untilReady(page);
        for (const give of [(path) => page.locator('#replay-file').setInputFiles(path),
                            (path) => dropFile(page, path)]) {
            await page.evaluate(() => {
                document.getElementById('notice-text').textContent = '';
            });
            await give(large);
            await page.waitForFunction(() => document.getElementById('notice-text').textContent !== '');
            assert.equal(await notice(), 'large.replay lässt sich nicht abspielen: sie ist größer als jede ' +
                         'Wiederholung einer Show (über 4 MB).');
        }
        await press(cdp, characterStroke('a'));
        const state = await untilReady(page);
        assert.ok(!state.replay && !state.ended && state.waits === atStart.waits + 1, 'the show took the key');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
        rmSync(folder, {recursive: true, force: true});
    }
});

test('the largest replay that the page takes plays', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-largest-'));
    const largest = join(folder, 'largest.replay');
    // The name typed and deleted again, one key for every two bytes.
    const keys = Buffer.alloc(largestReplay - header.length - 1, 'x\b');
    writeFileSync(largest, Buffer.concat([Buffer.from(header), Buffer.from('a'), keys]));
    const session = await openWithClock(fixture.server.url);
    const {page} = session;
    try {
        await untilReady(page);
        await page.locator('#replay-file').setInputFiles(largest);
        await page.waitForFunction(() => window.bigdeal.replay && window.bigdeal.frames > 0);
        const shown = (await pageState(page)).frames;
        await page.clock.runFor(2000);
        const state = await pageState(page);
        assert.ok(state.replay && !state.ended && state.frames > shown, 'the replay plays on');
        assert.equal(await page.locator('#notice-text').textContent(), '');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
        rmSync(folder, {recursive: true, force: true});
    }
});
