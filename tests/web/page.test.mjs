// The page around the show: its end and a second show, no processor time while it waits, the
// page opened from the disk, a browser without WebAssembly, a bad ?time=, full screen and
// the screenshot button.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {setTimeout as delay} from 'node:timers/promises';
import {pathToFileURL} from 'node:url';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {browserFixture, pageFolder} from './support/fixture.mjs';
import {characterStroke, press, strokesOf} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openPage, pageState, playComparing, screenIndices,
        untilReady} from './support/session.mjs';

const fixture = browserFixture();
const game = goldenGames().find((candidate) => candidate.name === 'cash-unchosen');

test('at the end the page says so and offers a second show, which plays as the first', async () => {
    const screens = nativeScreens(game.keys, game.time);
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const {page, cdp} = session;
    try {
        const first = await playComparing(session, strokesOf(game.keys), screens, 'the first show');
        assert.ok(first.state.ended);
        assert.equal(first.compared, screens.length);
        assert.equal(await page.locator('#notice-text').textContent(), 'Die Show ist zu Ende.');
        await press(cdp, characterStroke('a'));
        assert.equal((await pageState(page)).waits, screens.length, 'keys after the end do nothing');
        await page.locator('#again').click();
        const second = await playComparing(session, strokesOf(game.keys), screens, 'the second show');
        assert.equal(second.compared, screens.length);
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});

/// The main thread's busy time and the part of it that ran script, in seconds.
async function busySeconds(cdp) {
    const {metrics} = await cdp.send('Performance.getMetrics');
    const value = (name) => metrics.find((metric) => metric.name === name).value;
    return {tasks: value('TaskDuration'), script: value('ScriptDuration')};
}

test('a waiting show keeps the page\'s main thread idle', async () => {
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const {page, cdp} = session;
    try {
        await cdp.send('Performance.enable');
        for (const [wait, key] of [['key', 'a'], ['edit', null]]) {
            const state = await untilReady(page);
            assert.equal(state.lastWait, wait);
            const before = await busySeconds(cdp);
            // The span over which the main thread is watched, not a wait for the page.
            await delay(1000);
            const after = await busySeconds(cdp);
            const [tasks, script] = [after.tasks - before.tasks, after.script - before.script];
            assert.ok(tasks < 0.05, `the main thread was busy ${tasks} s of a second at a ${wait} wait`);
            // A script that runs on a timer or at each frame takes tens of milliseconds a
            // second; an idle page measured up to 4 ms in some runs, on the same build that
            // measured none in others.
            assert.ok(script < 0.006, `script ran ${script} s of a second at a ${wait} wait`);
            assert.equal((await pageState(page)).frames, state.frames, 'nothing was drawn meanwhile');
            if (key) {
                await press(cdp, characterStroke(key));
            }
        }
    } finally {
        await page.close();
    }
});

test('opened from the disk, the page plays offline', async () => {
    const screens = nativeScreens(game.keys, game.time);
    const url = `${pathToFileURL(join(pageFolder, 'index.html'))}?time=${game.time}`;
    const session = await openPage(fixture.browser.context, url);
    try {
        const keys = strokesOf(game.keys).slice(0, 8);
        const {compared} = await playComparing(session, keys, screens, 'from the disk');
        assert.ok(compared >= 3, `${compared} screens compared`);
        assert.deepEqual(session.errors, []);
    } finally {
        await session.page.close();
    }
});

test('a browser without WebAssembly gets one sentence instead of a blank picture', async () => {
    const session = await openPage(fixture.browser.context, fixture.server.url, {
        initScript: () => {
            delete globalThis.WebAssembly;
        },
    });
    const {page} = session;
    try {
        assert.match(await page.locator('#notice-text').textContent(), /^Big Deal braucht einen Browser mit WebAssembly;[^.]*\.$/);
        assert.ok(await page.locator('#notice').isVisible());
        assert.ok(!(await page.locator('#stage').isVisible()));
        assert.equal(await page.evaluate(() => typeof window.bigdeal), 'undefined', 'the show was never loaded');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});

test('a time in the address that cannot be read is refused with a message', async () => {
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=25:61`);
    const {page} = session;
    try {
        const state = await untilReady(page);
        assert.ok(state.ended);
        assert.equal(state.waits, 0, 'no show was played');
        assert.match(await page.locator('#notice-text').textContent(), /"25:61".*HH:MM:SS\.cc/);
        assert.ok(!(await page.locator('#again').isVisible()));
    } finally {
        await page.close();
    }
});

/// Where the screen's canvas differs from the show's picture with each of its pixels repeated
/// the whole number of times across and down that the canvas holds it at: up to three places.
function screenFaults(page) {
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
        const picture = document.getElementById('picture');
        const screen = document.getElementById('screen');
        const across = screen.width / picture.width;
        const down = screen.height / picture.height;
        const source = picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data;
        const shown = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
        const faults = Number.isInteger(across) && Number.isInteger(down) ? [] : [`${across} × ${down}`];
        for (let y = 0; y < screen.height && faults.length < 3; ++y) {
            for (let x = 0; x < screen.width && faults.length < 3; ++x) {
                const from = 4 * (Math.floor(y / down) * picture.width + Math.floor(x / across));
                const at = 4 * (y * screen.width + x);
                if ([0, 1, 2].some((channel) => shown[at + channel] !== source[from + channel])) {
                    faults.push(`${x},${y}`);
                }
            }
        }
        resolve(faults);
    })));
}

test('the screen shows the whole picture after keys that change parts of it, and after a lost canvas', async () => {
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const {page, cdp} = session;
    const backspace = {key: 'Backspace', code: 'Backspace', keyCode: 8, modifiers: 0};
    try {
        await untilReady(page);
        await press(cdp, characterStroke('a'));
        for (const stroke of [...'Otto'].map(characterStroke).concat([backspace, characterStroke('x')])) {
            await untilReady(page);
            await press(cdp, stroke);
        }
        await untilReady(page);
        assert.deepEqual(await screenFaults(page), [], 'after typing');
        // A browser that takes a canvas's memory gives the context back blank.
        await page.evaluate(() => {
            for (const canvas of document.querySelectorAll('canvas')) {
                canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
                canvas.dispatchEvent(new Event('contextrestored'));
            }
        });
        assert.deepEqual(await screenFaults(page), [], 'after the canvases came back blank');
        const picture = await canvasPicture(page);
        assert.ok(picture.rgba.some((value, index) => index % 4 !== 3 && value !== 0), 'the picture is not blank');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});

test('the picture fills the page at 4:3; F11 and the buttons work', async () => {
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const {page, cdp} = session;
    try {
        await untilReady(page);
        assert.equal(await page.title(), 'Big Deal');
        assert.equal(await page.locator('link[rel=icon]').getAttribute('href'), 'bigdeal.svg');
        // As wide or as high as the room beside the buttons; how sharply it shows there the
        // players' tests see on the screen.
        const shown = await page.locator('#screen').boundingBox();
        const room = await page.locator('#stage').boundingBox();
        assert.ok(Math.abs(shown.width * 3 - shown.height * 4) < 2, `${shown.width} × ${shown.height}`);
        assert.ok(Math.abs(shown.width - room.width) < 1 || Math.abs(shown.height - room.height) < 1,
                  `${shown.width} × ${shown.height} in ${room.width} × ${room.height}`);

        await press(cdp, {key: 'F11', code: 'F11', keyCode: 122, modifiers: 0});
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
        await press(cdp, {key: 'F11', code: 'F11', keyCode: 122, modifiers: 0});
        await page.waitForFunction(() => document.fullscreenElement === null);

        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.locator('#screenshot').click()]);
        assert.equal(download.suggestedFilename(), 'bigdeal-0001.png');
        const png = readFileSync(await download.path());
        const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        assert.ok(width >= 640 && width * 3 === height * 4, `a screenshot of ${width} × ${height}`);
        assert.equal((await pageState(page)).waits, 1, 'the show still waits where it was');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});
