// Whole golden games played in the page by real key events: at every wait the canvas shows,
// pixel for pixel, the screen that the native program dumps for the same keys and clock.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {browserFixture} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openPage, playComparing, screenIndices} from './support/session.mjs';

const fixture = browserFixture();

// A break at a person's console first asks for a key, which the native program, reading a
// script, does not; the keyboard tests play that game.
const games = goldenGames().filter((game) => game.name !== 'break-in-line-input');

for (const game of games) {
    test(`${game.name}: every wait shows the native screen`, async () => {
        const screens = nativeScreens(game.keys, game.time);
        const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
        try {
            const {compared, state} = await playComparing(session, strokesOf(game.keys), screens, game.name);
            if (state.ended) {
                assert.equal(compared, screens.length, 'the page waited as often as the native program');
            } else {
                // The native program's input ended: its last screen is the end, with the line
                // as typed; the page still waits in that line.
                assert.equal(compared, screens.length - 1);
                const last = screens.at(-1);
                assert.equal(last.wait, 'end');
                assertPictureShows(await canvasPicture(session.page), last,
                                   screenIndices(last, {withCursor: state.lastWait === 'edit'}),
                                   `${game.name}, where the input ends`);
            }
            assert.deepEqual(session.errors, []);
        } finally {
            await session.page.close();
        }
    });
}
