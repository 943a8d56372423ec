// The kept show and the links in Firefox ESR, whose storage and compression streams are its
// own: a show left at a wait is offered at the reload and continues at that wait with the
// native screen; its link opened in a fresh page watches the game, and a link altered gets the
// one sentence.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {goldenGames, nativeScreens} from './support/dumps.mjs';
import {firefoxFixture} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {assertPictureShows, canvasPicture, openFirefoxPage, pageState, screenIndices, untilReady} from './support/session.mjs';

const fixture = firefoxFixture();
const refusal = 'Der Link lässt sich nicht abspielen: er enthält keine Wiederholung von Big Deal.';

test('Firefox keeps the show, continues it at its wait, and watches its link', async () => {
    const game = goldenGames().find((candidate) => candidate.name === 'cash-unchosen');
    const screens = nativeScreens(game.keys, game.time);
    const session = await openFirefoxPage(fixture.browser, `${fixture.server.url}?time=${game.time}`, {keepsShows: true});
    const {page} = session;
    let linked = null;
    try {
        let left = await untilReady(page);
        // Into the game, to a wait for a key or a line.
        for (const stroke of strokesOf(game.keys)) {
            await session.press(stroke);
            left = await untilReady(page);
            if (left.waits >= 6 && left.lastWait !== 'edit') {
                break;
            }
        }
        assert.ok(left.idle && left.lastWait !== 'edit', 'the show waits for a key or a line');
        await page.reload({waitUntil: 'domcontentloaded'});
        await page.waitForFunction(() => window.bigdeal && window.bigdeal.offered, {polling: 50});
        await page.click('#continue-show');
        const continued = await untilReady(page);
        assert.equal(continued.waits, left.waits);
        const screen = screens[continued.waits - 1];
        assertPictureShows(await canvasPicture(page), screen, screenIndices(screen), 'continued');

        await page.click('#copy-link');
        await page.waitForFunction(() => location.hash.length > 1, {polling: 50});
        const link = page.url();

        linked = await openFirefoxPage(fixture.browser, link);
        await linked.page.waitForFunction(() => window.bigdeal && window.bigdeal.frames > 0, {polling: 50});
        assert.ok((await pageState(linked.page)).replay, 'the link is watched');
        const fragment = link.split('#')[1];
        const altered = fragment.slice(0, 30) + (fragment[30] === 'A' ? 'B' : 'A') + fragment.slice(31);
        await linked.page.goto(`${fixture.server.url}#${altered}`);
        await linked.page.reload({waitUntil: 'domcontentloaded'});
        await linked.page.waitForFunction(() => document.getElementById('notice-text').textContent !== '', {polling: 50});
        assert.equal(await linked.page.evaluate(() => document.getElementById('notice-text').textContent), refusal);
        assert.equal((await pageState(linked.page)).frames, 0, 'no show started');
        assert.deepEqual([...session.errors, ...linked.errors], []);
    } finally {
        await session.close();
        await linked?.close();
    }
});
