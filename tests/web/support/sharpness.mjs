// The picture as the screen shows it: a screenshot of the page at a device pixel ratio, and
// the check that it shows the show's picture sharply, each pixel of the picture a flat block
// of its colour and only the device pixels across an edge between two blocks blended.
import assert from 'node:assert/strict';
import {readColourPng} from './png.mjs';

// The device pixels of a screenshot's side, enough for every kind of edge the picture has.
const shotSide = 900;
// The page's colour around the picture.
const background = 0x1c1c1c;

/// Lets the page draw at `ratio` device pixels per CSS pixel, in a Chromium session (through
/// DevTools) or a Firefox one (through the page's viewport); the page keeps its CSS size.
export async function showAtRatio(session, viewport, ratio) {
    const nextFrame = () => session.page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 20)));
    }));
    if (session.cdp) {
        // A ratio emulated by DevTools is not announced to the page as another screen or zoom
        // would be: the page is made a pixel wider and then given its width back, upon which
        // the browser looks at its media queries again and finds the new resolution.
        for (const width of [viewport.width + 1, viewport.width]) {
            await session.cdp.send('Emulation.setDeviceMetricsOverride',
                                   {width, height: viewport.height, deviceScaleFactor: ratio, mobile: false});
            await nextFrame();
        }
    } else {
        await session.page.setViewport({...viewport, deviceScaleFactor: ratio});
    }
    // The new size is observed, drawn in the next frame and then painted.
    await nextFrame();
}

/// A screenshot of the top left of the screen's canvas as the browser shows it at `ratio`, with
/// some of the page beside it: {shot: {width, height, rgb}, origin: {x, y} of the shot's corner
/// and box: {x, y, width, height} of the canvas, both in device pixels}. The browser puts the
/// canvas on whole device pixels, near where the page's layout has its box: the shot shows
/// where.
export async function screenOnScreen(session, ratio) {
    const {page} = session;
    const css = await page.evaluate(() => {
        const {x, y, width, height} = document.getElementById('screen').getBoundingClientRect();
        return {x, y, width, height};
    });
    // A whole CSS pixel is whole device pixels at the ratios shown (1, 2, 3).
    const x = Math.max(0, Math.floor(css.x - 1));
    const y = Math.max(0, Math.floor(css.y - 1));
    const clip = {x, y, width: Math.floor(Math.min(css.x + css.width - x, shotSide / ratio)),
                  height: Math.floor(Math.min(css.y + css.height - y, shotSide / ratio))};
    // DevTools' own screenshot, at the ratio set through it, where Playwright's would be at
    // the ratio that the page was opened at.
    const png = session.cdp
        ? Buffer.from((await session.cdp.send('Page.captureScreenshot', {format: 'png', clip: {...clip, scale: 1}})).data, 'base64')
        : Buffer.from(await page.screenshot({clip, type: 'png'}));
    const shot = readColourPng(png);
    assert.equal(`${shot.width}x${shot.height}`, `${Math.round(clip.width * ratio)}x${Math.round(clip.height * ratio)}`,
                 'the screenshot has one pixel for each device pixel');
    const origin = {x: x * ratio, y: y * ratio};
    // The first device pixel that is not the page's background, across the shot's middle.
    const shownAt = (column, row) => shot.rgb.readUIntBE(3 * (row * shot.width + column), 3);
    let left = 0;
    while (left < shot.width && shownAt(left, shot.height >> 1) === background) {
        ++left;
    }
    let top = 0;
    while (top < shot.height && shownAt(shot.width >> 1, top) === background) {
        ++top;
    }
    return {shot, origin, box: {x: origin.x + left, y: origin.y + top, width: Math.round(css.width * ratio),
                                height: Math.round(css.height * ratio)}};
}

