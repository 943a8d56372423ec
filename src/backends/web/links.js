// A game as a link: "Link kopieren" (and "Teilen" where the browser has a share sheet) puts the
// record of the show that plays, or the replay that is watched, into the page's address after
// '#', deflated and in base64url, so that the link works from any static host, offline and
// from the disk copy; the part after '#' never reaches a server. Opening such a link watches the
// game as ?replay= does; a link cut, altered, too long, of another version or holding no replay
// gets one sentence and no show starts. It runs after page.js inside bigdeal.js.
(function () {
    'use strict';

    /// The links this page writes and reads: this mark, then the deflated record (zlib's form,
    /// whose checksum tells an altered link) in base64url.
    const mark = '1.';
    /// Longer links are refused unread; a golden game's link takes a few hundred characters.
    const longestLink = 8192;
    const refusal = 'Der Link lässt sich nicht abspielen: er enthält keine Wiederholung von Big Deal.';
    const copyButton = document.getElementById('copy-link');
    const shareButton = document.getElementById('share-link');

    /// The bytes that come out of a compression stream for these; throws when they are no
    /// deflated data. Written and read by hand, so that a failure is only this one rejection
    /// (a pipe would report it once more, unhandled).
    async function through(bytes, stream) {
        const writer = stream.writable.getWriter();
        const written = writer.write(bytes).then(() => writer.close());
        written.catch(() => {});
        const reader = stream.readable.getReader();
        const parts = [];
        let length = 0;
        for (let part = await reader.read(); !part.done; part = await reader.read()) {
            parts.push(part.value);
            length += part.value.length;
        }
        await written;
        const joined = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
            joined.set(part, at);
            at += part.length;
        }
        return joined;
    }

    function toBase64url(bytes) {
        let binary = '';
        for (let at = 0; at < bytes.length; at += 0x8000) {
            binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
    }

    /// The bytes of base64url text, or null when it is none.
    function fromBase64url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
            return null;
        }
        const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
        return Uint8Array.from(binary, (character) => character.charCodeAt(0));
    }

    /// The record of the show that plays, or the replay watched; null before a show started.
    function currentRecord() {
        if (!runtimeInitialized || _bigdeal_record_size() === 0) {
            return null;
        }
        return HEAPU8.slice(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size());
    }

    /// The page's address with the record after '#', in place of any other query or link.
    async function linkTo(record) {
        const address = new URL(location.href);
        address.search = '';
        address.hash = mark + toBase64url(await through(record, new CompressionStream('deflate')));
        return address.href;
    }

    /// The replay of a link's part after '#', or null when it holds none.
    async function replayOf(fragment) {
        if (fragment.length > longestLink || !fragment.startsWith(mark)) {
            return null;
        }
        const deflated = fromBase64url(fragment.slice(mark.length));
        if (!deflated) {
            return null;
        }
        let bytes;
        try {
            bytes = await through(deflated, new DecompressionStream('deflate'));
        } catch (error) {
            return null;
        }
        const memory = _malloc(Math.max(bytes.length, 1));
        try {
            HEAPU8.set(bytes, memory);
            return _bigdeal_check_replay(memory, bytes.length) === 0 ? bytes : null;
        } finally {
            _free(memory);
        }
    }

    /// Puts the link into the address; resolves to it, or null when there is nothing to link.
    async function putIntoAddress() {
        const record = currentRecord();
        if (!record) {
            return null;
        }
        const link = await linkTo(record);
        history.replaceState(null, '', link);
        return link;
    }

    async function copyLink() {
        const link = await putIntoAddress();
        if (!link) {
            return;
        }
        try {
            await navigator.clipboard.writeText(link);
            bigdealPage.tell('Der Link zu dieser Show ist kopiert; er steht auch in der Adresszeile.', false);
        } catch (error) {
            bigdealPage.tell('Der Link zu dieser Show steht in der Adresszeile.', false);
        }
        document.getElementById('keys').focus();
    }

    async function shareLink() {
        const link = await putIntoAddress();
        if (link) {
            navigator.share({title: 'Big Deal', url: link}).catch(() => {});
        }
    }

    /// Watches the game of the address's link in place of the show that plays; or says why
    /// not, and no show starts when none plays.
    async function openLink(fragment, {stopping}) {
        const replay = await replayOf(fragment);
        if (!replay) {
            bigdealPage.tell(refusal, false);
            return;
        }
        if (stopping) {
            bigdealPage.stopThen(() => bigdealPage.play(replay));
        } else {
            bigdealPage.play(replay);
        }
    }

    copyButton.addEventListener('click', copyLink);
    if (navigator.share) {
        shareButton.hidden = false;
        shareButton.addEventListener('click', shareLink);
    }
    // A link pasted into the address of the open page.
    window.addEventListener('hashchange', () => {
        if (location.hash.length > 1) {
            openLink(location.hash.slice(1), {stopping: true});
        }
    });
    bigdealPage.addOpener(() => {
        if (location.hash.length <= 1) {
            return false;
        }
        // Nothing plays until the link is read: the keys wait, and a bad link starts nothing.
        window.bigdeal.ended = true;
        openLink(location.hash.slice(1), {stopping: false});
        return true;
    });
})();
