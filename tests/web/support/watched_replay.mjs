// A replay watched in the page: played on to its end, and its last screen compared with the
// native one beside the note that marks the end.
import assert from 'node:assert/strict';
import {pageState, screenIndices} from './session.mjs';

/// The cells of the note at the right end of the bottom row: the text and a blank each side.
const endNoteCells = 'ENDE DER WIEDERHOLUNG: TASTE DRÜCKEN'.length + 2;

/// Lets the replay that the page plays run on (on the page's fake clock) until its last screen
/// waits for a key, or it ends; the page's state then.
export async function watchToTheEnd(page) {
    for (let step = 0; step < 1000; ++step) {
        const state = await pageState(page);
        if (state.ended || state.idle && state.lastWait === 'end') {
            return state;
        }
        await page.clock.runFor(100);
    }
    throw new Error('the replay did not reach its end');
}

/// Asserts that the canvas shows the native screen pixel for pixel, but for the note's cells at
/// the right end of the bottom row, which must show something else.
export function assertShowsWithTheEndNote(actual, screen) {
    const {width, height, palette} = screen.picture;
    assert.equal(`${actual.width}x${actual.height}`, `${width}x${height}`);
    const expected = screenIndices(screen);
    const noteTop = height - height / 25;
    const noteLeft = width - 8 * endNoteCells;
    let differing = 0;
    let noteDiffers = false;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const at = y * width + x;
            const same = palette[expected[at]].every((value, channel) => actual.rgba[4 * at + channel] === value);
            if (y >= noteTop && x >= noteLeft) {
                noteDiffers ||= !same;
            } else if (!same) {
                differing += 1;
            }
        }
    }
    assert.equal(differing, 0, `${differing} pixels differ from the native last screen\n${screen.rows.join('\n')}`);
    assert.ok(noteDiffers, 'the end of the replay is marked');
}
