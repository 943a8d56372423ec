// Whole golden games played in the page by real key events, in Chromium and in Firefox: at
// every wait the canvas shows, pixel for pixel, the screen that the native program dumps for
// the same keys and clock, the page holds its text rows for screen readers (in Chromium's
// accessibility tree too) and tells them what each wait asks, and the picture keeps its size
// to the end.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {strokesOf} from './support/keys.mjs';
import {assertPictureShows, browsers, canvasPicture, pageRows, playComparing, readable, screenBox,
        screenIndices} from './support/session.mjs';

// A break at a person's console first asks for a key, which the native program, reading a
// script, does not; the keyboard tests play that game.
const games = goldenGames().filter((game) => game.name !== 'break-in-line-input');

/// The names of everything in Chromium's accessibility tree, readable.
async function accessibleNames(cdp) {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return new Set(nodes.map((node) => readable(String(node.name?.value ?? ''))));
}

/// Every row of the native screen that has text is in the page, and in Chromium's
/// accessibility tree.
function rowsChecker(session, label) {
    return async (screen) => {
        const wanted = screen.rows.map(readable).filter((row) => row !== '');
        const shown = await pageRows(session.page);
        assert.deepEqual(shown.filter((row) => row !== ''), wanted, `${label}: the page's text rows`);
        if (session.cdp) {
            const names = await accessibleNames(session.cdp);
            const missing = wanted.filter((row) => !names.has(row));
            assert.deepEqual(missing, [], `${label}: rows missing from the accessibility tree`);
        }
    };
}

/// The description of the button for another show: in Chromium's accessibility tree, in
/// Firefox the text that its aria-describedby names.
async function againDescription(session) {
    if (session.cdp) {
        const {nodes} = await session.cdp.send('Accessibility.getFullAXTree');
        const button = nodes.find((node) => node.role?.value === 'button' && node.name?.value === 'Noch eine Show');
        return button?.description?.value ?? '';
    }
    return session.page.evaluate(() => {
        const ids = document.getElementById('again').getAttribute('aria-describedby') ?? '';
        return ids.split(' ').map((id) => document.getElementById(id)?.textContent ?? '').join(' ').trim();
    });
}

/// A picture's characters, which screen readers must never get.
const pictureCharacters = /[\uFFFD\u2500-\u259F]/;

/// What the page tells screen readers at each wait: the question last (for a line, the text
/// before the cursor), with a box or door question the audience's call, and never a picture's
/// characters, neither there nor in the text rows; at the end, that the show is over.
function speechChecker(session, label) {
    return async (screen, state) => {
        const lines = state.said.split('\n');
        assert.doesNotMatch(state.said, pictureCharacters, `${label}: said`);
        const rows = await session.page.evaluate(() => document.getElementById('rows').textContent);
        assert.doesNotMatch(rows, pictureCharacters, `${label}: the page's text rows`);
        if (screen.wait === 'end') {
            assert.equal(lines.at(-1), 'Die Show ist zu Ende.', `${label}: said at the end`);
            // Said again with the button that the focus moves to, should the move cut it off.
            assert.equal(await againDescription(session), 'Die Show ist zu Ende.', `${label}: the button's description`);
            return;
        }
        const question = lines.at(-1);
        if (screen.wait === 'line') {
            const asked = readable(screen.rows[screen.cursorRow - 1].slice(0, screen.cursorColumn - 1));
            assert.ok(question.endsWith(asked), `${label}: said ${JSON.stringify(state.said)}, asked ${asked}`);
        } else {
            const key = screen.wait.slice('key:'.length);
            assert.ok(question.includes(`<${key}>`), `${label}: said ${JSON.stringify(state.said)}`);
        }
        assert.equal(lines.filter((line) => line === question).length, 1, `${label}: the question once`);
        if (/^Welche(s Tor| Kiste)/.test(question)) {
            const audience = screen.rows.map(readable).find((row) => row.startsWith('Publikum'));
            assert.ok(lines.includes(audience), `${label}: said ${JSON.stringify(state.said)} without ${audience}`);
        }
    };
}

for (const browser of browsers) {
    describe(browser.name, () => {
        const fixture = browser.fixture();
        for (const game of games) {
            test(`${game.name}: every wait shows the native screen`, async () => {
                const screens = nativeScreens(game.keys, game.time);
                const session = await browser.open(fixture, `${fixture.server.url}?time=${game.time}`);
                try {
                    const label = `${browser.name}, ${game.name}`;
                    const startBox = await screenBox(session.page);
                    const checkRows = rowsChecker(session, label);
                    const checkSpeech = speechChecker(session, label);
                    const atEveryWait = async (screen, state) => {
                        await checkRows(screen);
                        await checkSpeech(screen, state);
                    };
                    const {compared, state} = await playComparing(session, strokesOf(game.keys), screens, label,
                                                                  {atEveryWait});
                    if (state.ended) {
                        assert.equal(compared, screens.length, 'the page waited as often as the native program');
                    } else {
                        // The native program's input ended: its last screen is the end, with the
                        // line as typed; the page still waits in that line.
                        assert.equal(compared, screens.length - 1);
                        const last = screens.at(-1);
                        assert.equal(last.wait, 'end');
                        assertPictureShows(await canvasPicture(session.page), last,
                                           screenIndices(last, {withCursor: state.lastWait === 'edit'}),
                                           `${label}, where the input ends`);
                    }
                    assert.deepEqual(await screenBox(session.page), startBox,
                                     'the picture has the same place and size from the start to the end');
                    assert.deepEqual(session.errors, []);
                } finally {
                    await session.close();
                }
            });
        }
    });
}
