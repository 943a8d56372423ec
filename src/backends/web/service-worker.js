// The page offline: on the first visit over the network this worker keeps every file of one
// build of the page in a cache of that build, and serves the page from it from then on. A new
// build comes with a new worker (this file changes with every file it lists), which the
// browser finds on a visit with the network back: it fetches the new files together, each
// checked against the hash that the worker has of it, in a cache of their own, while the page
// plays on with the old ones, and takes over at the next visit, before any file of the page is
// read, so that a page never mixes two builds; a folder found half-copied is not taken, and the
// browser tries again at a later visit.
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
    const names = Object.keys(files);
    const responses = await Promise.all(names.map(fetchOfThisBuild));
    const cache = await caches.open(cacheName);
    await Promise.all(names.map((file, index) => cache.put(file, responses[index])));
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
        self.skipWaiting();
    }
});

/// What this worker serves from the caches: its own build's files while it has them, else
/// those of the newer build (the cache made last) that it has handed over to; nothing when no
/// cache is left. What was handed over is kept in the caches themselves, not in the worker: the
/// browser may stop this worker and start it again for a page that it answered.
async function fromCache(request) {
    const names = (await caches.keys()).filter((name) => name.startsWith(prefix));
    const served = names.includes(cacheName) ? cacheName : names[names.length - 1];
    return served === undefined ? undefined : caches.match(request, {cacheName: served});
}

async function servePage(request) {
    // A newer build that is wholly fetched takes over now, before the page reads a file: this
    // build's files go, so that from here on this worker serves the newer build's. The newer
    // one becomes active only once this answer is given, so the answer comes from its cache.
    const newer = self.registration.waiting;
    if (newer && await caches.delete(cacheName)) {
        newer.postMessage('take over');
    }
    return (await fromCache(page)) || fetch(request);
}

async function serveFile(request) {
    return (await fromCache(request)) || fetch(request);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    const bare = url.origin + url.pathname;
    if (request.mode === 'navigate' && (bare === page || bare === self.registration.scope)) {
        event.respondWith(servePage(request));
    } else if (request.mode !== 'navigate') {
        event.respondWith(serveFile(request));
    }
});
