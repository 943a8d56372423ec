// The show kept in the browser's storage: a golden game left at any of its waits and continued
// shows the native screen of that wait with the keyboard the player's, and played on gives the
// native screens to its end and the record of the whole game; the next visit offers the kept
// show, a new show forgets it, a finished one is not offered; storage that is blocked, full or
// holds junk costs one line and never the show.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {browserFixture} from './support/fixture.mjs';
import {characterStroke, strokesOf} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openPage, pageState, screenIndices, untilReady} from './support/session.mjs';

const fixture = browserFixture();
const storageKey = 'bigdeal-show';
// A break at a person's console first asks for a key, which the native program, reading a
// script, does not; the keyboard tests play that game.
const games = goldenGames().filter((game) => game.name !== 'break-in-line-input');

function keptShow(page) {
    return page.evaluate((key) => localStorage.getItem(key), storageKey);
}

function pageRecord(page) {
    return page.evaluate(() => String.fromCharCode(...HEAPU8.subarray(_bigdeal_record(),
                                                                      _bigdeal_record() + _bigdeal_record_size())));
}

async function assertShowsScreen(page, state, screen, label) {
    const indices = screenIndices(screen, {withCursor: state.lastWait === 'edit'});
    assertPictureShows(await canvasPicture(page), screen, indices, label);
}

/// Plays the strokes, comparing each new wait with the native screens; at each wait, what the
/// page keeps and how many strokes it took to get there.
async function playKeeping(session, strokes, screens, label) {
    const {page} = session;
    const waits = [];
    let state = await untilReady(page);
    const atWait = async () => {
        await assertShowsScreen(page, state, screens[waits.length], `${label}, screen ${waits.length + 1}`);
        waits.push({strokes: taken, kept: await keptShow(page)});
    };
    let taken = 0;
    await atWait();
    for (const stroke of strokes) {
        if (state.ended) {
            break;
        }
        await session.press(stroke);
        taken += 1;
        state = await untilReady(page);
        if (state.waits > waits.length && !state.ended) {
            await atWait();
        }
    }
    return {waits, state};
}

/// Continues the kept show in place of whatever the page plays; the page's state once the
/// player has the keyboard.
async function continueKept(page, kept) {
    await page.evaluate((record) => new Promise((resolve) => {
        const bytes = Uint8Array.from(record, (character) => character.charCodeAt(0));
        bigdealPage.stopThen(() => {
            bigdealPage.play(bytes, {continuing: true});
            resolve();
        });
    }), kept);
    return untilReady(page);
}

for (const game of games) {
    test(`${game.name}: the show kept at any wait continues there and plays on to the native end`, async () => {
        const screens = nativeScreens(game.keys, game.time);
        const strokes = strokesOf(game.keys);
        const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
        const {page} = session;
        try {
            const {waits} = await playKeeping(session, strokes, screens, game.name);
            const whole = await pageRecord(page);
            assert.ok(waits.length > 1, 'the show waited');
            for (const [index, wait] of waits.entries()) {
                const label = `${game.name}, continued at wait ${index + 1}`;
                assert.ok(wait.kept?.startsWith('bigdeal replay 1\n'), `${label}: the show is kept`);
                const state = await continueKept(page, wait.kept);
                assert.ok(state.idle && !state.continuing && !state.replay, `${label}: the player has the keyboard`);
                assert.equal(state.waits, index + 1, label);
                await assertShowsScreen(page, state, screens[index], label);
            }
            // Left in the middle, the show played on gives the rest of the screens and the record
            // of the whole game.
            const middle = Math.floor(waits.length / 2);
            let state = await continueKept(page, waits[middle].kept);
            for (const stroke of strokes.slice(waits[middle].strokes)) {
                if (state.ended) {
                    break;
                }
                await session.press(stroke);
                state = await untilReady(page);
                if (!state.ended && state.idle && state.lastWait !== 'edit' && state.waits <= screens.length) {
                    await assertShowsScreen(page, state, screens[state.waits - 1], `${game.name}, played on`);
                }
            }
            assert.equal(await pageRecord(page), whole, 'the record of the whole game');
            assert.deepEqual(session.errors, []);
        } finally {
            await session.close();
        }
    });
}

