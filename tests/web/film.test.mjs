// Films in the page: "Film speichern" saves, for the replay watched and for the show played so
// far, the very bytes that the native program's --film writes, at the pace chosen, which is
// the pace that the replay is watched at too; Chromium
// and Firefox decode each film into the frames that ImageMagick composes of it, each for its
// delay, the last of them the native last screen. The bell is silenced by a button, and the
// page keeps that for the next visit.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {gamesFolder, goldenGames, nativeProgram, nativeReplayScreens} from './support/dumps.mjs';
import {browserFixture, firefoxFixture} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {servedCopyOfPage} from './support/page_copy.mjs';
import {openFirefoxPage, openPage, pageState, untilReady} from './support/session.mjs';

const chromium = browserFixture();
const firefox = firefoxFixture();
const windowReplay = join(gamesFolder, 'recorded-in-a-window', 'replay');
const canvasWidth = 640;
const canvasHeight = 350;

/// The film that the native program writes of the replay file, at the pace given.
function nativeFilm(replayFile, pace) {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-film-'));
    try {
        const film = join(folder, 'film.gif');
        const run = spawnSync(nativeProgram(), ['--replay', replayFile, '--film', film,
                                                ...(pace ? ['--pace', pace] : [])],
                              {encoding: 'utf8', timeout: 60000});
        assert.equal(run.status, 0, run.stderr);
        return readFileSync(film);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

/// FNV-1a of the red, green and blue bytes of a picture; `step` bytes a pixel.
function pictureHash(bytes, step) {
    let hash = 0x811c9dc5;
    for (let at = 0; at < bytes.length; at += step) {
        for (let channel = 0; channel < 3; ++channel) {
            hash = Math.imul(hash ^ bytes[at + channel], 0x01000193) >>> 0;
        }
    }
    return hash;
}

/// The frames of a film as ImageMagick composes them: each a hash of the canvas, and its delay
/// in hundredths of a second.
function imageMagickFrames(file) {
    const pixels = spawnSync('convert', [file, '-coalesce', 'rgb:-'], {maxBuffer: 1 << 30});
    assert.equal(pixels.status, 0, String(pixels.stderr));
    const delays = spawnSync('identify', ['-format', '%T\n', file], {encoding: 'utf8'});
    assert.equal(delays.status, 0, delays.stderr);
    const frameBytes = canvasWidth * canvasHeight * 3;
    const hashes = [];
    for (let at = 0; at < pixels.stdout.length; at += frameBytes) {
        hashes.push(pictureHash(pixels.stdout.subarray(at, at + frameBytes), 3));
    }
    return {hashes, delays: delays.stdout.trim().split('\n').map(Number)};
}

/// The screen in the middle of the film's canvas, on colour 0, as a hash.
function screenHash(screen) {
    const {width, height, palette, indices} = screen.picture;
    const canvas = new Uint8Array(canvasWidth * canvasHeight * 3);
    for (let at = 0; at < canvas.length; at += 3) {
        canvas.set(palette[0], at);
    }
    const left = (canvasWidth - width) / 2;
    const top = (canvasHeight - height) / 2;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            canvas.set(palette[indices[y * width + x]], ((top + y) * canvasWidth + left + x) * 3);
        }
    }
    return pictureHash(canvas, 3);
}

/// The browser's own decoding of the film (ImageDecoder): each frame a hash of the canvas, and
/// its time in microseconds.
function decodeInPage(page, film) {
    return page.evaluate(async ({bytes, width, height}) => {
        const decoder = new ImageDecoder({data: new Uint8Array(bytes), type: 'image/gif'});
        await decoder.tracks.ready;
        await decoder.completed;
        const count = decoder.tracks.selectedTrack.frameCount;
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d');
        const frames = [];
        for (let frameIndex = 0; frameIndex < count; ++frameIndex) {
            const {image} = await decoder.decode({frameIndex});
            context.drawImage(image, 0, 0);
            frames.push({duration: image.duration, pixels: context.getImageData(0, 0, width, height).data});
            image.close();
        }
        // The same hash as the test's own.
        return frames.map(({duration, pixels}) => {
            let hash = 0x811c9dc5;
            for (let at = 0; at < pixels.length; at += 4) {
                for (let channel = 0; channel < 3; ++channel) {
                    hash = Math.imul(hash ^ pixels[at + channel], 0x01000193) >>> 0;
                }
            }
            return {duration, hash};
        });
    }, {bytes: [...film], width: canvasWidth, height: canvasHeight});
}

async function saveFilm(page) {
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.locator('#save-film').click()]);
    return readFileSync(await download.path());
}

test('the film of a replay watched is the native film, at each pace', async () => {
    const copy = await servedCopyOfPage();
    copyFileSync(windowReplay, join(copy.folder, 'game.replay'));
    const session = await openPage(chromium.browser.context, `${copy.url}?replay=game.replay`);
    try {
        await session.page.waitForFunction(() => window.bigdeal?.replay && window.bigdeal.frames > 0);
        assert.ok((await saveFilm(session.page)).equals(nativeFilm(windowReplay)), 'at the usual pace');
        for (const [choice, pace] of [['0', '0.5'], ['3', '4']]) {
            await session.page.locator('#pace').selectOption(choice);
            assert.ok((await saveFilm(session.page)).equals(nativeFilm(windowReplay, pace)), `at ${pace}`);
        }
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
        await copy.close();
    }
});

