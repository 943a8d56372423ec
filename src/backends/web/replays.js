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

    /// The replay at the address in ?replay=, which must lie on this page's own site.
    async function openAddress(address) {
        const url = new URL(address, location.href);
        if (url.origin !== location.origin) {
            bigdealPage.tell(`Die Wiederholung ${address} liegt nicht auf der Website dieser Seite; ` +
                             'geöffnet werden nur Wiederholungen neben der Seite.', false);
            window.bigdeal.ended = true;
            return;
        }
        let response;
        try {
            response = await fetch(url);
        } catch (error) {
            response = null;
        }
        if (!response || !response.ok) {
            bigdealPage.tell(`Die Wiederholung ${address} ließ sich nicht laden` +
                             (response ? ` (${response.status} ${response.statusText}).` : '.'), false);
            window.bigdeal.ended = true;
            return;
        }
        const bytes = new Uint8Array(await response.arrayBuffer());
        watch(bytes, address);
        if (!window.bigdeal.replay) {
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
