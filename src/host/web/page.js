// The page's side of the web host: the canvas, the keyboard and the page's text input, the
// buttons, the bell, and the state that the page shows to whoever watches it (a test, a
// measurement). It runs ahead of the compiled show inside bigdeal.js.
var bigdealPage = (function () {
    'use strict';

    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', {alpha: false});
    const input = document.getElementById('keys');
    const notice = document.getElementById('notice');
    const noticeText = document.getElementById('notice-text');
    const again = document.getElementById('again');

    // The host's WaitKind by number, and the modifier bits of bigdeal_key.
    const waitNames = ['key', 'line', 'edit', 'end'];
    const shiftBit = 1;
    const ctrlBit = 2;
    const altBit = 4;

    /// What the page is doing, for tests and measurements: `idle` while the show waits for a
    /// key with every key it was given consumed, `pausing` during the pause after a break,
    /// `ended` once the show is over; `waits` counts the pictures shown at a wait (not those
    /// of each change while a line is typed), `lastWait` says why the last one was shown.
    const state = {
        frames: 0,
        waits: 0,
        lastWait: null,
        idle: false,
        pausing: false,
        ended: false,
        bells: 0,
        firstFrameMs: null,
        lastFrameMs: null,
    };
    window.bigdeal = state;

    let host = 0;  // the WebHost of the show that plays; 0 while none does
    let wake = null;  // resolves the show's sleep at a key-wait
    let audio = null;
    let screenshots = 0;

    // ---- The picture ----

    function showPicture(rgba, width, height, waitKind) {
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
        context.putImageData(new ImageData(bytes, width, height), 0, 0);
        const now = performance.now();
        state.frames += 1;
        state.lastWait = waitNames[waitKind];
        if (state.lastWait !== 'edit') {
            state.waits += 1;
        }
        if (state.firstFrameMs === null) {
            state.firstFrameMs = now;
        }
        state.lastFrameMs = now;
    }

    /// The picture at 4:3, as large as the page allows: a whole multiple of 640 × 480 device
    /// pixels where one fits, so that the pixels of every mode are evenly wide.
    function layout() {
        const ratio = window.devicePixelRatio || 1;
        const width = stage.clientWidth * ratio;
        const height = stage.clientHeight * ratio;
        const scale = Math.floor(Math.min(width / 640, height / 480));
        let shownWidth = scale * 640;
        if (scale < 1) {
            shownWidth = Math.min(width, (height * 4) / 3);
        }
        canvas.style.width = `${shownWidth / ratio}px`;
        canvas.style.height = `${(shownWidth * 3) / 4 / ratio}px`;
    }

    // ---- The keyboard ----

    /// The keys that act by their place with Ctrl or Alt, named as on a US keyboard.
    const places = {
        Digit1: '1', Digit2: '2', Digit3: '3', Digit4: '4', Digit5: '5',
        Digit6: '6', Digit7: '7', Digit8: '8', Digit9: '9', Digit0: '0',
        Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\',
    };

    function modifiersOf(event) {
        // AltGr types characters; Windows reports it as Ctrl+Alt besides.
        const altGr = event.getModifierState('AltGraph');
        return (event.shiftKey ? shiftBit : 0) | (event.ctrlKey && !altGr ? ctrlBit : 0) |
            (event.altKey && !altGr ? altBit : 0);
    }

    function keyName(event, modifiers) {
        if (modifiers & (ctrlBit | altBit)) {
            if (places[event.code]) {
                return places[event.code];
            }
            // A layout without Latin letters: the letter of the key's place.
            if (!/^[A-Za-z]$/.test(event.key) && /^Key[A-Z]$/.test(event.code)) {
                return event.code.slice(3).toLowerCase();
            }
        }
        return event.key;
    }

    function isCharacter(key) {
        return [...key].length === 1;
    }

    function withUtf8(text, call) {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        try {
            stringToUTF8(text, pointer, size);
            return call(pointer);
        } finally {
            _free(pointer);
        }
    }

    function wakeShow() {
        if (wake) {
            const resume = wake;
            wake = null;
            state.idle = false;
            resume();
        }
    }

    function sendKey(name, modifiers) {
        if (!host) {
            return false;
        }
        const taken = withUtf8(name, (pointer) => _bigdeal_key(host, pointer, modifiers)) !== 0;
        if (taken) {
            wakeShow();
        }
        return taken;
    }

    function sendText(text) {
        if (host && text && withUtf8(text, (pointer) => _bigdeal_text(host, pointer)) > 0) {
            wakeShow();
        }
    }

    function onKeyDown(event) {
        // Keys that make part of a composition come as its text at the end.
        if (event.isComposing || event.keyCode === 229) {
            return;
        }
        const modifiers = modifiersOf(event);
        const command = (modifiers & (shiftBit | ctrlBit | altBit)) === 0 && event.key === 'F11' ||
            (modifiers & altBit) !== 0 && event.key === 'Enter';
        if (command) {
            event.preventDefault();
            if (!event.repeat) {
                toggleFullscreen();
            }
            return;
        }
        if (event.key === 'PrintScreen' || (modifiers & ctrlBit) !== 0 && event.key === 'F5') {
            event.preventDefault();
            if (!event.repeat) {
                saveScreenshot();
            }
            return;
        }
        if (!host) {
            return;
        }
        const taken = sendKey(keyName(event, modifiers), modifiers);
        // A character that the show cannot take is dropped, not left to the text input.
        if (taken || isCharacter(event.key) && (modifiers & (ctrlBit | altBit)) === 0) {
            event.preventDefault();
        }
    }

    // The text input stays one blank long, so that an on-screen keyboard's Backspace has
    // something to delete and is reported.
    const blank = ' ';

    function clearInput() {
        input.value = blank;
        input.setSelectionRange(blank.length, blank.length);
    }

    function onInput(event) {
        if (event.isComposing || /Composition/.test(event.inputType)) {
            return;
        }
        if (event.inputType === 'deleteContentBackward') {
            sendKey('Backspace', 0);
        } else if (event.inputType === 'insertLineBreak') {
            sendKey('Enter', 0);
        } else if (event.data) {
            sendText(event.data);
        }
        clearInput();
    }

    function onCompositionEnd(event) {
        sendText(event.data);
        clearInput();
    }

    // ---- The buttons ----

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => {});
        }
        input.focus();
    }

    /// The picture as the page shows it, but never smaller than 640 × 480.
    function saveScreenshot() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(Math.round(canvas.getBoundingClientRect().width * ratio), 640);
        const shot = document.createElement('canvas');
        shot.width = width;
        shot.height = Math.round((width * 3) / 4);
        const shotContext = shot.getContext('2d');
        shotContext.imageSmoothingEnabled = false;
        shotContext.drawImage(canvas, 0, 0, shot.width, shot.height);
        screenshots += 1;
        const name = `bigdeal-${String(screenshots).padStart(4, '0')}.png`;
        shot.toBlob((blob) => {
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = name;
            link.click();
            // The download has its own copy long before this.
            setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        }, 'image/png');
        input.focus();
    }

    // ---- The bell ----

    /// A short, soft 800 Hz tone like the PC speaker's: a square wave of its first odd
    /// harmonics, faded in and out so that it does not click.
    function bell() {
        state.bells += 1;
        try {
            if (!audio) {
                audio = new AudioContext();
            }
            audio.resume();
            const start = audio.currentTime;
            const end = start + 0.18;
            const oscillator = audio.createOscillator();
            const sine = new Float32Array([0, 1, 0, 1 / 3, 0, 1 / 5, 0, 1 / 7]);
            oscillator.setPeriodicWave(audio.createPeriodicWave(new Float32Array(8), sine));
            oscillator.frequency.value = 800;
            const gain = audio.createGain();
            gain.gain.setValueAtTime(0, start);
            gain.gain.linearRampToValueAtTime(0.18, start + 0.008);
            gain.gain.setValueAtTime(0.18, end - 0.04);
            gain.gain.linearRampToValueAtTime(0, end);
            oscillator.connect(gain).connect(audio.destination);
            // An idle page should keep no audio thread busy.
            oscillator.onended = () => audio.suspend();
            oscillator.start(start);
            oscillator.stop(end);
        } catch (error) {
            // Without a sound device the bell is silent.
        }
    }

    // ---- The show ----

    /// A line below the picture; the picture makes room for it. Full screen ends, as a
    /// window closes at the end of the show, so that the line is seen.
    function say(text, offerAgain) {
        noticeText.textContent = text;
        again.hidden = !offerAgain;
        notice.hidden = false;
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        }
        layout();
        if (offerAgain) {
            again.focus();
        }
    }

    let replayMemory = 0;  // the replay that plays, in the show's memory
    let next = null;  // what finished() starts instead of saying that the show is over

    function finished(outcome) {
        host = 0;
        wake = null;
        state.idle = false;
        state.ended = true;
        _free(replayMemory);
        replayMemory = 0;
        if (next) {
            const start = next;
            next = null;
            start();
        } else if (outcome === 3) {
            say('The replay cannot be played.', false);
        } else if (outcome === 2) {
            const time = new URLSearchParams(location.search).get('time');
            say(`The address asks for the time "${time}", which is not a time of day as ` +
                'HH:MM:SS.cc (for example ?time=20:15:00.00).', false);
        } else if (outcome === 1) {
            say('The show stopped with an error (the browser\'s console has the details).', true);
        } else {
            say('The show is over.', true);
        }
    }

    /// Starts a show, or the replay in `replay` (bytes) when it is given.
    function play(replay) {
        notice.hidden = true;
        layout();
        Object.assign(state, {frames: 0, waits: 0, lastWait: null, ended: false,
                              replay: Boolean(replay)});
        input.focus();
        const time = new URLSearchParams(location.search).get('time') || '';
        if (replay) {
            replayMemory = _malloc(Math.max(replay.length, 1));
            HEAPU8.set(replay, replayMemory);
        }
        ccall('bigdeal_play', 'number', ['string', 'number', 'number'],
              [time, replayMemory, replay ? replay.length : 0], {async: true}).then(finished);
    }

    /// Ends the show that plays, if one does, then calls `start`.
    function stopThen(start) {
        if (!host) {
            start();
            return;
        }
        next = start;
        _bigdeal_stop(host);
        wakeShow();
    }

    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    input.addEventListener('input', onInput);
    input.addEventListener('compositionend', onCompositionEnd);
    // A tap on the picture opens a phone's on-screen keyboard.
    stage.addEventListener('pointerup', () => input.focus());
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    document.getElementById('screenshot').addEventListener('click', saveScreenshot);
    again.addEventListener('click', () => play());
    clearInput();
    layout();

    Module.onRuntimeInitialized = () => play();
    Module.onAbort = (reason) => {
        host = 0;
        say(`The show could not go on (${reason}).`, false);
    };

    return {
        showPicture,
        bell,
        play,
        stopThen,
        say,
        hostStarted(pointer) {
            host = pointer;
        },
        sleepUntilKey() {
            state.idle = true;
            return new Promise((resolve) => {
                wake = resolve;
            });
        },
        async pause(milliseconds) {
            state.pausing = true;
            await new Promise((resolve) => setTimeout(resolve, milliseconds));
            state.pausing = false;
        },
    };
})();
