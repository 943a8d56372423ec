// The page as players meet it, in Chromium and in Firefox: the picture as large as the page
// allows and sharp, the buttons with the keyboard alone, keys typed while the show loads, a
// bad time in the address, and what a screen reader and axe-core find.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {describe, test} from 'node:test';
import {nativeScreens} from './support/dumps.mjs';
import {characterStroke, enter, strokesOf} from './support/keys.mjs';
import {assertSharpOnScreen, screenOnScreen, showAtRatio} from './support/sharpness.mjs';
import {viewports} from './support/viewports.mjs';
import {assertPictureShows, browsers, canvasPicture, pageState, screenBox, screenIndices,
        untilReady} from './support/session.mjs';

const time = '20:15:00.00';
const f10 = {key: 'F10', code: 'F10', keyCode: 121, modifiers: 0};
const f11 = {key: 'F11', code: 'F11', keyCode: 122, modifiers: 0};
const tab = {key: 'Tab', code: 'Tab', keyCode: 9, modifiers: 0};
const escape = {key: 'Escape', code: 'Escape', keyCode: 27, modifiers: 0};
const space = {key: ' ', code: 'Space', keyCode: 32, text: ' ', modifiers: 0};

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(() => window.axe.run(document).then((result) =>
        result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(', ')}`)));
}

/// Until full screen, if a button asked for it, has come and gone again.
function leaveFullscreen(page) {
    return page.evaluate(() => new Promise((resolve) => {
        const settled = () => setTimeout(resolve, 50);
        const leave = () => {
            if (document.fullscreenElement) {
                document.addEventListener('fullscreenchange', settled, {once: true});
                document.exitFullscreen().catch(settled);
            } else {
                settled();
            }
        };
        // A request for full screen is answered by the next frames at the latest.
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(leave, 50)));
    }));
}

function activeId(page) {
    return page.evaluate(() => document.activeElement?.id ?? '');
}

for (const browser of browsers) {
    describe(browser.name, () => {
        const fixture = browser.fixture();
        const openAt = (options, query = `?time=${time}`) => browser.open(fixture, `${fixture.server.url}${query}`, options);

        test('the picture is 4:3, sized before the first picture, nearly as large as the page allows and sharp', async () => {
            const screens = nativeScreens(Buffer.from('a'), time);
            for (const [name, options] of viewports) {
                const release = fixture.server.hold('bigdeal.wasm');
                const session = await openAt(options);
                const {page} = session;
                try {
                    // The canvas's size comes from the page's style alone: the same before the
                    // show has loaded and once it waits.
                    const before = await screenBox(page);
                    release();
                    await untilReady(page);
                    await session.press(characterStroke('a'));
                    await untilReady(page);
                    const box = await screenBox(page);
                    assert.deepEqual(box, before, `${name}: the canvas did not move or change its size`);
                    const {width, height} = options.viewport;
                    const widest = Math.min(width, (height * 4) / 3);
                    assert.ok(box.width >= 0.9 * widest, `${name}: ${box.width} of ${widest} CSS pixels wide`);
                    assert.ok(Math.abs(box.width * 3 - box.height * 4) < 4, `${name}: ${box.width} × ${box.height}`);
                    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 &&
                              box.y + box.height <= height + 0.5, `${name}: the picture lies within the page`);
                    const picture = await canvasPicture(page);
                    assertPictureShows(picture, screens[1], screenIndices(screens[1], {withCursor: true}), name);
                    // At the pixel ratios of every kind of screen, where the picture has room
                    // for its pixels (a phone's page at one device pixel per CSS pixel has not).
                    for (const ratio of [1, 2, 3].filter((r) => box.width * r >= picture.width)) {
                        await showAtRatio(session, options.viewport, ratio);
                        assertSharpOnScreen(await screenOnScreen(session, ratio), picture,
                                            `${name} at ${ratio} device pixels per CSS pixel`);
                    }
                } finally {
                    release();
                    await session.close();
                }
            }
        });

        test('F10 reaches the buttons, which take Enter and Space themselves; Esc goes back', async () => {
            const session = await openAt();
            const {page} = session;
            try {
                await untilReady(page);
                await session.press(characterStroke('a'));
                const atTheName = await untilReady(page);
                assert.equal(atTheName.lastWait, 'edit');
                const bar = await page.evaluate(() => document.getElementById('bar').textContent.replace(/\s+/g, ' '));
                for (const shortcut of ['Vollbild (F11)', 'Bildschirmfoto (F12, Strg+F5)', 'F10: zu den Knöpfen',
                                        'Esc: zurück zur Show']) {
                    assert.ok(bar.includes(shortcut), `the page shows "${shortcut}": ${bar}`);
                }
                await session.press(f10);
                assert.equal(await activeId(page), 'fullscreen');
                // Tab is one of the show's keys, but here it moves among the buttons.
                await session.press(tab);
                assert.equal(await activeId(page), 'screenshot');
                await session.press({...tab, modifiers: 8});
                assert.equal(await activeId(page), 'fullscreen');
                for (const key of [enter, space]) {
                    await session.press(f10);
                    assert.equal(await activeId(page), 'fullscreen');
                    await session.press(key);
                    await leaveFullscreen(page);
                    const state = await pageState(page);
                    assert.equal(state.frames, atTheName.frames, `${key.code} on a button gave the show nothing`);
                    assert.equal(await activeId(page), 'keys', 'after the button the show has the keys');
                }
                await session.press(f10);
                await session.press(escape);
                assert.equal(await activeId(page), 'keys', 'Esc gives the show its keys back');
                const frames = (await pageState(page)).frames;
                await session.press(characterStroke('H'));
                await untilReady(page);
                assert.ok((await pageState(page)).frames > frames, 'the show has its keys again');
                assert.deepEqual(session.errors, []);
            } finally {
                await session.close();
            }
        });

        test('Tab and Shift+Tab go round the buttons and never reach the show', async () => {
            const session = await openAt();
            const {page} = session;
            try {
                await untilReady(page);
                await session.press(characterStroke('a'));
                const atTheName = await untilReady(page);
                await session.press(f10);
                // The controls of the button bar that are shown, in the page's order.
                const buttons = await page.evaluate(() => [...document.querySelectorAll('#bar button, #bar select')]
                    .filter((control) => control.getClientRects().length > 0 &&
                        getComputedStyle(control).visibility !== 'hidden')
                    .map((control) => control.id));
                assert.ok(buttons.length >= 4, `the button bar: ${buttons}`);
                for (const expected of [...buttons.slice(1), ...buttons]) {
                    await session.press(tab);
                    assert.equal(await activeId(page), expected, 'Tab');
                }
                for (const expected of [...buttons.slice(0, -1).reverse(), ...[...buttons].reverse()]) {
                    await session.press({...tab, modifiers: 8});
                    assert.equal(await activeId(page), expected, 'Shift+Tab');
                }
                assert.equal((await pageState(page)).frames, atTheName.frames, 'the show got no Tab');
                assert.deepEqual(session.errors, []);
            } finally {
                await session.close();
            }
        });

        test('F10 right after leaving full screen keeps the buttons', async () => {
            const session = await openAt();
            const {page} = session;
            try {
                await untilReady(page);
                await session.press(characterStroke('a'));
                const atTheName = await untilReady(page);
                await session.press(f11);
                await page.waitForFunction(() => document.fullscreenElement !== null);
                await session.press(f11);
                await session.press(f10);
                await page.waitForFunction(() => document.fullscreenElement === null);
                // The browser tells of the change after the frame that shows it.
                await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
                assert.equal(await activeId(page), 'fullscreen');
                await session.press(escape);
                assert.equal((await pageState(page)).frames, atTheName.frames, 'the show got no key');
                assert.deepEqual(session.errors, []);
            } finally {
                await session.close();
            }
        });

        for (const held of ['bigdeal.js', 'bigdeal.wasm']) {
            test(`keys typed while ${held} loads are given to the show in order`, async () => {
                const keys = Buffer.from('aHans\r');
                const screens = nativeScreens(keys, time);
                const release = fixture.server.hold(held);
                const opening = openAt();
                let session = null;
                try {
                    session = await opening;
                    assert.equal(await session.page.evaluate(() => window.bigdeal?.frames ?? 0), 0,
                                 'nothing is shown yet');
                    await session.page.evaluate(() => document.getElementById('keys').focus());
                    for (const stroke of strokesOf(keys)) {
                        await session.press(stroke);
                    }
                    release();
                    const state = await untilReady(session.page);
                    assert.equal(state.waits, screens.length - 1);
                    const last = screens.at(-1);
                    assertPictureShows(await canvasPicture(session.page), last,
                                       screenIndices(last, {withCursor: state.lastWait === 'edit'}), 'after the name');
                    assert.deepEqual(session.errors, []);
                } finally {
                    release();
                    await session?.close();
                }
            });
        }

        test('a time in the address that cannot be read is refused with a message', async () => {
            const refused = [['25:61', '"25:61"'], ['12:00:00.00%00x', '"12:00:00.00\\u0000x"'],
                             ['%00', '"\\u0000"'], ['12:00:00.00%0A', '"12:00:00.00\\n"'],
                             ['12:00:00.00%7F', '"12:00:00.00\u007f"'],
                             // A long one is quoted shortened, so that the sentence stays a line.
                             ['9'.repeat(5000), `"${'9'.repeat(40)}…"`]];
            for (const [query, shown] of refused) {
                const session = await openAt(undefined, `?time=${query}`);
                const {page} = session;
                try {
                    const state = await untilReady(page);
                    assert.ok(state.ended, query);
                    assert.equal(state.waits, 0, `${query}: no show was played`);
                    const text = await page.evaluate(() => document.getElementById('notice-text').textContent);
                    assert.ok(text.includes(shown) && text.includes('HH:MM:SS.cc'), `${query.slice(0, 50)}: ${text.slice(0, 200)}`);
                    assert.equal(await page.evaluate(() => document.getElementById('again').hidden), true);
                } finally {
                    await session.close();
                }
            }
        });

        test('a screen reader hears the show in German; axe-core finds nothing', async () => {
            const session = await openAt();
            const {page} = session;
            // The two live regions take turns; the one that spoke last holds the text.
            const spoken = () => page.evaluate(() => [...document.querySelectorAll('#spoken, #spoken-next')]
                .map((region) => region.textContent).join(''));
            try {
                assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
                await untilReady(page);
                assert.deepEqual(await axeViolations(page), [], 'at the first wait');
                assert.match(await spoken(), /<a>/, 'the first wait is read out');
                await session.press(characterStroke('a'));
                await untilReady(page);
                assert.match(await spoken(), /Ihr Name\?$/, 'the prompt is read out, last');
                const prompt = await spoken();
                for (const letter of 'Hans') {
                    await session.press(characterStroke(letter));
                }
                await untilReady(page);
                assert.equal(await spoken(), prompt, 'not every key is read out at once');
                await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
                assert.equal(await spoken(), 'Hans', 'the typed line, not the question again, once typing pauses');
                assert.deepEqual(await axeViolations(page), [], 'in a line input');
                assert.deepEqual(session.errors, []);
            } finally {
                await session.close();
            }
        });
    });
}
