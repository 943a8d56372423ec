// The page on phones, in Chromium's profiles of them: a tap gives the text input the keyboard
// and it keeps it, whatever an on-screen keyboard does to the text input (typing, composing,
// taking a suggestion, deleting words) gives the show's line the same text, and with the
// keyboard open the row asked on stays in sight above it.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {devices} from 'playwright-core';
import {nativeScreens} from './support/dumps.mjs';
import {browserFixture} from './support/fixture.mjs';
import {characterStroke} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openPage, openPageIn, screenIndices, untilReady} from './support/session.mjs';

const fixture = browserFixture();
const time = '20:15:00.00';
const phones = ['Pixel 7', 'iPhone 13'];

function activeId(page) {
    return page.evaluate(() => document.activeElement?.id ?? '');
}

async function openPhone(name) {
    return openPageIn(fixture.browser, devices[name], `${fixture.server.url}?time=${time}`);
}

/// The show's line shows `text` as the native program shows the name typed so.
async function assertNameShows(page, text, label) {
    const cp437 = {'ä': 0x84, 'ö': 0x94, 'ü': 0x81, 'ß': 0xe1};
    const bytes = [...`a${text}`].map((character) => cp437[character] ?? character.charCodeAt(0));
    const screens = nativeScreens(Buffer.from(bytes), time);
    const last = screens.at(-1);
    assertPictureShows(await canvasPicture(page), last, screenIndices(last, {withCursor: true}), label);
}

test('a tap on the picture gives the keyboard to the text input, and it keeps it', async () => {
    for (const phone of phones) {
        const session = await openPhone(phone);
        const {page} = session;
        try {
            await untilReady(page);
            for (const before of ['BODY', 'keys']) {
                if (before === 'BODY') {
                    await page.evaluate(() => document.activeElement.blur());
                }
                await page.tap('#screen');
                // The events of a tap come over several tasks.
                await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
                assert.equal(await activeId(page), 'keys', `${phone}: the focus after a tap, with ${before} focused before`);
            }
            await session.press(characterStroke('a'));
            assert.equal((await untilReady(page)).lastWait, 'edit', `${phone}: the tapped input types`);
        } finally {
            await session.close();
        }
    }
});

/// An on-screen keyboard that covers the lower part of the page, as iOS Safari's does (and
/// Chrome's, unless the page asks it to shrink the page): the layout stays as it is and the
/// visual viewport, which the page sees in its place, loses that part. `openKeyboard(share)`
/// covers that share of the page's height.
function coveringKeyboard() {
    const real = window.visualViewport;
    const view = new EventTarget();
    let covered = 0;
    for (const name of ['width', 'offsetLeft', 'offsetTop', 'pageLeft', 'pageTop', 'scale']) {
        Object.defineProperty(view, name, {get: () => real[name]});
    }
    Object.defineProperty(view, 'height', {get: () => real.height - covered});
    for (const type of ['resize', 'scroll']) {
        real.addEventListener(type, () => view.dispatchEvent(new Event(type)));
    }
    Object.defineProperty(window, 'visualViewport', {value: view, configurable: true});
    window.openKeyboard = (share) => {
        covered = Math.round(real.height * share);
        view.dispatchEvent(new Event('resize'));
    };
}

/// Where the text row stands in the page and what of the page is in sight, in CSS pixels of
/// the layout viewport; and the picture's width against the widest 4:3 that the sight holds.
function rowInSight(page, row) {
    return page.evaluate((number) => new Promise((resolve) => {
        // After the layout that the keyboard's resize asked for.
        requestAnimationFrame(() => requestAnimationFrame(() => {
            const box = document.getElementById('screen').getBoundingClientRect();
            const view = window.visualViewport;
            const widest = Math.min(view.width, (view.height * 4) / 3);
            resolve({top: box.top + (box.height * (number - 1)) / 25, bottom: box.top + (box.height * number) / 25,
                     sightTop: view.offsetTop, sightBottom: view.offsetTop + view.height,
                     pictureShare: box.width / widest});
        }));
    }), row);
}

test('with an on-screen keyboard open the row asked on stays in sight, the picture as large as it can', async () => {
    const share = 0.45;  // of the page's height, as the keyboards of these phones take it in portrait
    for (const phone of ['Pixel 7', 'iPhone SE', 'iPhone 13', 'iPad (gen 7)']) {
        for (const kind of ['covering', 'shrinking']) {
            const label = `${phone}, a ${kind} keyboard`;
            const context = await fixture.browser.newContext(devices[phone]);
            const session = await openPage(context, `${fixture.server.url}?time=${time}`,
                                           kind === 'covering' ? {initScript: coveringKeyboard} : {});
            const {page} = session;
            try {
                await untilReady(page);
                await page.tap('#screen');
                if (kind === 'covering') {
                    await page.evaluate((covered) => window.openKeyboard(covered), share);
                } else {
                    const {width, height} = devices[phone].viewport;
                    await page.setViewportSize({width, height: Math.round(height * (1 - share))});
                }
                // The round's heading asks for its key on row 23, the name line on row 1.
                for (const [row, key] of [[23, 'a'], [1, null]]) {
                    const sight = await rowInSight(page, row);
                    assert.ok(sight.top >= sight.sightTop - 0.5 && sight.bottom <= sight.sightBottom + 0.5,
                              `${label}: row ${row} at ${sight.top} to ${sight.bottom}, in sight ` +
                              `${sight.sightTop} to ${sight.sightBottom}`);
                    assert.ok(sight.pictureShare > 0.95, `${label}: the picture takes ${sight.pictureShare} of the room`);
                    if (key) {
                        await session.press(characterStroke(key));
                        assert.equal((await untilReady(page)).lastWait, 'edit', `${label}: the key reached the show`);
                    }
                }
                assert.deepEqual(session.errors, []);
            } finally {
                await context.close();
            }
        }
    }
});

