// Replays in the page: the record of the game played saved as a file in the form of
// `bigdeal --record`, or as its film in the form of `bigdeal --film`; a replay opened from a
// file picker, dropped onto the picture or named by ?replay=ADDRESS, then watched as in the
// window at the pace chosen. The replay and film code itself is the program's, compiled into
// the show; this only moves the bytes. It runs after page.js inside bigdeal.js.
(function () {
    'use strict';

    const stage = document.getElementById('stage');
    const save = document.getElementById('save-replay');
    const open = document.getElementById('open-replay');
    const picker = document.getElementById('replay-file');
    const saveFilmButton = document.getElementById('save-film');
    const paceChoice = document.getElementById('pace');
    let saved = 0;
    // How long a replay named in the address may take to arrive whole, in ms: a real one is a few
    // kilobytes, and a server that stalls is not waited for beyond this.
    const loadingLimit = 5000;
    let films = 0;
    const started = [];  // what waits for the show to have loaded

    function download(bytes, type, name) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type}));
        link.download = name;
        link.click();
        // The download has its own copy long before this.
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        document.getElementById('keys').focus();
    }

    function saveReplay() {
        // Before the show has started there is nothing to save.
        if (!runtimeInitialized || _bigdeal_record_size() === 0) {
            return;
        }
        const bytes = HEAPU8.slice(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size());
        saved += 1;
        download(bytes, 'application/octet-stream', `bigdeal-${String(saved).padStart(4, '0')}.replay`);
    }

    /// The film of the show that plays so far, or of the replay watched, at the pace chosen.
    function saveFilm() {
        if (!runtimeInitialized || _bigdeal_record_size() === 0) {
            return;
        }
        if (_bigdeal_film(_bigdeal_record(), _bigdeal_record_size(), Number(paceChoice.value)) !== 0) {
            bigdealPage.tell('Der Film ließ sich nicht machen (Einzelheiten in der Konsole des Browsers).',
                             false);
            return;
        }
        const bytes = HEAPU8.slice(_bigdeal_film_data(), _bigdeal_film_data() + _bigdeal_film_size());
        films += 1;
        download(bytes, 'image/gif', `bigdeal-${String(films).padStart(4, '0')}.gif`);
    }

    /// The most bytes that the page takes for a replay: a show played by hand gives some
    /// thousands of keys, a few kilobytes, and this holds two million.
    const largestReplay = 4 * 1024 * 1024;
    /// More bytes than a replay's header takes: what is read of a file to check it.
    const headBytes = 4096;

    /// Why a replay of `size` bytes that begins with `head` (its first headBytes, or all of it)
    /// cannot be watched, or '' when it can: the program's reasons (the numbers of its header
    /// readings), in the page's words.
    function refusal(head, size) {
        const memory = _malloc(Math.max(head.length, 1));
        let status;
        try {
            HEAPU8.set(head, memory);
            status = _bigdeal_check_replay(memory, head.length);
        } finally {
            _free(memory);
        }
        if (status === 0 && size > largestReplay) {
            return 'sie ist größer als jede Wiederholung einer Show (über 4 MB)';
        }
        const version = () => UTF8ToString(_bigdeal_refusal_detail());
        return ['', 'sie ist keine Wiederholung von Big Deal',
                `sie ist eine Wiederholung der Version ${version()}, und diese Seite spielt nur Version 1`,
                'ihr Kopf bricht vorzeitig ab', 'ihr Kopf ist fehlerhaft'][status];
    }

    /// Whether the replay named `name`, `size` bytes that begin with `head`, can be watched; when
    /// it cannot, says why in one sentence and leaves the show that plays as it is.
    function watchable(name, head, size) {
        const reason = refusal(head, size);
        if (reason) {
            bigdealPage.tell(`${name} lässt sich nicht abspielen: ${reason}.`, false);
        }
        return !reason;
    }

    /// Watches the replay `bytes` in place of the show that plays.
    function watch(bytes) {
        bigdealPage.stopThen(() => bigdealPage.play(bytes));
    }

    async function openFile(file) {
        if (!file) {
            return;
        }
        // A file given before the show has loaded waits until it has.
        if (!runtimeInitialized) {
            await new Promise((resolve) => started.push(resolve));
        }
        // The header from the first bytes: a file that is refused is never read whole.
        const head = new Uint8Array(await file.slice(0, headBytes).arrayBuffer());
        if (watchable(file.name, head, file.size)) {
            watch(new Uint8Array(await file.arrayBuffer()));
        }
    }

    /// The body of `response`, but read no further than a byte beyond `limit`.
    async function readUpTo(response, limit) {
        const parts = [];
        let length = 0;
        const reader = response.body ? response.body.getReader() : null;
        while (reader && length <= limit) {
            const {done, value} = await reader.read();
            if (done) {
                break;
            }
            parts.push(value);
            length += value.length;
        }
        if (length > limit) {
            reader.cancel().catch(() => {});
        }
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
            bytes.set(part, at);
            at += part.length;
        }
        return bytes;
    }

    /// Says that the replay at `address` could not be had, and why (`reason`, in brackets, or
    /// '' when the browser does not tell); no show starts.
    function cannotLoad(address, reason) {
        bigdealPage.tell(`Die Wiederholung ${address} ließ sich nicht laden${reason}.`, false);
        window.bigdeal.ended = true;
    }

    /// The replay at the address in ?replay=, which must lie on this page's own site.
    async function openAddress(address) {
        if (address === '') {
            bigdealPage.tell('Die Adresse nennt nach ?replay= keine Wiederholung (zum Beispiel ' +
                             '?replay=show.replay).', false);
            window.bigdeal.ended = true;
            return;
        }
        let url;
        try {
            url = new URL(address, location.href);
        } catch (error) {
            cannotLoad(address, ' (keine gültige Adresse)');
            return;
        }
        if (url.origin !== location.origin) {
            bigdealPage.tell(`Die Wiederholung ${address} liegt nicht auf der Website dieser Seite; ` +
                             'geöffnet werden nur Wiederholungen neben der Seite.', false);
            window.bigdeal.ended = true;
            return;
        }
        let response = null;
        let bytes;
        const stop = new AbortController();
        const timer = setTimeout(() => stop.abort(), loadingLimit);
        try {
            // A redirect, which might lead to another site, is refused before it is followed.
            response = await fetch(url, {redirect: 'error', signal: stop.signal});
            if (!response.ok) {
                cannotLoad(address, ` (${response.status} ${response.statusText})`);
                return;
            }
            bytes = await readUpTo(response, largestReplay);
        } catch (error) {
            // No answer in time, or none at all, or a body that broke off or could not be decoded.
            const late = ` (sie kam nicht binnen ${loadingLimit / 1000} Sekunden an)`;
            cannotLoad(address, stop.signal.aborted ? late : response ? ' (die Übertragung brach ab)' : '');
            return;
        } finally {
            clearTimeout(timer);
        }
        if (watchable(address, bytes.subarray(0, headBytes), bytes.length)) {
            watch(bytes);
        } else {
            window.bigdeal.ended = true;
        }
    }

    save.addEventListener('click', saveReplay);
    saveFilmButton.addEventListener('click', saveFilm);
    paceChoice.addEventListener('change', () => {
        if (runtimeInitialized) {
            _bigdeal_set_pace(Number(paceChoice.value));
        }
    });
    open.addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => {
        openFile(picker.files[0]);
        picker.value = '';
    });
    stage.addEventListener('dragover', (event) => {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
    });
    stage.addEventListener('drop', (event) => {
        event.preventDefault();
        openFile(event.dataTransfer.files[0]);
    });

    const address = new URLSearchParams(location.search).get('replay');
    const startShow = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = () => {
        // A pace chosen while the show loaded, or kept by the browser in the form.
        _bigdeal_set_pace(Number(paceChoice.value));
        if (address !== null) {
            openAddress(address);
        } else {
            startShow();
        }
        started.forEach((resolve) => resolve());
    };
})();
