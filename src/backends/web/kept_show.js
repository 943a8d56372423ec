// The show kept in the browser's storage, so that it goes on after the tab or the window
// closed: at every wait of a show played (not watched) its record, as `bigdeal --record` writes
// it, is put into localStorage, and the next visit offers to continue it or to start a new
// one. Continuing plays the kept keys at once to the wait where the show was left (the
// program's own code does it, compiled into the show). A show that ended is forgotten. Storage
// that is blocked, full, or holds something that is no record costs the offer and one line on
// the page, never the show. It runs after page.js inside bigdeal.js.
(function () {
    'use strict';

    const key = 'bigdeal-show';
    const continueButton = document.getElementById('continue-show');
    const newButton = document.getElementById('new-show');
    let told = false;  // the one line about the storage has been said

    /// The page's storage, or null where the browser blocks it (a private window, stored data
    /// switched off), where even asking for it throws.
    function storage() {
        try {
            return window.localStorage;
        } catch (error) {
            return null;
        }
    }

    function tellOnce(text) {
        if (!told) {
            told = true;
            bigdealPage.tell(text, false);
        }
    }

    function tellBlocked() {
        tellOnce('Dieser Browser lässt die Seite nichts aufbewahren; die Show lässt sich später ' +
                 'nicht fortsetzen.');
    }

    /// The record's bytes as a string of one character each, as the storage keeps text.
    function asText(bytes) {
        let text = '';
        for (let at = 0; at < bytes.length; at += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        return text;
    }

    /// The bytes of kept text, or null when it is not one byte per character.
    function asBytes(text) {
        const bytes = new Uint8Array(text.length);
        for (let at = 0; at < text.length; ++at) {
            const code = text.charCodeAt(at);
            if (code > 255) {
                return null;
            }
            bytes[at] = code;
        }
        return bytes;
    }

    function forget() {
        const kept = storage();
        try {
            if (kept) {
                kept.removeItem(key);
            }
        } catch (error) {
            // Blocked storage holds nothing to forget.
        }
    }

    function keep() {
        const kept = storage();
        if (!kept) {
            tellBlocked();
            return;
        }
        const record = HEAPU8.subarray(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size());
        try {
            kept.setItem(key, asText(record));
        } catch (error) {
            tellOnce(error && error.name === 'QuotaExceededError'
                ? 'Der Speicher des Browsers ist voll; die Show lässt sich später nicht fortsetzen.'
                : 'Dieser Browser lässt die Seite nichts aufbewahren; die Show lässt sich später ' +
                  'nicht fortsetzen.');
        }
    }

    function onWait(wait, {stopping}) {
        if (window.bigdeal.replay) {
            return;
        }
        if (wait === 'end') {
            // A show ended for a replay opened over it may still be continued; one that ended
            // by itself, even while its kept keys were played again, is over.
            if (!stopping) {
                forget();
            }
        } else if (!window.bigdeal.continuing) {
            // The kept keys played again are kept already.
            keep();
        }
    }

    /// True when these bytes begin as a record that the show can play.
    function isRecord(bytes) {
        const memory = _malloc(Math.max(bytes.length, 1));
        try {
            HEAPU8.set(bytes, memory);
            return _bigdeal_check_replay(memory, bytes.length) === 0;
        } finally {
            _free(memory);
        }
    }

    function hideOffer() {
        continueButton.hidden = true;
        newButton.hidden = true;
    }

    /// Offers the kept show when there is one; a new show starts otherwise, with a line when the
    /// storage is blocked or holds something that is no record.
    function offer() {
        const kept = storage();
        let text = null;
        try {
            text = kept ? kept.getItem(key) : null;
        } catch (error) {
            text = null;
        }
        if (!kept) {
            bigdealPage.play();
            tellBlocked();
            return true;
        }
        if (text === null) {
            return false;
        }
        const bytes = asBytes(text);
        if (!bytes || !isRecord(bytes)) {
            forget();
            bigdealPage.play();
            tellOnce('Die aufbewahrte Show ließ sich nicht lesen; eine neue Show beginnt.');
            return true;
        }
        // No show plays while the page asks: the keys are the buttons'.
        window.bigdeal.ended = true;
        window.bigdeal.offered = true;
        bigdealPage.tell('Eine Show ist noch nicht zu Ende gespielt.', false);
        continueButton.hidden = false;
        newButton.hidden = false;
        continueButton.onclick = () => {
            hideOffer();
            window.bigdeal.offered = false;
            bigdealPage.play(bytes, {continuing: true});
        };
        newButton.onclick = () => {
            hideOffer();
            window.bigdeal.offered = false;
            forget();
            bigdealPage.play();
        };
        continueButton.focus();
        return true;
    }

    bigdealPage.watchWaits(onWait);
    bigdealPage.addOpener(offer);
})();
