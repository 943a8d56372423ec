// The page installed and offline: its manifest and icons, a visit over the network that keeps
// the page for playing offline, and a rebuilt page that replaces it whole once the network is
// back.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {goldenGames, nativeScreens, repository} from './support/dumps.mjs';
import {desktop} from './support/browser.mjs';
import {browserFixture} from './support/fixture.mjs';
import {strokesOf} from './support/keys.mjs';
import {servedCopyOfPage} from './support/page_copy.mjs';
import {openPage, playComparing, untilReady} from './support/session.mjs';

const fixture = browserFixture();
const game = goldenGames().find((candidate) => candidate.name === 'cash-unchosen');
const cachedFiles = ['index.html', 'bigdeal.js', 'bigdeal.wasm', 'bigdeal.webmanifest', 'bigdeal.svg',
                     'bigdeal-192.png', 'bigdeal-512.png'];

test('the manifest names the page and its icons, which are the window\'s icon', async () => {
    const session = await openPage(fixture.browser.context, fixture.server.url);
    const {page} = session;
    try {
        const address = await page.locator('link[rel=manifest]').getAttribute('href');
        const manifest = await (await page.request.get(new URL(address, fixture.server.url).href)).json();
        assert.equal(manifest.name, 'Big Deal');
        // The page is German, and so is what an installed page is described by.
        assert.equal(manifest.lang, 'de');
        assert.match(manifest.description, /^Die .*Spielshow/);
        assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
        assert.equal(manifest.background_color, '#000000');
        assert.equal(manifest.theme_color, '#000000');
        assert.equal(new URL(manifest.start_url, fixture.server.url).href, fixture.server.url);
        const sizes = Object.fromEntries(manifest.icons.map((icon) => [icon.sizes, icon.src]));
        assert.equal(sizes.any, 'bigdeal.svg');
        for (const size of [192, 512]) {
            // Drawn by the window's icon code: blue, yellow and red doors on black, read back
            // at the centres of the layout's shapes.
            const colours = await page.evaluate(async ([source, size]) => {
                const image = new Image();
                image.src = source;
                await image.decode();
                const canvas = new OffscreenCanvas(image.width, image.height);
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const at = (x, y) => [...context.getImageData(x * size / 64, y * size / 64, 1, 1).data];
                return {width: image.width, height: image.height,
                        shapes: [at(2, 2), at(12, 30), at(36, 30), at(28, 30), at(52, 30), at(30, 56)]};
            }, [sizes[`${size}x${size}`], size]);
            assert.deepEqual([colours.width, colours.height], [size, size]);
            assert.deepEqual(colours.shapes, [[0, 0, 0, 255], [85, 85, 255, 255], [255, 255, 85, 255],
                                              [170, 85, 0, 255], [255, 85, 85, 255], [85, 255, 85, 255]]);
        }
    } finally {
        await page.close();
    }
});

/// The files in the page's caches: {cache names, file → sha256 of its bytes}.
/// The files the caches answer with: the oldest cache's that holds each, or with `newest` the
/// newest cache's.
function cachedContents(page, {newest = false} = {}) {
    return page.evaluate(async ({files, newest}) => {
        const names = await caches.keys();
        const hashes = {};
        for (const file of files) {
            const url = new URL(file, location.href).href;
            const response = newest ? await (await caches.open(names.at(-1))).match(url) : await caches.match(url);
            const bytes = response ? await response.arrayBuffer() : new ArrayBuffer(0);
            hashes[file] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
                .map((byte) => byte.toString(16).padStart(2, '0')).join('');
        }
        return {names, hashes};
    }, {files: cachedFiles, newest});
}

function servedContents(folder) {
    return Object.fromEntries(cachedFiles.map((file) => [
        file, createHash('sha256').update(readFileSync(join(folder, file))).digest('hex')]));
}

let rebuilds = 0;