test('the film of the show played so far is the native film of its record', async () => {
    const game = goldenGames().find(({name}) => name === 'cash-refused-J');
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-film-'));
    const session = await openPage(chromium.browser.context, `${chromium.server.url}?time=${game.time}`);
    try {
        await untilReady(session.page);
        for (const stroke of strokesOf(game.keys).slice(0, 12)) {
            await session.press(stroke);
            await untilReady(session.page);
        }
        const film = await saveFilm(session.page);
        const [download] = await Promise.all([session.page.waitForEvent('download'),
                                              session.page.locator('#save-replay').click()]);
        const record = join(folder, 'played.replay');
        await download.saveAs(record);
        assert.ok(film.equals(nativeFilm(record)));
        assert.equal((await pageState(session.page)).ended, false, 'the show plays on');
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
        rmSync(folder, {recursive: true, force: true});
    }
});

/// The steps of 100 ms of the page's clock that the replay watched at the pace chosen (before
/// the show has loaded) takes to its last screen.
async function stepsToTheEnd(url, choice) {
    const page = await chromium.browser.context.newPage();
    try {
        await page.clock.install();
        await page.addInitScript((value) => document.addEventListener('DOMContentLoaded', () => {
            document.getElementById('pace').value = value;
        }), choice);
        await page.goto(url);
        await page.waitForFunction(() => window.bigdeal?.replay && window.bigdeal.frames > 0);
        for (let step = 0; step < 2000; ++step) {
            const state = await pageState(page);
            if (state.ended || state.idle && state.lastWait === 'end') {
                return step;
            }
            await page.clock.runFor(100);
        }
        throw new Error('the replay did not reach its end');
    } finally {
        await page.close();
    }
}

test('a replay watched at four times the pace takes a quarter of the time', async () => {
    const copy = await servedCopyOfPage();
    copyFileSync(windowReplay, join(copy.folder, 'game.replay'));
    try {
        const usual = await stepsToTheEnd(`${copy.url}?replay=game.replay`, '1');
        const fast = await stepsToTheEnd(`${copy.url}?replay=game.replay`, '3');
        assert.ok(usual > 40, `${usual} steps at the usual pace`);
        // Each moment ends at the page's next look for a key, every 20 ms, at any pace.
        assert.ok(fast >= usual / 4 - 2 && fast <= usual / 4 * 1.15,
                  `${fast} steps at 4×, ${usual} at the usual pace`);
    } finally {
        await copy.close();
    }
});

test('Chromium and Firefox show each frame of a film as ImageMagick composes it', async () => {
    const film = nativeFilm(windowReplay);
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-film-'));
    const path = join(folder, 'film.gif');
    try {
        writeFileSync(path, film);
        const reference = imageMagickFrames(path);
        assert.equal(reference.hashes.at(-1), screenHash(nativeReplayScreens(windowReplay).at(-1)),
                     'the last frame is the native last screen');
        const sessions = [await openPage(chromium.browser.context, chromium.server.url),
                          await openFirefoxPage(firefox.browser, firefox.server.url)];
        for (const [name, session] of [['Chromium', sessions[0]], ['Firefox', sessions[1]]]) {
            try {
                const decoded = await decodeInPage(session.page, film);
                assert.deepEqual(decoded.map(({hash}) => hash), reference.hashes, `${name}: the frames`);
                assert.deepEqual(decoded.map(({duration}) => duration),
                                 reference.delays.map((delay) => delay * 10000), `${name}: their times`);
            } finally {
                await session.close();
            }
        }
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
});

test('the bell silenced by its button stays silent on the next visit', async () => {
    const copy = await servedCopyOfPage();
    const session = await openPage(chromium.browser.context, copy.url);
    const {page} = session;
    try {
        await untilReady(page);
        const mute = page.locator('#mute');
        assert.equal(await mute.getAttribute('aria-pressed'), 'false');
        await mute.click();
        await page.reload({waitUntil: 'domcontentloaded'});
        await untilReady(page);
        assert.equal(await mute.textContent(), 'Ton aus');
        assert.equal(await mute.getAttribute('aria-pressed'), 'true');
        await page.evaluate(() => bigdealPage.bell());
        let state = await pageState(page);
        assert.deepEqual([state.bells, state.bellsHeard], [1, 0], 'rung, not heard');
        await mute.click();
        await page.evaluate(() => bigdealPage.bell());
        state = await pageState(page);
        assert.deepEqual([state.bells, state.bellsHeard], [2, 1], 'heard again');
        await page.reload({waitUntil: 'domcontentloaded'});
        await untilReady(page);
        assert.equal(await mute.getAttribute('aria-pressed'), 'false');
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
        await copy.close();
    }
});
