// The keyboard of the page: a German layout's letters, AltGr and a dead key typed through the
// page's key and composition events; characters the show cannot take dropped without a
// sound; the break of a line input; the text input that a phone's on-screen keyboard types
// into.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {browserFixture} from './support/fixture.mjs';
import {characterStroke, ctrlBreak, press, strokesOf} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openPage, pageState, playComparing, screenIndices,
        untilReady} from './support/session.mjs';

const fixture = browserFixture();
const time = '20:15:00.00';

/// The code page 437 bytes of a text of Latin-1 letters.
function cp437(text) {
    const high = {'ä': 0x84, 'ö': 0x94, 'ü': 0x81, 'ß': 0xe1, 'Ä': 0x8e, 'Ö': 0x99, 'Ü': 0x9a, 'é': 0x82};
    return Buffer.from([...text].map((character) => high[character] ?? character.charCodeAt(0)));
}

/// The native screens of a game that starts and types `text` as the first name, its input
/// ending there: the last one shows the line as typed.
function nameTyped(text) {
    return nativeScreens(Buffer.concat([Buffer.from('a'), cp437(text)]), time);
}

async function startedAtTheName(url) {
    const session = await openPage(fixture.browser.context, `${url}?time=${time}`);
    await untilReady(session.page);
    await press(session.cdp, characterStroke('a'));
    assert.equal((await untilReady(session.page)).lastWait, 'edit', 'the name is asked for');
    return session;
}

async function assertLineShows(session, screens, label) {
    const last = screens.at(-1);
    assertPictureShows(await canvasPicture(session.page), last, screenIndices(last, {withCursor: true}), label);
}

test('German letters, AltGr and a dead key type code page 437; € is dropped without a sound', async () => {
    const session = await startedAtTheName(fixture.server.url);
    const {page, cdp} = session;
    try {
        for (const letter of 'äöüßÄ') {
            await press(cdp, characterStroke(letter));
        }
        // AltGr+Q and AltGr+E on a German layout: the browser reports the characters, and
        // neither Ctrl nor Alt.
        await press(cdp, {key: '@', code: 'KeyQ', keyCode: 81, text: '@', modifiers: 0});
        await press(cdp, {key: '€', code: 'KeyE', keyCode: 69, text: '€', modifiers: 0});
        // The dead key ´ and then e: the composition gives é.
        await press(cdp, {key: 'Dead', code: 'Equal', keyCode: 221, modifiers: 0});
        await cdp.send('Input.imeSetComposition', {text: '´', selectionStart: 1, selectionEnd: 1});
        await cdp.send('Input.insertText', {text: 'é'});
        // A composition given up gives nothing.
        await press(cdp, {key: 'Dead', code: 'Backquote', keyCode: 220, modifiers: 0});
        await cdp.send('Input.imeSetComposition', {text: '^', selectionStart: 1, selectionEnd: 1});
        await cdp.send('Input.imeSetComposition', {text: '', selectionStart: 0, selectionEnd: 0});
        const state = await untilReady(page);
        assert.equal(state.bells, 0, 'no character was refused with a beep');
        await assertLineShows(session, nameTyped('äöüßÄ@é'), 'the typed name');
        assert.deepEqual(session.errors, []);
    } finally {
        await page.close();
    }
});

test('the page\'s text input types what an on-screen keyboard sends, Backspace included', async () => {
    const session = await startedAtTheName(fixture.server.url);
    const {page, cdp} = session;
    try {
        await page.locator('#screen').click();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'keys',
                     'a tap on the picture gives the keyboard to the text input');
        await cdp.send('Input.insertText', {text: 'Jox'});
        // The delete that an on-screen keyboard's Backspace makes in the text input.
        await page.evaluate(() => document.execCommand('delete'));
        await cdp.send('Input.insertText', {text: 'ö'});
        await untilReady(page);
        await assertLineShows(session, nameTyped('Joö'), 'the name from the text input');
    } finally {
        await page.close();
    }
});

const breakGame = goldenGames().find((game) => game.name === 'break-in-line-input');
// The game breaks its second round's line input with its last Ctrl+C.
const breakAt = breakGame.keys.lastIndexOf(3);

/// The pixels of "Beliebige Taste zum Fortsetzen drücken" as the native program draws them
/// in mode 9, taken from a name typed with that text: {screen, row, column} of its first cell.
function messageCells() {
    const screens = nameTyped('Beliebige Taste zum Fortsetzen drücken');
    const screen = screens.at(-1);
    const row = screen.rows.findIndex((text) => text.startsWith('Ihr Name? Beliebige')) + 1;
    assert.ok(row > 0 && screen.mode === 9, 'the message typed as a name in mode 9');
    return {screen, row, column: 11};
}

/// The native end screen of a break, with the message asking for a key on the row below.
function breakScreenAtAConsole(end) {
    const source = messageCells();
    const indices = screenIndices(end);
    const {width} = end.picture;
    const length = [...'Beliebige Taste zum Fortsetzen drücken'].length;
    for (let y = 0; y < 14; ++y) {
        for (let x = 0; x < 8 * length; ++x) {
            const from = ((source.row - 1) * 14 + y) * width + 8 * (source.column - 1) + x;
            indices[(end.cursorRow * 14 + y) * width + x] = source.screen.picture.indices[from];
        }
    }
    return indices;
}

for (const [name, breakKey] of [['Ctrl+C', [3]], ['Ctrl+Break', [0, 0]]]) {
    test(`${name} in a line input: "*Unterbrochen*", a key, then the end`, async () => {
        const keys = Buffer.concat([breakGame.keys.subarray(0, breakAt), Buffer.from(breakKey)]);
        const screens = nativeScreens(keys, breakGame.time);
        const end = screens.at(-1);
        assert.ok(end.rows[end.cursorRow - 1].includes('*Unterbrochen*'));
        const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${breakGame.time}`);
        const {page, cdp} = session;
        try {
            // The keys before the break, Ctrl+C and Ctrl+Break at the first key-wait among them.
            const before = strokesOf(keys.subarray(0, breakAt));
            const played = await playComparing(session, before, screens, breakGame.name);
            assert.equal(played.compared, screens.length - 1);
            await press(cdp, strokesOf(Buffer.from(breakKey))[0]);
            let state = await pageState(page);
            assert.ok(state.pausing && state.lastWait === 'key' && state.waits === screens.length,
                      `the message is shown and the page pauses: ${JSON.stringify(state)}`);
            const atAConsole = breakScreenAtAConsole(end);
            assertPictureShows(await canvasPicture(page), end, atAConsole, 'the break');
            // A key still held from the break does not end the show.
            await press(cdp, characterStroke('x'));
            const typedDuringThePause = (await pageState(page)).pausing;
            state = await untilReady(page);
            if (typedDuringThePause) {
                assert.ok(!state.ended, 'a key typed during the pause is dropped');
            }
            if (!state.ended) {
                await press(cdp, characterStroke('q'));
                state = await untilReady(page);
            }
            assert.ok(state.ended);
            assert.equal(state.lastWait, 'end');
            assertPictureShows(await canvasPicture(page), end, atAConsole, 'the end');
            assert.equal(await page.locator('#notice-text').textContent(), 'Die Show ist zu Ende.');
            assert.ok(await page.locator('#again').isVisible());
            assert.deepEqual(session.errors, []);
        } finally {
            await page.close();
        }
    });
}
