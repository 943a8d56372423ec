// A game as a link: a show played in the page, put into a link with "Link kopieren", opened in
// a fresh page reaches the native last screen pixel for pixel; links that are cut, altered, too
// long, of another version or hold no replay each get the one sentence, no show starts, and
// nothing is requested from anywhere but the page's own files; a share sheet gets the link.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';
import {deflateSync} from 'node:zlib';
import {goldenGames, nativeReplayScreens} from './support/dumps.mjs';
import {browserFixture, pageFolder} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {assertShowsWithTheEndNote, watchToTheEnd} from './support/watched_replay.mjs';
import {canvasPicture, openPage, pageState, untilReady} from './support/session.mjs';

const fixture = browserFixture();
const refusal = 'Der Link lässt sich nicht abspielen: er enthält keine Wiederholung von Big Deal.';

/// A fresh page at the address, the browser's clock under the test's hand so that the moments
/// of a watched replay pass at once; every address it requests is kept.
async function openLink(address) {
    const context = await fixture.browser.newContext();
    const page = await context.newPage();
    await page.clock.install();
    const errors = [];
    const requests = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(address);
    return {page, errors, requests, close: () => context.close()};
}

/// Only the page's own files were asked for, and never with the link's game in the address.
function assertNothingSent(requests, server, game) {
    const strangers = requests.filter((url) => !url.startsWith(server) || url.includes(game));
    assert.deepEqual(strangers, []);
}

test('a show put into a link and opened in a fresh page reaches the native last screen', async () => {
    const game = goldenGames().find((candidate) => candidate.name === 'cash-unchosen');
    const session = await openPage(fixture.browser.context, `${fixture.server.url}?time=${game.time}`);
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-link-'));
    let opened = null;
    try {
        for (const stroke of strokesOf(game.keys)) {
            if ((await untilReady(session.page)).ended) {
                break;
            }
            await session.press(stroke);
        }
        await session.page.locator('#copy-link').click();
        await session.page.waitForFunction(() => location.hash.length > 1);
        const link = session.page.url();
        assert.match(link, /^http:\/\/[^?#]+\/#1\.[A-Za-z0-9_-]+$/);
        const record = await session.page.evaluate(
            () => String.fromCharCode(...HEAPU8.subarray(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size())));
        writeFileSync(join(folder, 'game.replay'), Buffer.from(record, 'latin1'));
        const last = nativeReplayScreens(join(folder, 'game.replay')).at(-1);

        // The same game after '#' of the page's copy on the disk.
        const fragment = link.split('#')[1];
        for (const [where, address, origin] of [
            ['served', link, fixture.server.url],
            ['from the disk', `${pathToFileURL(join(pageFolder, 'index.html'))}#${fragment}`, 'file://'],
        ]) {
            await opened?.close();
            opened = await openLink(address);
            const state = await watchToTheEnd(opened.page);
            assert.ok(state.replay && state.idle && !state.ended, `${where}: the link is watched to its last screen`);
            assertShowsWithTheEndNote(await canvasPicture(opened.page), last);
            assertNothingSent(opened.requests, origin, fragment);
            assert.deepEqual([...session.errors, ...opened.errors], [], where);
        }
    } finally {
        await session.close();
        await opened?.close();
        rmSync(folder, {recursive: true, force: true});
    }
});

/// Keys that deflate does not shrink much: letters from a fixed pseudo-random sequence.
function scatteredKeys(count) {
    let seed = 12345;
    return Buffer.from(Array.from({length: count}, () => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return 97 + seed % 26;
    }));
}

test('a link that holds no replay of this page gets the one sentence and starts nothing', async () => {
    const game = goldenGames().find((candidate) => candidate.name === 'cash-refused-J');
    const header = `bigdeal replay 1\ntime ${game.time}\ninteractive yes\nkeys\n`;
    const linked = (bytes) => deflateSync(bytes).toString('base64url');
    const good = linked(Buffer.concat([Buffer.from(header), game.keys]));
    const altered = good.slice(0, 40) + (good[40] === 'A' ? 'B' : 'A') + good.slice(41);
    const cases = [
        ['cut', `1.${good.slice(0, -6)}`],
        ['altered', `1.${altered}`],
        ['too long', `1.${linked(Buffer.concat([Buffer.from(header), scatteredKeys(20000)]))}`],
        ['another version of the link', `2.${good}`],
        ['a replay of another version', `1.${linked(Buffer.from(header.replace('replay 1', 'replay 2')))}`],
        ['no replay', `1.${linked(Buffer.from('aHans\n1\n'))}`],
        ['not base64url', '1.AAA*AAA'],
        ['nothing', '1.'],
        ['no mark', good],
    ];
    for (const [what, fragment] of cases) {
        const opened = await openLink(`${fixture.server.url}#${fragment}`);
        try {
            await opened.page.waitForFunction(() => document.getElementById('notice-text').textContent !== '');
            const state = await pageState(opened.page);
            assert.equal(await opened.page.locator('#notice-text').textContent(), refusal, what);
            assert.ok(state.ended && state.frames === 0, `${what}: no show started`);
            assertNothingSent(opened.requests, fixture.server.url, fragment);
            assert.deepEqual(opened.errors, [], what);
        } finally {
            await opened.close();
        }
    }
});

test('where the browser has a share sheet, Teilen hands it the link; elsewhere it is not offered', async () => {
    const withShare = await openPage(fixture.browser.context, fixture.server.url, {
        initScript: () => {
            navigator.share = (data) => {
                window.shared = data;
                return Promise.resolve();
            };
        },
    });
    const without = await openPage(fixture.browser.context, fixture.server.url);
    try {
        await untilReady(withShare.page);
        await withShare.page.locator('#share-link').click();
        await withShare.page.waitForFunction(() => window.shared);
        const shared = await withShare.page.evaluate(() => window.shared);
        assert.equal(shared.url, withShare.page.url());
        assert.match(shared.url, /#1\.[A-Za-z0-9_-]+$/);
        await untilReady(without.page);
        assert.ok(!(await without.page.locator('#share-link').isVisible()));
        assert.deepEqual([...withShare.errors, ...without.errors], []);
    } finally {
        await withShare.close();
        await without.close();
    }
});