/// What a new build of the page changes: the page and the show, and so the service worker. The
/// build is named `name` in the page's title and in window.rebuilt.
function rebuild(folder, name = 'rebuilt') {
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace(/<title>[^<]*<\/title>/,
                                                             `<title>Big Deal, ${name}</title>`));
    const script = join(folder, 'bigdeal.js');
    writeFileSync(script, `${readFileSync(script, 'utf8')}\nwindow.rebuilt = ${JSON.stringify(name)};\n`);
    // A custom section of the module, which changes its bytes and nothing else.
    const module = join(folder, 'bigdeal.wasm');
    const section = Buffer.concat([Buffer.from([4]), Buffer.from('name'), Buffer.from(name)]);
    writeFileSync(module, Buffer.concat([readFileSync(module), Buffer.from([0, section.length]), section]));
    const web = join(repository, 'src/backends/web');
    execFileSync('python3', [join(web, 'write_service_worker.py'), join(web, 'service-worker.js'),
                             join(folder, 'service-worker.js'), folder, ...cachedFiles]);
    // Newer than the build before by more than the second that a revalidation's time tells apart.
    rebuilds += 1;
    const later = Date.now() / 1000 + 60 * rebuilds;
    for (const file of [index, script, module, join(folder, 'service-worker.js')]) {
        utimesSync(file, later, later);
    }
}

test('visited once, the page plays offline; a rebuilt page, fetched with the network back, replaces it whole at the next visit', async () => {
    const screens = nativeScreens(game.keys, game.time);
    const copy = await servedCopyOfPage();
    const context = await fixture.browser.newContext({...desktop, serviceWorkers: 'allow'});
    const session = await openPage(context, `${copy.url}?time=${game.time}`);
    const {page} = session;
    try {
        await untilReady(page);
        await page.evaluate(() => navigator.serviceWorker.ready);
        assert.deepEqual((await cachedContents(page)).hashes, servedContents(copy.folder));

        await context.setOffline(true);
        await page.reload();
        const keys = strokesOf(game.keys).slice(0, 8);
        const {compared} = await playComparing(session, keys, screens, 'offline');
        assert.ok(compared >= 3, `${compared} screens compared`);

        rebuild(copy.folder);
        await page.reload();
        await untilReady(page);
        assert.equal(await page.title(), 'Big Deal', 'offline, the cached build plays on');

        // With the network back the browser finds the new build and fetches it whole while
        // the old one plays on; the next visit is the new build.
        await context.setOffline(false);
        await page.reload();
        await untilReady(page);
        assert.equal(await page.title(), 'Big Deal');
        await page.evaluate(() => new Promise((resolve) => {
            navigator.serviceWorker.getRegistration().then((registration) => {
                const installed = () => registration.waiting && resolve();
                registration.addEventListener('updatefound', () => {
                    registration.installing.addEventListener('statechange', installed);
                });
                installed();
            });
        }));
        await page.reload();
        await untilReady(page);
        assert.equal(await page.title(), 'Big Deal, rebuilt');
        assert.equal(await page.evaluate(() => window.rebuilt), 'rebuilt', 'the rebuilt show runs');
        // Once the new build has taken over, the old one's files are gone.
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => {
            const worker = registration.active;
            return worker.state === 'activated' || new Promise((resolve) => {
                worker.addEventListener('statechange', () => worker.state === 'activated' && resolve());
            });
        }));
        const cached = await cachedContents(page);
        assert.equal(cached.names.length, 1, `one build in the caches: ${cached.names}`);
        assert.deepEqual(cached.hashes, servedContents(copy.folder));
        assert.deepEqual(session.errors, []);
    } finally {
        await context.close();
        await copy.close();
    }
});

/// Until the browser has looked for a new build of the page and, when it found one, installed
/// it or given it up; whether a new build now waits.
function updated(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        const worker = registration.installing;
        if (worker) {
            await new Promise((resolve) => {
                worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve());
            });
        }
        return registration.waiting !== null;
    });
}

/// Whether the newest build has taken over within a few seconds, no other waiting.
function tookOver(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        for (let tries = 0; tries < 150; ++tries) {
            if (!registration.waiting && !registration.installing && registration.active.state === 'activated') {
                return true;
            }
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
        return false;
    });
}

