// Debian's Firefox ESR, headless (or in a window on $DISPLAY when asked), started from its own
// binary and driven through WebDriver BiDi by puppeteer-core; a new empty profile that is removed
// again when it closes.
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export const firefoxBinary = '/usr/bin/firefox-esr';

/// Resolves to {browser, close}.
export async function openFirefox({headless = true} = {}) {
    if (!existsSync(firefoxBinary)) {
        throw new Error(`no ${firefoxBinary}: apt-get install firefox-esr`);
    }
    const profile = mkdtempSync(join(tmpdir(), 'bigdeal-firefox-'));
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxBinary,
        headless,
        userDataDir: profile,
        defaultViewport: {width: 1280, height: 1024},
        // Every visit from the network, as the tests hold and count what it fetches.
        extraPrefsFirefox: {'dom.serviceWorkers.enabled': false},
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, {recursive: true, force: true});
        },
    };
}
