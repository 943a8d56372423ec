// The page under test, in Chromium (Playwright, keys through the DevTools protocol) or in
// Firefox (puppeteer-core over WebDriver BiDi): opening it, waiting until it is ready for the
// next key, reading its picture and comparing it with a native screen dump. Everything here but
// `openPage` needs only `page.evaluate` and the session's `press`, which both drivers have.
import assert from 'node:assert/strict';
import {browserFixture, firefoxFixture} from './fixture.mjs';
import {press, pressInFirefox} from './keys.mjs';

/// Pages of one browser share its storage, where the page keeps a show that is not over and
/// offers it on the next visit, a reload too: each page opened here starts every load with no
/// show kept, as a new show, or with `keepsShows` only its first load, so that what it keeps
/// is offered at its reloads. What else the page keeps (the bell's choice) stays.
export function withNothingKept(keepsShows) {
    try {
        if (!keepsShows || !sessionStorage.getItem('bigdeal-tests-visited')) {
            sessionStorage.setItem('bigdeal-tests-visited', 'yes');
            localStorage.removeItem('bigdeal-show');
        }
    } catch {
        // A test that blocks the storage keeps nothing either.
    }
}

/// {page, cdp, errors, press(stroke), close()} for a page of a Playwright context.
export async function openPage(context, url, {initScript, keepsShows = false} = {}) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(withNothingKept, keepsShows);
    if (initScript) {
        await page.addInitScript(initScript);
    }
    const cdp = await context.newCDPSession(page);
    // The page's own scripts may still load: untilReady waits for the show.
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    return {page, cdp, errors, press: (stroke) => press(cdp, stroke), close: () => page.close()};
}

/// {page, errors, press(stroke), close()} for a page of Firefox, of the size that Playwright's
/// options `viewport` and `deviceScaleFactor` give, with `initScript` run before its own;
/// `keepsShows` as for `openPage`.
export async function openFirefoxPage(firefox, url, options = {}) {
    const page = await firefox.browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    if (options.viewport) {
        await page.setViewport({...options.viewport, deviceScaleFactor: options.deviceScaleFactor ?? 1});
    }
    // As source: WebDriver BiDi's preload scripts take no arguments.
    await page.evaluateOnNewDocument(`(${withNothingKept})(${Boolean(options.keepsShows)})`);
    if (options.initScript) {
        await page.evaluateOnNewDocument(options.initScript);
    }
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    return {page, errors, press: (stroke) => pressInFirefox(page, stroke), close: () => page.close()};
}

/// A page of Chromium in a context of its own made from Playwright's options (a phone, a
/// size), gone with the context when the session closes.
export async function openPageIn(chromium, options, url) {
    const context = await chromium.newContext(options);
    const session = await openPage(context, url);
    return {...session, close: () => context.close()};
}

/// The two browsers that the page is played in, each with its fixture and a way to open the
/// page: `open(fixture, url, options)` with Playwright's context options for a size.
export const browsers = [
    {
        name: 'Chromium',
        kind: 'chromium',
        fixture: browserFixture,
        open: (fixture, url, options) => (options ? openPageIn(fixture.browser, options, url)
                                                  : openPage(fixture.browser.context, url)),
    },
    {
        name: 'Firefox ESR',
        kind: 'firefox',
        fixture: firefoxFixture,
        open: (fixture, url, options) => openFirefoxPage(fixture.browser, url, options),
    },
];

/// The page's own report of what it does (window.bigdeal).
export function pageState(page) {
    return page.evaluate(() => ({...window.bigdeal}));
}

/// Until the show waits for a key with every key it was given consumed, or has ended.
export async function untilReady(page, timeout = 20000) {
    const ready = await page.evaluate((limit) => new Promise((resolve) => {
        const started = performance.now();
        const check = () => {
            const state = window.bigdeal;
            if (state && (state.idle || state.ended)) {
                resolve(true);
            } else if (performance.now() - started > limit) {
                resolve(false);
            } else {
                setTimeout(check, 2);
            }
        };
        check();
    }), timeout);
    assert.ok(ready, `the page was not ready for a key within ${timeout} ms`);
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
/// `atEveryWait(screen, state)`, when given, checks more at each of them. Resolves to the
/// number of screens compared and the page's last state.
export async function playComparing(session, strokes, screens, label, {atEveryWait} = {}) {
    const {page} = session;
    let compared = 0;
    const compareNext = async (state) => {
        assert.equal(state.waits, compared + 1, `${label}: one new wait after a key`);
        assert.ok(compared < screens.length, `${label}: more waits than the native program`);
        const screen = screens[compared];
        const indices = screenIndices(screen, {withCursor: state.lastWait === 'edit'});
        assertPictureShows(await canvasPicture(page), screen, indices, `${label}, screen ${compared + 1}`);
        await atEveryWait?.(screen, state);
        compared += 1;
    };
    let state = await untilReady(page);
    await compareNext(state);
    for (const stroke of strokes) {
        if (state.ended) {
            break;
        }
        await session.press(stroke);
        state = await untilReady(page);
        if (state.waits > compared) {
            await compareNext(state);
        }
    }
    return {compared, state};
}

/// A text row as a reader gets it: a cell of a picture (one that shows no character, or a
/// block or box character) read as a blank, runs of blanks as one.
export function readable(row) {
    return row.replace(/[\uFFFD\u2500-\u259F]/g, ' ').replace(/\s+/g, ' ').trim();
}

/// The rows of the screen's text as the page holds them, readable.
export function pageRows(page) {
    return page.evaluate(() => [...document.querySelectorAll('#rows > div')].map((row) => row.textContent))
        .then((rows) => rows.map(readable));
}

/// Where the canvas stands on the page and how big it is, in CSS pixels.
export function screenBox(page) {
    return page.evaluate(() => {
        const {x, y, width, height} = document.getElementById('screen').getBoundingClientRect();
        return {x, y, width, height};
    });
}