/// What an on-screen keyboard does to the text input, as Chromium reports it to the page: the
/// input's text replaced between two places and then an input event of that type.
function keyboardEdit(page, {inputType, data = null, from, to, text = ''}) {
    return page.evaluate(({inputType, data, from, to, text}) => {
        const input = document.getElementById('keys');
        const length = input.value.length;
        input.setRangeText(text, from < 0 ? length + from : from, to < 0 ? length + to : to, 'end');
        input.dispatchEvent(new InputEvent('input', {inputType, data, bubbles: true}));
    }, {inputType, data, from, to, text});
}

// Each case types into the name line through the text input, then edits it as a keyboard
// does; the line must read as the text input does.
const edits = [
    ['insertReplacementText: a suggestion replaces the word typed', 'Hnas',
     {inputType: 'insertReplacementText', data: 'Hans', from: 1, to: 5, text: 'Hans'}, 'Hans'],
    ['insertReplacementText: an autocorrection inside the line', 'Jo Mueler',
     {inputType: 'insertReplacementText', data: 'Müller', from: 4, to: 10, text: 'Müller'}, 'Jo Müller'],
    ['deleteWordBackward', 'Hans Wurst', {inputType: 'deleteWordBackward', from: 6, to: 11}, 'Hans '],
    ['deleteSoftLineBackward', 'Hans', {inputType: 'deleteSoftLineBackward', from: 1, to: 5}, ''],
    ['deleteContentForward in the middle of the line', 'Haans',
     {inputType: 'deleteContentForward', from: 2, to: 3}, 'Hans'],
    ['deleteContentBackward of the blank before the line', '',
     {inputType: 'deleteContentBackward', from: 0, to: 1}, ''],
    // The other input types change nothing in a one-line text input without formatting
    // (formatting, a history step with nothing to undo) and are ignored.
    ['formatBold is ignored', 'Hans', {inputType: 'formatBold', from: 5, to: 5}, 'Hans'],
    ['historyUndo with nothing to undo is ignored', 'Hans', {inputType: 'historyUndo', from: 5, to: 5}, 'Hans'],
    // A keyboard that types the diaeresis as a combining mark after the letter.
    ['insertText of a combining mark joins it to the letter before', 'Ha',
     {inputType: 'insertText', data: '\u0308', from: 3, to: 3, text: '\u0308'}, 'Hä'],
];

test('every edit of an on-screen keyboard gives the show\'s line the text input\'s text', async () => {
    const session = await openPhone('Pixel 7');
    const {page, cdp} = session;
    try {
        for (const [name, typed, edit, line] of edits) {
            await page.reload();
            await untilReady(page);
            await session.press(characterStroke('a'));
            await untilReady(page);
            await page.tap('#screen');
            if (typed) {
                await cdp.send('Input.insertText', {text: typed});
            }
            await keyboardEdit(page, edit);
            await untilReady(page);
            await assertNameShows(page, line, name);
            // Typing goes on from there, where the keyboard left the text input's caret.
            await cdp.send('Input.insertText', {text: 'x'});
            await untilReady(page);
            // The line as the show reads it: a letter and its combining mark are one letter.
            const value = await page.evaluate(() => document.getElementById('keys').value.normalize('NFC'));
            assert.equal(value.replace('x', ''), ` ${line}`, `${name}: the text input holds the line`);
            await assertNameShows(page, value.slice(1), `${name}, then x`);
        }
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
    }
});

test('composed text reaches the show as it is typed, also a one-letter answer', async () => {
    const session = await openPhone('Pixel 7');
    const {page, cdp} = session;
    try {
        await untilReady(page);
        await page.tap('#screen');
        // A keyboard that composes every word: "a" is the answer to the first wait, long
        // before the word is committed.
        await cdp.send('Input.imeSetComposition', {text: 'a', selectionStart: 1, selectionEnd: 1});
        assert.equal((await untilReady(page)).lastWait, 'edit', 'the composed a answered the wait');
        await cdp.send('Input.insertText', {text: 'a'});
        await untilReady(page);
        await assertNameShows(page, '', 'the committed a typed nothing more');
        for (const [composed, shown] of [['H', 'H'], ['Ha', 'Ha'], ['Hab', 'Hab'], ['Ha', 'Ha'], ['Hans', 'Hans']]) {
            await cdp.send('Input.imeSetComposition', {text: composed, selectionStart: composed.length,
                                                       selectionEnd: composed.length});
            await untilReady(page);
            await assertNameShows(page, shown, `composing ${composed}`);
        }
        await cdp.send('Input.insertText', {text: 'Hans'});
        await untilReady(page);
        await assertNameShows(page, 'Hans', 'the committed word');
        assert.deepEqual(session.errors, []);
    } finally {
        await session.close();
    }
});

test('Space on the screenshot button saves a screenshot and types nothing', async () => {
    const context = await fixture.browser.newContext({viewport: {width: 1280, height: 1024}});
    const page = await context.newPage();
    try {
        await page.goto(`${fixture.server.url}?time=${time}`);
        await untilReady(page);
        await page.keyboard.press('a');
        const atTheName = await untilReady(page);
        await page.keyboard.press('F10');
        await page.keyboard.press('Tab');
        assert.equal(await activeId(page), 'screenshot');
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(' ')]);
        assert.equal(download.suggestedFilename(), 'bigdeal-0001.png');
        const state = await untilReady(page);
        assert.equal(state.frames, atTheName.frames, 'the show got no blank');
    } finally {
        await context.close();
    }
});
