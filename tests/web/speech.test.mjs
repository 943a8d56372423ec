// What a screen reader finds in the page, in Chromium and in Firefox: the show's text input
// has the focus from the page's load on, so that a screen reader starts in focus mode and
// leaves the first key to the show; a line question is said once, and the line typed into it
// once the typing pauses.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {characterStroke} from './support/keys.mjs';
import {browsers, openFirefoxPage, openPage, pageState, untilReady} from './support/session.mjs';

/// Notes where the focus is when the page's load event fires, before the page's own handlers.
function watchFocusAtLoad() {
    window.addEventListener('load', () => {
        window.focusAtLoad = document.activeElement?.id || document.activeElement?.tagName;
    });
}

function openWatched(browser, fixture, url) {
    return browser.kind === 'chromium'
        ? openPage(fixture.browser.context, url, {initScript: watchFocusAtLoad})
        : openFirefoxPage(fixture.browser, url, {initScript: watchFocusAtLoad});
}

/// Until the page has said something more than `count` times, or a second has passed.
function untilSaidMore(page, count) {
    return page.evaluate((before) => new Promise((resolve) => {
        const started = performance.now();
        const check = () => {
            if (window.bigdeal.saidCount > before || performance.now() - started > 1000) {
                resolve(window.bigdeal.saidCount);
            } else {
                setTimeout(check, 10);
            }
        };
        check();
    }), count);
}

for (const browser of browsers) {
    describe(browser.name, () => {
        const fixture = browser.fixture();

        test('the text input has the focus when the page has loaded', async () => {
            const session = await openWatched(browser, fixture, `${fixture.server.url}?time=20:15:00.00`);
            try {
                await untilReady(session.page);
                assert.equal(await session.page.evaluate(() => window.focusAtLoad), 'keys');
            } finally {
                await session.close();
            }
        });

        test('a line question is said once, the typed line when the typing pauses', async () => {
            const session = await openWatched(browser, fixture, `${fixture.server.url}?time=20:15:00.00`);
            const {page} = session;
            try {
                let state = await untilReady(page);
                assert.equal(state.said, 'Runde 1\n<a> drücken um anzufangen');
                await session.press(characterStroke('a'));
                state = await untilReady(page);
                assert.equal(state.said, 'Ihr Name?');
                // Longer than the typing pause: nothing was typed, so nothing more is said.
                assert.equal(await untilSaidMore(page, state.saidCount), state.saidCount);
                await session.press(characterStroke('A'));
                await session.press(characterStroke('n'));
                await untilReady(page);
                assert.equal(await untilSaidMore(page, state.saidCount), state.saidCount + 1);
                assert.equal((await pageState(page)).said, 'An');
            } finally {
                await session.close();
            }
        });
    });
}