/// The files in the caches once the build that the page runs has taken over and the caches of
/// the builds before it are gone.
async function cachedOnceActive(page) {
    assert.ok(await tookOver(page), 'the newest build took over');
    return cachedContents(page);
}

/// The page's title once the show is ready, from a visit that must be answered within seconds.
async function visit(page, how = () => page.reload({timeout: 10000})) {
    await how();
    await untilReady(page);
    return page.title();
}

test('tabs that hand over to a waiting build together leave the next visit answered', async () => {
    const copy = await servedCopyOfPage();
    const context = await fixture.browser.newContext({...desktop, serviceWorkers: 'allow'});
    try {
        const [first, second] = [await context.newPage(), await context.newPage()];
        for (const page of [first, second]) {
            await visit(page, () => page.goto(copy.url));
            await page.evaluate(() => navigator.serviceWorker.ready);
        }
        rebuild(copy.folder, 'second');
        assert.ok(await updated(first), 'the second build waits');
        const titles = await Promise.all([first, second].map((page) => visit(page)));
        assert.deepEqual(titles, ['Big Deal, second', 'Big Deal, second']);
        rebuild(copy.folder, 'third');
        const third = await context.newPage();
        assert.match(await visit(third, () => third.goto(copy.url, {timeout: 10000})), /^Big Deal, (second|third)$/);
        await updated(third);
        assert.equal(await visit(third), 'Big Deal, third');
        assert.equal(await third.evaluate(() => window.rebuilt), 'third');
        // Once the other pages are gone, a visit of the one left hands over to the newest
        // build, and the builds before it go.
        await Promise.all([first.close(), second.close()]);
        for (let visits = 0; visits < 3 && !(await tookOver(third)); ++visits) {
            assert.equal(await visit(third), 'Big Deal, third');
        }
        const cached = await cachedOnceActive(third);
        assert.equal(cached.names.length, 1, `one build in the caches: ${cached.names}`);
        assert.deepEqual(cached.hashes, servedContents(copy.folder));
    } finally {
        await context.close();
        await copy.close();
    }
});

/// The files of a build copied over the page's folder, `copied` first: as a visit finds the
/// folder while it is copied.
const halfCopies = [
    ['the worker alone', ['service-worker.js']],
    ['the worker, the page and its script, but not the module', ['service-worker.js', 'index.html', 'bigdeal.js']],
];

test('a visit to a folder copied half-way keeps the old build, and the next one after the copy gets the new build whole', async () => {
    for (const [name, copied] of halfCopies) {
        const copy = await servedCopyOfPage();
        const newer = mkdtempSync(join(tmpdir(), 'bigdeal-newer-'));
        const context = await fixture.browser.newContext({...desktop, serviceWorkers: 'allow'});
        const page = await context.newPage();
        try {
            await visit(page, () => page.goto(copy.url));
            await page.evaluate(() => navigator.serviceWorker.ready);
            cpSync(copy.folder, newer, {recursive: true});
            rebuild(newer);
            const copyOver = (files) => files.forEach((file) => {
                copyFileSync(join(newer, file), join(copy.folder, file));
                const later = Date.now() / 1000 + 60 * (rebuilds + 1);
                utimesSync(join(copy.folder, file), later, later);
            });
            copyOver(copied);
            await updated(page);
            for (let visits = 0; visits < 2; ++visits) {
                assert.equal(await visit(page), 'Big Deal', `${name}: the old build plays on`);
            }
            copyOver(cachedFiles);
            await updated(page);
            assert.equal(await visit(page), 'Big Deal, rebuilt', `${name}: the new build once it is whole`);
            assert.equal(await page.evaluate(() => window.rebuilt), 'rebuilt');
            // The build kept is the whole new one. When it takes over from the old worker is
            // the browser's to settle; on a machine of two cores it may wait past this visit.
            assert.deepEqual((await cachedContents(page, {newest: true})).hashes, servedContents(copy.folder), name);
        } finally {
            await context.close();
            await copy.close();
            rmSync(newer, {recursive: true, force: true});
        }
    }
});
