// Replays in the page: the record of the game played saved as a file in the form of
// `bigdeal --record`, and a replay opened from a file picker, dropped onto the picture or named
// by ?replay=ADDRESS, then watched as in the window. The replay code itself is the program's,
// compiled into the show; this only moves the bytes. It runs after page.js inside bigdeal.js.
(function () {
    'use strict';

    const stage = document.getElementById('stage');
    const save = document.getElementById('save-replay');
    const open = document.getElementById('open-replay');
    const picker = document.getElementById('replay-file');
    let saved = 0;
    // How long a replay named in the address may take to arrive whole, in ms: a real one is a few
    // kilobytes, and a server that stalls is not waited for beyond this.
    const loadingLimit = 5000;
    const started = [];  // what waits for the show to have loaded

    function saveReplay() {
        // Before the show has started there is nothing to save.
        if (!runtimeInitialized || _bigdeal_record_size() === 0) {
            return;
        }
        const bytes = HEAPU8.slice(_bigdeal_record(), _bigdeal_record() + _bigdeal_record_size());
        saved += 1;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = `bigdeal-${String(saved).padStart(4, '0')}.replay`;
        link.click();
        // The download has its own copy long before this.
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        document.getElementById('keys').focus();
    }

    /// Why these bytes are no replay, or '' when they are one: the program's reasons (the
    /// numbers of its header readings), in the page's words.
    function refusal(bytes) {
        const memory = _malloc(Math.max(bytes.length, 1));
        let status;
        try {
            HEAPU8.set(bytes, memory);
            status = _bigdeal_check_replay(memory, bytes.length);
        } finally {
            _free(memory);
        }
        const version = () => UTF8ToString(_bigdeal_refusal_detail());
        return ['', 'sie ist keine Wiederholung von Big Deal',
                `sie ist eine Wiederholung der Version ${version()}, und diese Seite spielt nur Version 1`,
                'ihr Kopf bricht vorzeitig ab', 'ihr Kopf ist fehlerhaft'][status];
    }

    /// Watches the replay `bytes`, named `name`, in place of the show that plays; or says in one
    /// sentence why it cannot, and leaves the show as it is.
    function watch(bytes, name) {
        const reason = refusal(bytes);
        if (reason) {
            bigdealPage.tell(`${name} lässt sich nicht abspielen: ${reason}.`, false);
            return;
        }
        bigdealPage.stopThen(() => bigdealPage.play(bytes));
    }

    async function openFile(file) {
        // A file given before the show has loaded waits until it has.
        if (file && !runtimeInitialized) {
            await new Promise((resolve) => started.push(resolve));
        }
        if (file) {
            watch(new Uint8Array(await file.arrayBuffer()), file.name);
        }
    }

    /// Says that the replay at `address` could not be had, and why (`reason`, in brackets, or
    /// '' when the browser does not tell); no show starts.
    function cannotLoad(address, reason) {
        bigdealPage.tell(`Die Wiederholung ${address} ließ sich nicht laden${reason}.`, false);
        window.bigdeal.ended = true;
    }

    /// The replay at the address in ?replay=, which must lie on this page's own site.
    async function openAddress(address) {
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
            bytes = new Uint8Array(await response.arrayBuffer());
        } catch (error) {
            // No answer in time, or none at all, or a body that broke off or could not be decoded.
            const late = ` (sie kam nicht binnen ${loadingLimit / 1000} Sekunden an)`;
            cannotLoad(address, stop.signal.aborted ? late : response ? ' (die Übertragung brach ab)' : '');
            return;
        } finally {
            clearTimeout(timer);
        }
        watch(bytes, address);
        if (!window.bigdeal.replay) {
            window.bigdeal.ended = true;
        }
    }

    save.addEventListener('click', saveReplay);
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
        if (address !== null) {
            openAddress(address);
        } else {
            startShow();
        }
        started.forEach((resolve) => resolve());
    };
})();
