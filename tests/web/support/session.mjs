// The page under test: opening it, waiting until it is ready for the next key, reading its
// canvas and comparing it with a native screen dump.
import assert from 'node:assert/strict';
import {press} from './keys.mjs';

export async function openPage(context, url, {initScript} = {}) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    if (initScript) {
        await page.addInitScript(initScript);
    }
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    return {page, cdp, errors};
}

/// The page's own report of what it does (window.bigdeal).
export function pageState(page) {
    return page.evaluate(() => ({...window.bigdeal}));
}

/// Until the show waits for a key with every key it was given consumed, or has ended.
export async function untilReady(page) {
    await page.waitForFunction(() => window.bigdeal && (window.bigdeal.idle || window.bigdeal.ended),
                               null, {timeout: 20000});
    return pageState(page);
}

/// The show's picture at its own size, as the page keeps it before enlarging it to the screen.
export async function canvasPicture(page) {
    const {width, height, data} = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let at = 0; at < pixels.length; at += 0x8000) {
            binary += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
        }
        return {width: canvas.width, height: canvas.height, data: btoa(binary)};
    });
    return {width, height, rgba: Buffer.from(data, 'base64')};
}

/// The colour that the line editor's cursor inverts a cell with: the mode's text colour.
const textColour = {1: 3, 2: 1, 8: 15, 9: 15};

/// The cell the line editor's cursor marks when the console's cursor stands at row, column:
/// behind a full row it marks column 1 of the next, or the last cell of the bottom row.
function cursorCell(row, column, columns) {
    if (column <= columns) {
        return {row, column};
    }
    return row < 24 ? {row: row + 1, column: 1} : {row, column: columns};
}

/// The colour numbers of a dumped screen, with the line editor's cursor drawn in overtype
/// mode at the dump's cursor when `withCursor` is set.
export function screenIndices(screen, {withCursor = false} = {}) {
    const {width, height, indices} = screen.picture;
    const shown = Uint8Array.from(indices);
    if (withCursor) {
        const cellHeight = height / 25;
        const cell = cursorCell(screen.cursorRow, screen.cursorColumn, width / 8);
        for (let y = (cell.row - 1) * cellHeight; y < cell.row * cellHeight; ++y) {
            for (let x = (cell.column - 1) * 8; x < cell.column * 8; ++x) {
                shown[y * width + x] ^= textColour[screen.mode];
            }
        }
    }
    return shown;
}

/// Asserts that the canvas shows these colour numbers through the screen's palette, pixel for
/// pixel.
export function assertPictureShows(actual, screen, indices, label) {
    const {width, height, palette} = screen.picture;
    assert.equal(`${actual.width}x${actual.height}`, `${width}x${height}`, `${label}: picture size`);
    let differing = 0;
    let first = null;
    for (let i = 0; i < width * height; ++i) {
        const [red, green, blue] = palette[indices[i]];
        const at = 4 * i;
        if (actual.rgba[at] !== red || actual.rgba[at + 1] !== green ||
            actual.rgba[at + 2] !== blue || actual.rgba[at + 3] !== 255) {
            differing += 1;
            first ??= {x: i % width, y: Math.floor(i / width), want: [red, green, blue],
                       got: [...actual.rgba.subarray(at, at + 4)]};
        }
    }
    assert.equal(differing, 0, `${label}: ${differing} pixels differ, the first ${JSON.stringify(first)}\n` +
                 screen.rows.join('\n'));
}

/// Plays the strokes one at a time; after every stroke that brought the page to a new wait,
/// its canvas must show the next native screen (with the editor's cursor at a line input).
/// Resolves to the number of screens compared.
export async function playComparing(session, strokes, screens, label) {
    const {page, cdp} = session;
    let compared = 0;
    const compareNext = async (state) => {
        assert.equal(state.waits, compared + 1, `${label}: one new wait after a key`);
        assert.ok(compared < screens.length, `${label}: more waits than the native program`);
        const screen = screens[compared];
        const indices = screenIndices(screen, {withCursor: state.lastWait === 'edit'});
        assertPictureShows(await canvasPicture(page), screen, indices, `${label}, screen ${compared + 1}`);
        compared += 1;
    };
    let state = await untilReady(page);
    await compareNext(state);
    for (const stroke of strokes) {
        if (state.ended) {
            break;
        }
        await press(cdp, stroke);
        state = await untilReady(page);
        if (state.waits > compared) {
            await compareNext(state);
        }
    }
    return {compared, state};
}
