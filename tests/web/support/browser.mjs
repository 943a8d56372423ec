// Debian's Chromium, headless, through playwright-core: one browser at a time, with a new
// empty profile that is removed again when it closes.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {chromium} from 'playwright-core';

function chromiumOnPath() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
        } catch {
            // not this name
        }
    }
    throw new Error('no chromium on PATH: apt-get install chromium');
}

/// Resolves to {context, close}; `close` ends the browser and removes its profile.
export async function openBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'bigdeal-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumOnPath(),
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
        viewport: {width: 1280, height: 1024},
        acceptDownloads: true,
    });
    return {
        context,
        close: async () => {
            await context.close();
            rmSync(profile, {recursive: true, force: true});
        },
    };
}