/// Asserts that the screenshot shows `picture` ({width, height, rgba}, the show's own pixels)
/// in the canvas's box sharply, whatever fraction of a device pixel the browser moves the
/// canvas's edges by: every device pixel shows a colour of the picture's pixels around it
/// (within a device pixel) or a blend between them, and along every row and column, across the
/// picture's vertical and horizontal edges, each run of blended device pixels is no longer than
/// the number of the picture's edges it lies on, that is one device pixel for each edge (on the
/// lines that lie within one row or column of the picture, half a device pixel either way). A
/// picture enlarged smoothly blends two or more device pixels at every edge that it enlarges by
/// two or more.
export function assertSharpOnScreen({shot, origin, box}, picture, label) {
    const scale = {x: picture.width / box.width, y: picture.height / box.height};
    assert.ok(scale.x <= 1 && scale.y <= 1, `${label}: a block of the picture is at least a device pixel`);
    const start = {x: box.x - origin.x, y: box.y - origin.y};
    const size = {x: picture.width, y: picture.height};
    const shotSize = {x: shot.width, y: shot.height};
    /// The picture's pixels along an axis from the shot's device pixel `from` to `to` (not
    /// included), a device pixel more either way; null outside the canvas.
    const span = (axis, from, to, more = 1) => {
        const first = Math.floor((from - more - start[axis]) * scale[axis]);
        const last = Math.ceil((to + more - start[axis]) * scale[axis]) - 1;
        return first >= 0 && last < size[axis] && from >= 1 && to < shotSize[axis] ? [first, last] : null;
    };
    const pictureAt = (x, y) => picture.rgba.readUInt32BE(4 * (y * picture.width + x)) >>> 8;
    const shownAt = (x, y) => shot.rgb.readUIntBE(3 * (y * shot.width + x), 3);
    const picked = new Set();
    for (let i = 0; i < picture.width * picture.height; ++i) {
        picked.add(picture.rgba.readUInt32BE(4 * i) >>> 8);
    }
    const channels = (colour) => [colour >>> 16, (colour >>> 8) & 0xff, colour & 0xff];
    const problems = [];
    // Along rows (axis x, across vertical edges), then along columns.
    for (const [axis, across] of [['x', 'y'], ['y', 'x']]) {
        for (let line = 0; line < shotSize[across]; ++line) {
            const lines = span(across, line, line + 1, 0.5);
            if (!lines) {
                continue;
            }
            let run = 0;
            for (let at = 0; at <= shotSize[axis]; ++at) {
                const shown = at < shotSize[axis] ? (axis === 'x' ? shownAt(at, line) : shownAt(line, at)) : null;
                const blended = shown !== null && !picked.has(shown);
                if (blended) {
                    run += 1;
                }
                const near = span(axis, at, at + 1);
                if (shown !== null && near) {
                    const colours = [];
                    for (let p = near[0]; p <= near[1]; ++p) {
                        for (let q = lines[0]; q <= lines[1]; ++q) {
                            colours.push(axis === 'x' ? pictureAt(p, q) : pictureAt(q, p));
                        }
                    }
                    const fits = channels(shown).every((value, channel) => {
                        const values = colours.map((colour) => channels(colour)[channel]);
                        return value >= Math.min(...values) && value <= Math.max(...values);
                    });
                    if (!fits || !blended && !colours.includes(shown)) {
                        problems.push(`${axis === 'x' ? [at, line] : [line, at]}: #${shown.toString(16)} among ` +
                                      `${[...new Set(colours)].map((colour) => `#${colour.toString(16)}`)}`);
                    }
                }
                if (!blended && run > 0) {
                    const edges = span(axis, at - run, at);
                    let count = 0;
                    for (let p = edges ? edges[0] : 0; edges && p < edges[1]; ++p) {
                        const differs = [];
                        for (let q = lines[0]; q <= lines[1]; ++q) {
                            differs.push(axis === 'x' ? pictureAt(p, q) !== pictureAt(p + 1, q)
                                                      : pictureAt(q, p) !== pictureAt(q, p + 1));
                        }
                        count += differs.some(Boolean) ? 1 : 0;
                    }
                    if (edges && run > Math.max(count, 1) && lines[0] === lines[1]) {
                        problems.push(`${run} device pixels blended along ${axis} before ` +
                                      `${axis === 'x' ? [at, line] : [line, at]} across ${count} edges`);
                    }
                    run = 0;
                }
            }
        }
    }
    assert.equal(problems.length, 0, `${label}: ${problems.length} faults, the first ${problems.slice(0, 3).join('; ')}`);
}
