// The page offline: on the first visit over the network this worker keeps every file of one
// build of the page in a cache of that build, and serves the page from it from then on. A new
// build comes with a new worker (this file changes with every file it lists), which the
// browser finds on a visit with the network back: it fetches the new files together, each
// checked against the hash that the worker has of it, in a cache of their own, while the page
// plays on with the old ones. From the next visit on, a page reads the new build's files from
// the start, so that a page never mixes two builds; a folder found half-copied is not taken, and
// the browser tries again at a later visit. The new worker takes over, and the older builds'
// caches go, once the one page open asks it to, or else at the browser's own moment, when no page
// of the old worker is left.
'use strict';

const build = '@BUILD@';
/// Each file of the build and the SHA-256 of its bytes.
const files = @FILES@;
const prefix = `bigdeal ${self.registration.scope} `;
const cacheName = prefix + build;
const page = new URL('index.html', self.registration.scope).href;


function hex(digest) {
    return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

/// The file as this build has it, from the server; an error for any other answer, such as the
/// file of another build from a folder that is being copied.
async function fetchOfThisBuild(file) {
    // Revalidated, so that no file of an older build comes from the browser's own cache.
    const response = await fetch(new Request(file, {cache: 'no-cache'}));
    if (!response.ok) {
        throw new Error(`${file}: ${response.status} ${response.statusText}`);
    }
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (digest !== files[file]) {
        throw new Error(`${file} is not the file of build ${build}`);
    }
    return response;
}

/// Every file of this build, checked, into its cache; the install fails on any other, and the
/// browser tries again at a later visit.
async function keepBuild() {
    // The page's own file goes in last: a cache that has it has every file.
    const names = Object.keys(files).filter((file) => file !== 'index.html');
    const [responses, pageResponse] = await Promise.all([Promise.all(names.map(fetchOfThisBuild)),
                                                         fetchOfThisBuild('index.html')]);
    const cache = await caches.open(cacheName);
    await Promise.all(names.map((file, index) => cache.put(file, responses[index])));
    await cache.put('index.html', pageResponse);
}

self.addEventListener('install', (event) => {
    event.waitUntil(keepBuild().catch(async (error) => {
        // Half a build is never served.
        await caches.delete(cacheName);
        throw error;
    }));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(names
        .filter((name) => name.startsWith(prefix) && name !== cacheName)
        .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
    if (event.data === 'take over') {
        event.waitUntil(takeOver());
    }
});

/// Takes over from the active worker while only one page is open. With more, Chromium may
/// leave the page of a tab opened next unanswered after such a hand-over; they read the newest
/// build's files all the same.
async function takeOver() {
    const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    if (pages.length <= 1) {
        await self.skipWaiting();
    }
}

/// The build whose files each page that this worker answered reads, by the page's client id.
/// The browser may stop this worker and start it again while a page loads; a page that it no
/// longer knows reads the newest build that the caches hold whole.
const builds = new Map();

/// The caches of this page's builds that hold every file, oldest first.
async function wholeBuilds() {
    const names = (await caches.keys()).filter((name) => name.startsWith(prefix));
    const whole = await Promise.all(names.map((name) => caches.match(page, {cacheName: name})));
    return names.filter((name, index) => whole[index] !== undefined);
}

async function servePage(event) {
    // The newest build that is whole, which is a newer one than this worker's once that one is
    // installed and waits; this page reads all its files from it.
    const served = (await wholeBuilds()).at(-1);
    if (served !== undefined && event.resultingClientId) {
        builds.set(event.resultingClientId, served);
    }
    return (served !== undefined && await caches.match(page, {cacheName: served})) ||
        fetch(event.request);
}

async function serveFile(event) {
    const served = builds.get(event.clientId) ?? (await wholeBuilds()).at(-1);
    return (served !== undefined && await caches.match(event.request, {cacheName: served})) ||
        fetch(event.request);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    const bare = url.origin + url.pathname;
    if (request.mode === 'navigate' && (bare === page || bare === self.registration.scope)) {
        event.respondWith(servePage(event));
    } else if (request.mode !== 'navigate') {
        event.respondWith(serveFile(event));
    }
});
