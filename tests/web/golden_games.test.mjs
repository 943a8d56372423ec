// Whole golden games played in the page by real key events, in Chromium and in Firefox: at
// every wait the canvas shows, pixel for pixel, the screen that the native program dumps for
// the same keys and clock, the page holds its text rows for screen readers (in Chromium's
// accessibility tree too), and the picture keeps its size to the end.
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
                    const {compared, state} = await playComparing(session, strokesOf(game.keys), screens, label,
                                                                  {atEveryWait: rowsChecker(session, label)});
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