test('the next visit offers the kept show; a new show forgets it, and a finished show is not offered', async () => {
    const game = games.find((candidate) => candidate.name === 'cash-unchosen');
    const context = await fixture.browser.newContext();
    const session = await openPage(context, `${fixture.server.url}?time=${game.time}`, {keepsShows: true});
    const {page} = session;
    const offered = () => page.locator('#continue-show').isVisible();
    try {
        await untilReady(page);
        const strokes = strokesOf(game.keys);
        for (const stroke of strokes.slice(0, 4)) {
            await session.press(stroke);
            await untilReady(page);
        }
        const left = await pageState(page);
        await page.reload({waitUntil: 'domcontentloaded'});
        await page.waitForFunction(() => window.bigdeal && window.bigdeal.offered);
        assert.ok(await offered());
        assert.equal(await page.locator('#notice-text').textContent(), 'Eine Show ist noch nicht zu Ende gespielt.');
        assert.equal((await pageState(page)).frames, 0, 'nothing plays while the page asks');
        await page.locator('#continue-show').click();
        const continued = await untilReady(page);
        assert.equal(continued.waits, left.waits);
        assert.ok(continued.caughtUpMs !== null);

        await page.reload({waitUntil: 'domcontentloaded'});
        await page.waitForFunction(() => window.bigdeal && window.bigdeal.offered);
        await page.locator('#new-show').click();
        assert.equal((await untilReady(page)).waits, 1, 'a new show');
        assert.ok(!(await offered()));
        for (const stroke of strokes) {
            if ((await pageState(page)).ended) {
                break;
            }
            await session.press(stroke);
            await untilReady(page);
        }
        assert.ok((await pageState(page)).ended, 'the show ran to its end');
        assert.equal(await keptShow(page), null, 'a finished show is forgotten');
        await page.reload({waitUntil: 'domcontentloaded'});
        const fresh = await untilReady(page);
        assert.ok(!fresh.offered && fresh.waits === 1, 'a finished show is not offered');
        assert.deepEqual(session.errors, []);
    } finally {
        await context.close();
    }
});

test('a kept show that ends while its keys are played again is over and forgotten', async () => {
    const game = games.find((candidate) => candidate.name === 'cash-unchosen');
    const context = await fixture.browser.newContext();
    const session = await openPage(context, `${fixture.server.url}?time=${game.time}`, {keepsShows: true});
    const {page} = session;
    try {
        await untilReady(page);
        for (const stroke of strokesOf(game.keys)) {
            if ((await pageState(page)).ended) {
                break;
            }
            await session.press(stroke);
            await untilReady(page);
        }
        // As if the tab had closed in the moment between the show's end and its forgetting.
        await page.evaluate((key) => localStorage.setItem(key, String.fromCharCode(
            ...HEAPU8.subarray(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size()))), storageKey);
        await page.reload({waitUntil: 'domcontentloaded'});
        await page.waitForFunction(() => window.bigdeal && window.bigdeal.offered);
        await page.locator('#continue-show').click();
        const state = await untilReady(page);
        assert.ok(state.ended, 'the show ended');
        assert.equal(await page.locator('#notice-text').textContent(), 'Die Show ist zu Ende.');
        assert.equal(await keptShow(page), null);
        assert.deepEqual(session.errors, []);
    } finally {
        await context.close();
    }
});

test('storage that is blocked, full or holds junk costs one line, never the show', async () => {
    const blocked = 'Dieser Browser lässt die Seite nichts aufbewahren; die Show lässt sich später nicht fortsetzen.';
    const cases = [
        {what: 'blocked', sentence: blocked,
         initScript: () => Object.defineProperty(window, 'localStorage', {
             get() {
                 throw new DOMException('The operation is insecure.', 'SecurityError');
             },
         })},
        {what: 'full', sentence: 'Der Speicher des Browsers ist voll; die Show lässt sich später nicht fortsetzen.',
         initScript: () => {
             Storage.prototype.setItem = function () {
                 throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
             };
         }},
        {what: 'junk', junk: 'no record\n', sentence: 'Die aufbewahrte Show ließ sich nicht lesen; eine neue Show beginnt.'},
        {what: 'not bytes', junk: 'bigdeal replay 1\n\u4e00', sentence: 'Die aufbewahrte Show ließ sich nicht lesen; eine neue Show beginnt.'},
    ];
    for (const c of cases) {
        const context = await fixture.browser.newContext();
        try {
            const session = await openPage(context, fixture.server.url, {initScript: c.initScript, keepsShows: true});
            if (c.junk) {
                await untilReady(session.page);
                await session.page.evaluate(([key, junk]) => localStorage.setItem(key, junk), [storageKey, c.junk]);
                await session.page.reload({waitUntil: 'domcontentloaded'});
            }
            const state = await untilReady(session.page);
            assert.ok(state.idle && state.waits === 1 && !state.offered, `${c.what}: the show started`);
            await session.press(characterStroke('a'));
            await untilReady(session.page);
            await session.page.waitForFunction(() => document.getElementById('notice-text').textContent !== '');
            assert.equal(await session.page.locator('#notice-text').textContent(), c.sentence, c.what);
            if (c.junk) {
                assert.equal(await keptShow(session.page), await pageRecord(session.page),
                             `${c.what}: the show is kept in place of the junk`);
            }
            assert.deepEqual(session.errors, [], c.what);
        } finally {
            await context.close();
        }
    }
});
