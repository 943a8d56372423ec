// The page's side of the web host: the picture, the screen's text for screen readers, the
// keyboard and the page's text input, the buttons, the bell, and the state that the page shows
// to whoever watches it (a test, a measurement). It runs ahead of the compiled show inside
// bigdeal.js.
var bigdealPage = (function () {
    'use strict';

    const stage = document.getElementById('stage');
    const screen = document.getElementById('screen');
    const picture = document.getElementById('picture');
    const input = document.getElementById('keys');
    const rowsBlock = document.getElementById('rows');
    const spokenRegions = [document.getElementById('spoken'), document.getElementById('spoken-next')];
    const notice = document.getElementById('notice');
    const noticeText = document.getElementById('notice-text');
    const again = document.getElementById('again');
    const fullscreenButton = document.getElementById('fullscreen');
    const screenshotButton = document.getElementById('screenshot');
    const muteButton = document.getElementById('mute');

    // The host's WaitKind and speech::Announcement::Kind by number, and the modifier bits of
    // bigdeal_key.
    const waitNames = ['key', 'line', 'edit', 'end'];
    const announcementNames = ['none', 'wait', 'typed', 'end'];
    const shiftBit = 1;
    const ctrlBit = 2;
    const altBit = 4;

    /// What the page is doing, for tests and measurements: `idle` while the show waits for a
    /// key with every key it was given consumed, `pausing` during the pause after a break,
    /// `ended` once the show is over; `waits` counts the pictures shown at a wait (not those
    /// of each change while a line is typed), `lastWait` says why the last one was shown;
    /// `firstFrameMs` is when the frame that first showed a picture of the show left the page
    /// for the screen, `lastFrameMs` when the last picture was put into the page's canvas;
    /// `continuing` holds while a kept show's keys are played again, and `caughtUpMs` says how
    /// long that took until the player had the keyboard.
    /// `said` is what the page last gave screen readers to say, `saidCount` how often it did.
    const state = {
        frames: 0,
        waits: 0,
        lastWait: null,
        idle: false,
        pausing: false,
        ended: false,
        bells: 0,
        bellsHeard: 0,
        muted: false,
        firstFrameMs: null,
        lastFrameMs: null,
        continuing: false,
        caughtUpMs: null,
        said: '',
        saidCount: 0,
    };
    window.bigdeal = state;

    let host = 0;  // the WebHost of the show that plays; 0 while none does
    let wake = null;  // resolves the show's sleep at a key-wait
    let pending = [];  // what was typed before the show started, for it to take in order
    let audio = null;
    let screenshots = 0;
    const waitWatchers = [];  // told of every wait of a show, its kind's name
    const openers = [];  // what may take the page's start instead of a new show
    let continuedAt = 0;  // when the kept show that plays was started

    // ---- The picture ----

    const pictureContext = picture.getContext('2d', {alpha: false});
    // Made without alpha, so that the canvas is black until the first picture. Desynchronized,
    // a browser that can sends the canvas's frames to the compositor itself, apart from the
    // page's: the page's thread does not wait for the canvas's copy at the page's commit.
    const screenContext = screen.getContext('2d', {alpha: false, desynchronized: true});

    /// Draws `source` into `target` at the target's size as the window does: each pixel
    /// repeated the smallest whole number of times along each axis that reaches the size, then
    /// smoothed down to it, which blends only the pixels at the edges between colours. The
    /// screenshot is drawn so; the screen leaves the smoothing to the browser.
    function drawSharply(source, target) {
        const enlarged = document.createElement('canvas');
        enlarged.width = source.width * Math.max(1, Math.ceil(target.width / source.width));
        enlarged.height = source.height * Math.max(1, Math.ceil(target.height / source.height));
        const enlargedContext = enlarged.getContext('2d', {alpha: false});
        enlargedContext.imageSmoothingEnabled = false;
        enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
        const context = target.getContext('2d', {alpha: false});
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'low';
        context.drawImage(enlarged, 0, 0, target.width, target.height);
    }

    let redrawAsked = false;
    // The device pixels that the page's style gives the screen's canvas; 0 until it has.
    let deviceWidth = 0;
    let deviceHeight = 0;
    // The part of the picture that changed since it was last drawn into the screen's canvas,
    // from its left, top, right and bottom edges; empty when left is not less than right.
    const unshown = {left: 0, top: 0, right: 0, bottom: 0};

    function markUnshown(left, top, right, bottom) {
        if (unshown.left >= unshown.right) {
            Object.assign(unshown, {left, top, right, bottom});
            return;
        }
        unshown.left = Math.min(unshown.left, left);
        unshown.top = Math.min(unshown.top, top);
        unshown.right = Math.max(unshown.right, right);
        unshown.bottom = Math.max(unshown.bottom, bottom);
    }

    /// The picture into the screen's canvas, only while the browser renders a frame (in an
    /// animation frame or a resize observed), so that the frame painted next shows it. Until the
    /// show's first picture, and until the canvas has its size, the canvas stays black.
    ///
    /// The canvas holds the picture with each pixel repeated the smallest whole number of times
    /// along each axis that covers the device pixels the canvas takes; the browser's compositor
    /// scales that down to them with smoothing (on the graphics processor where there is one),
    /// which blends only the device pixels across the edges between colours, at most one. The
    /// page's own thread only repeats pixels, into a canvas whose size changes with the page's,
    /// and only those of the part of the picture that changed: a key typed changes a cell or two.
    function drawScreen() {
        if (deviceWidth === 0 || picture.width === 0) {
            return;
        }
        const across = Math.max(1, Math.ceil(deviceWidth / picture.width));
        const down = Math.max(1, Math.ceil(deviceHeight / picture.height));
        const width = picture.width * across;
        const height = picture.height * down;
        if (screen.width !== width || screen.height !== height) {
            // A canvas given a new size is cleared.
            screen.width = width;
            screen.height = height;
            markUnshown(0, 0, picture.width, picture.height);
        }
        if (unshown.left >= unshown.right) {
            return;
        }
        const changedWidth = unshown.right - unshown.left;
        const changedHeight = unshown.bottom - unshown.top;
        screenContext.imageSmoothingEnabled = false;
        screenContext.drawImage(picture, unshown.left, unshown.top, changedWidth, changedHeight,
                                unshown.left * across, unshown.top * down, changedWidth * across,
                                changedHeight * down);
        unshown.right = unshown.left;
        if (state.firstFrameMs === null) {
            afterFrame(() => {
                state.firstFrameMs ??= performance.now();
            });
        }
    }

    /// Calls `then` once the frame being rendered has gone to the compositor: a task posted
    /// now runs after the rendering task, ahead of the page's other tasks where the browser
    /// can order them.
    function afterFrame(then) {
        if (window.scheduler && scheduler.postTask) {
            scheduler.postTask(then, {priority: 'user-blocking'});
            return;
        }
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            channel.port1.close();
            then();
        };
        channel.port2.postMessage(null);
    }

    /// The picture is drawn once per frame that the browser paints, however many pictures the
    /// show gave since the last one.
    function redraw() {
        if (redrawAsked) {
            return;
        }
        redrawAsked = true;
        requestAnimationFrame(() => {
            redrawAsked = false;
            drawScreen();
        });
    }

    /// The page's style sizes the screen's canvas, at 4:3 and as large as the page allows,
    /// before the first picture; the picture is drawn again at the new size in the same frame,
    /// which is painted after the resize observers ran (a canvas resized is black until then).
    function fitCanvas(width, height) {
        if (width !== deviceWidth || height !== deviceHeight) {
            deviceWidth = width;
            deviceHeight = height;
            drawScreen();
        }
    }

    /// The device pixels of a box's side: the browser's own count where it gives one that
    /// agrees with the box and the pixel ratio (an emulated ratio is missing from it).
    function devicePixels(exact, cssPixels) {
        const estimate = cssPixels * (window.devicePixelRatio || 1);
        return exact !== undefined && Math.abs(exact - estimate) <= 1 ? exact : Math.round(estimate);
    }

    /// The canvas's box follows the page's size; its device pixels follow the page's zoom and
    /// the screen the window is on too, which may leave the box as it is.
    function watchCanvasSize() {
        let box = null;
        const observer = new ResizeObserver((entries) => {
            const entry = entries[0];
            const exact = entry.devicePixelContentBoxSize ? entry.devicePixelContentBoxSize[0] : {};
            box = entry.contentBoxSize[0];
            fitCanvas(devicePixels(exact.inlineSize, box.inlineSize),
                      devicePixels(exact.blockSize, box.blockSize));
        });
        const watchRatio = () => {
            matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
                if (box) {
                    fitCanvas(devicePixels(undefined, box.inlineSize), devicePixels(undefined, box.blockSize));
                }
                watchRatio();
            }, {once: true});
        };
        watchRatio();
        try {
            observer.observe(screen, {box: 'device-pixel-content-box'});
        } catch (error) {
            observer.observe(screen);
        }
    }

    // The show's pixels as the picture's canvas takes them, made again only when they move (the
    // show's memory grows) or the picture changes its size.
    let pixels = null;

    /// A canvas whose context the browser lost and gave back (its memory was needed, its
    /// graphics processor was reset) is blank: since each picture changes only a part of the
    /// canvases, the whole picture goes into both again.
    function watchCanvasLoss() {
        picture.addEventListener('contextrestored', () => {
            if (host && pixels && pixels.data.buffer === HEAPU8.buffer) {
                pictureContext.putImageData(pixels, 0, 0);
            }
            markUnshown(0, 0, picture.width, picture.height);
            redraw();
        });
        screen.addEventListener('contextrestored', () => {
            markUnshown(0, 0, picture.width, picture.height);
            redraw();
        });
    }

    /// The show's picture, of which the rectangle `changed*` changed since the last one (all
    /// of it when it changed its size).
    function showPicture(rgba, width, height, changedLeft, changedTop, changedWidth, changedHeight,
                         waitKind, text, announcementKind, announcement) {
        const resized = picture.width !== width || picture.height !== height;
        if (resized) {
            // A canvas given a new size is cleared.
            picture.width = width;
            picture.height = height;
        }
        if (!pixels || pixels.data.buffer !== HEAPU8.buffer || pixels.data.byteOffset !== rgba ||
            pixels.width !== width || pixels.height !== height) {
            pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
        }
        if (resized) {
            pictureContext.putImageData(pixels, 0, 0);
            markUnshown(0, 0, width, height);
            redraw();
        } else if (changedWidth > 0 && changedHeight > 0) {
            pictureContext.putImageData(pixels, 0, 0, changedLeft, changedTop, changedWidth, changedHeight);
            markUnshown(changedLeft, changedTop, changedLeft + changedWidth, changedTop + changedHeight);
            redraw();
        }
        const now = performance.now();
        state.frames += 1;
        state.lastWait = waitNames[waitKind];
        if (state.lastWait !== 'edit') {
            state.waits += 1;
            restartInput();
        }
        state.lastFrameMs = now;
        showText(text.split('\n').slice(0, -1), announcementNames[announcementKind], announcement);
        if (state.lastWait !== 'edit') {
            waitWatchers.forEach((watch) => watch(state.lastWait, {stopping: next !== null}));
        }
    }

    // ---- The part of the page that an on-screen keyboard leaves in sight ----

    // A keyboard shrinks the page (Chrome for Android, as the page's viewport asks it to) or
    // covers its lower part (iOS Safari); either way the visual viewport is what stays in
    // sight, and the page is laid out in it, so that the row the show asks on stays above
    // the keyboard. A page zoomed in by the player is left as it is.
    const touchScreen = window.matchMedia('(pointer: coarse)');
    const tallestSight = new Map();  // the tallest sight seen at each width of the page

    function fitSight() {
        const view = window.visualViewport;
        const zoomed = !view || view.scale > 1.01;
        const height = zoomed ? window.innerHeight : view.height;
        const top = zoomed ? 0 : view.offsetTop;
        const tallest = Math.max(tallestSight.get(window.innerWidth) || 0, height);
        tallestSight.set(window.innerWidth, tallest);
        const style = document.documentElement.style;
        style.setProperty('--sight-height', `${height}px`);
        style.setProperty('--sight-top', `${top}px`);
        const keyboardOpen = touchScreen.matches && document.activeElement === input &&
            height < 0.8 * tallest;
        document.body.classList.toggle('keyboard', keyboardOpen);
    }

    function watchSight() {
        if (window.visualViewport) {
            visualViewport.addEventListener('resize', fitSight);
            visualViewport.addEventListener('scroll', fitSight);
        }
        window.addEventListener('resize', fitSight);
        input.addEventListener('focus', fitSight);
        input.addEventListener('blur', fitSight);
        fitSight();
    }

    // ---- The screen's text, for screen readers ----

    // The host gives with each picture its rows as a screen reader reads them, and what to say
    // of it: at a wait and at the end at once, the line being typed once the typing pauses.
    let typingTimer = 0;
    const typingPause = 700;  // ms after the last change of a typed line before it is said
    let nextRegion = 0;

    function setRows(rows) {
        while (rowsBlock.children.length < rows.length) {
            rowsBlock.appendChild(document.createElement('div'));
        }
        [...rowsBlock.children].forEach((line, index) => {
            const row = rows[index] || '';
            if (line.textContent !== row) {
                line.textContent = row;
            }
        });
    }

    /// The two live regions take turns, each emptied before it speaks again, so that a text
    /// said as it was said last time is an addition that is said again.
    function say(text) {
        const region = spokenRegions[nextRegion];
        nextRegion = 1 - nextRegion;
        spokenRegions[nextRegion].textContent = '';
        region.textContent = text;
        state.said = text;
        state.saidCount += 1;
    }

    function showText(rows, kind, announcement) {
        setRows(rows);
        if (kind === 'none') {
            return;
        }
        // Whatever comes now replaces a typed line not yet said.
        clearTimeout(typingTimer);
        if (kind === 'typed') {
            if (announcement !== '') {
                typingTimer = setTimeout(() => say(announcement), typingPause);
            }
            return;
        }
        say(announcement);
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
            return call(pointer, size - 1);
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

    /// Whether keys now go to a show: one plays, or one is about to start and keeps them.
    function takingKeys() {
        return host !== 0 || !state.ended;
    }

    /// Gives the show a key; true when it took it. Before the show starts, the key is kept
    /// for it and counted as taken.
    function sendKey(name, modifiers) {
        if (!host) {
            if (state.ended) {
                return false;
            }
            pending.push(() => sendKey(name, modifiers));
            return true;
        }
        const taken = withUtf8(name, (pointer) => _bigdeal_key(host, pointer, modifiers)) !== 0;
        if (taken) {
            wakeShow();
        }
        return taken;
    }

    /// Gives the show typed characters; the number of keys it took.
    function sendText(text) {
        if (!host) {
            if (state.ended) {
                return 0;
            }
            pending.push(() => sendText(text));
            return [...text].length;
        }
        const keys = withUtf8(text, (pointer) => _bigdeal_text(host, pointer));
        if (keys > 0) {
            wakeShow();
        }
        return keys;
    }

    function givePending() {
        const kept = pending;
        pending = [];
        kept.forEach((give) => give());
    }

    /// The page's own keys, which work whatever has the focus; true when the key was one.
    function pageCommand(event, modifiers) {
        const plain = (modifiers & (shiftBit | ctrlBit | altBit)) === 0;
        const toggle = plain && event.key === 'F11' || (modifiers & altBit) !== 0 && event.key === 'Enter';
        const shot = event.key === 'PrintScreen' || (modifiers & ctrlBit) !== 0 && event.key === 'F5' ||
            plain && event.key === 'F12';
        const toButtons = plain && event.key === 'F10';
        if (!toggle && !shot && !toButtons) {
            return false;
        }
        event.preventDefault();
        if (event.repeat) {
            return true;
        }
        if (toggle) {
            toggleFullscreen();
        } else if (shot) {
            saveScreenshot();
        } else {
            focusButtons();
        }
        return true;
    }

    /// Tab is one of the show's keys, so the buttons have a key of their own, F10 as a menu
    /// bar has; there Tab, Enter and Space work as on any page, and Esc gives the show its
    /// keys back. Tab and Shift+Tab go round the buttons: past the last, the browser would
    /// give the focus to the show's text input, and the Tabs after that to the show.
    function onButtonKey(event) {
        if (event.key === 'Escape') {
            event.preventDefault();
            input.focus();
        } else if (event.key === 'Tab') {
            const buttons = shownButtons();
            const [edge, across] = event.shiftKey ? [buttons[0], buttons.at(-1)] : [buttons.at(-1), buttons[0]];
            if (event.target === edge) {
                event.preventDefault();
                across.focus();
            }
        }
    }

    /// The buttons (and the pace's choice) that can be seen now, in their order on the page.
    function shownButtons() {
        return [...document.querySelectorAll('#bar button, #bar select')].filter((button) =>
            button.getClientRects().length > 0 && getComputedStyle(button).visibility !== 'hidden');
    }

    /// The first button there is: the one for another show once a show has ended.
    function focusButtons() {
        const offered = !notice.classList.contains('quiet') && !again.hidden;
        (offered ? again : fullscreenButton).focus();
    }

    function onKeyDown(event) {
        // Keys that make part of a composition reach the text input; its changes type them.
        if (event.isComposing || event.keyCode === 229) {
            return;
        }
        const modifiers = modifiersOf(event);
        if (pageCommand(event, modifiers)) {
            return;
        }
        if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement) {
            onButtonKey(event);
            return;
        }
        if (!takingKeys()) {
            return;
        }
        const taken = sendKey(keyName(event, modifiers), modifiers);
        // A character that the show cannot take is dropped, not left to the text input.
        if (taken || isCharacter(event.key) && (modifiers & (ctrlBit | altBit)) === 0) {
            event.preventDefault();
            restartInput();
        }
    }

    // ---- The text input, which on-screen keyboards type into ----

    // The text input holds a blank and then what was typed into it since the show last took a
    // key or started a line: a keyboard's suggestions and corrections replace words in it, and
    // its Backspace always has something to delete. Each character remembers how many keys
    // the show took for it, so that deleting it deletes as many; deleting the blank deletes
    // one, as Backspace does.
    const blank = ' ';
    let typed = [{character: blank, keys: 1}];
    let composing = false;
    let restartAfterComposing = false;

    function restartInput() {
        if (composing) {
            restartAfterComposing = true;
            return;
        }
        restartAfterComposing = false;
        typed = [{character: blank, keys: 1}];
        if (input.value !== blank) {
            input.value = blank;
        }
        if (document.activeElement === input) {
            input.setSelectionRange(blank.length, blank.length);
        }
    }

    /// Whatever the kind of change (typed, composed, a suggestion taken, a word or a line
    /// deleted, a deletion forwards), the input now holds a new text: the show's line is made
    /// the same by deleting, with Backspace, what follows the part that stayed, and typing
    /// what now follows it. A letter and the combining marks after it are the one letter that
    /// the input shows ("a" and a diaeresis type "ä").
    function followInput() {
        const now = [...input.value.normalize('NFC')];
        let kept = 0;
        while (kept < typed.length && kept < now.length && typed[kept].character === now[kept]) {
            ++kept;
        }
        const deletions = typed.slice(kept).reduce((sum, entry) => sum + entry.keys, 0);
        typed = typed.slice(0, kept);
        for (let i = 0; i < deletions; ++i) {
            sendKey('Backspace', 0);
        }
        for (const character of now.slice(kept)) {
            typed.push({character, keys: sendText(character)});
        }
    }

    function onInput(event) {
        if (event.inputType === 'insertLineBreak') {
            sendKey('Enter', 0);
            restartInput();
            return;
        }
        followInput();
        // At a key-wait every character is an answer of its own.
        if (state.lastWait !== 'edit' && state.lastWait !== 'line') {
            restartInput();
        } else if (!composing && (input.value === '' || !input.value.startsWith(blank))) {
            restartInput();
        }
    }

    function onCompositionStart() {
        composing = true;
    }

    function onCompositionEnd() {
        composing = false;
        followInput();
        if (restartAfterComposing || state.lastWait !== 'edit' && state.lastWait !== 'line') {
            restartInput();
        }
    }

    // ---- Taps and clicks on the picture ----

    /// A tap or click on the picture gives the keyboard to the text input, which opens a
    /// phone's on-screen keyboard, and keeps it there: the browser's own handling of the
    /// press would move the focus to the page, after a touch even once the input has it.
    function keepFocusOnInput(event) {
        if (event.target !== input) {
            event.preventDefault();
        }
        input.focus({preventScroll: true});
    }

    function focusInput() {
        input.focus({preventScroll: true});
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

    /// Full screen came or went, which may take the focus from the text input: the show gets
    /// it back, unless F10 gave it to the buttons meanwhile.
    function onFullscreenChange() {
        if (!(document.activeElement instanceof HTMLButtonElement)) {
            input.focus();
        }
    }

    /// The picture as the page shows it, but never smaller than 640 × 480.
    function saveScreenshot() {
        const shot = document.createElement('canvas');
        shot.width = Math.max(deviceWidth, 640);
        shot.height = Math.round((shot.width * 3) / 4);
        drawSharply(picture, shot);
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

    /// Whether the bell is silenced is kept for the next visit; where the browser keeps nothing
    /// (storage blocked or full) it holds for this visit only.
    const mutedKey = 'bigdeal.muted';

    /// The button keeps its words, and so its size: pressed, it silences the bell.
    function showMuted() {
        muteButton.setAttribute('aria-pressed', String(state.muted));
    }

    function toggleMute() {
        state.muted = !state.muted;
        showMuted();
        try {
            localStorage.setItem(mutedKey, state.muted ? '1' : '0');
        } catch (error) {
            // Not kept: the choice holds until the page is left.
        }
        input.focus();
    }

    function readMuted() {
        try {
            state.muted = localStorage.getItem(mutedKey) === '1';
        } catch (error) {
            state.muted = false;
        }
        showMuted();
    }

    /// A short, soft 800 Hz tone like the PC speaker's: a square wave of its first odd
    /// harmonics, faded in and out so that it does not click.
    function bell() {
        state.bells += 1;
        if (state.muted) {
            return;
        }
        state.bellsHeard += 1;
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

    /// A line beside the buttons, in room that the page keeps for it, so that the picture
    /// stays as large. Full screen ends, as a window closes at the end of the show, so that
    /// the line is seen.
    function tell(text, offerAgain) {
        noticeText.textContent = text;
        again.hidden = !offerAgain;
        notice.classList.remove('quiet');
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        }
        if (offerAgain) {
            again.focus();
        }
    }

    let replayMemory = 0;  // the replay that plays, in the show's memory
    let next = null;  // what finished() starts instead of saying that the show is over

    function clearNotice() {
        noticeText.textContent = '';
        notice.classList.add('quiet');
    }

    function timeAsked() {
        return new URLSearchParams(location.search).get('time') || '';
    }

    /// `text` in quotes, each character that cannot be seen written out; a long one shortened,
    /// so that the sentence that quotes it stays short.
    function quoted(text) {
        const longest = 40;
        const characters = [...text];
        return JSON.stringify(characters.length > longest ? `${characters.slice(0, longest).join('')}…` : text);
    }

    function finished(outcome) {
        host = 0;
        wake = null;
        pending = [];
        state.idle = false;
        state.ended = true;
        _free(replayMemory);
        replayMemory = 0;
        if (next) {
            const start = next;
            next = null;
            start();
        } else if (outcome === 3) {
            tell('Die Wiederholung lässt sich nicht abspielen.', false);
        } else if (outcome === 2) {
            tell(`Die Adresse verlangt die Uhrzeit ${quoted(timeAsked())}, die keine ` +
                 'Tageszeit der Form HH:MM:SS.cc ist (zum Beispiel ?time=20:15:00.00).', false);
        } else if (outcome === 1) {
            tell('Die Show brach mit einem Fehler ab (Einzelheiten in der Konsole des Browsers).',
                 true);
        } else {
            tell('Die Show ist zu Ende.', true);
        }
    }

    /// Starts a show, or the replay in `replay` (bytes) when it is given; with `continuing`,
    /// `replay` is the record of a kept show, which goes on where it was left.
    function play(replay, {continuing = false} = {}) {
        clearNotice();
        Object.assign(state, {frames: 0, waits: 0, lastWait: null, ended: false,
                              replay: Boolean(replay) && !continuing, continuing, caughtUpMs: null});
        input.focus();
        if (replay) {
            replayMemory = _malloc(Math.max(replay.length, 1));
            HEAPU8.set(replay, replayMemory);
        }
        if (continuing) {
            continuedAt = performance.now();
            ccall('bigdeal_continue', 'number', ['number', 'number'], [replayMemory, replay.length],
                  {async: true}).then(finished);
            return;
        }
        withUtf8(timeAsked(), (pointer, length) => {
            ccall('bigdeal_play', 'number', ['number', 'number', 'number', 'number'],
                  [pointer, length, replayMemory, replay ? replay.length : 0], {async: true})
                .then(finished);
        });
    }

    /// The page's start: the first opener that takes it (a game in the address, a kept show
    /// offered), else a new show.
    function start() {
        if (!openers.some((open) => open())) {
            play();
        }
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

    /// The keys typed while the show loaded, then what an on-screen keyboard typed meanwhile.
    function takeEarlyKeys() {
        const early = window.bigdealEarlyKeys;
        if (early) {
            early.stop();
            early.events.forEach(onKeyDown);
        }
        if (input.value !== blank) {
            followInput();
        }
    }

    function listen() {
        window.addEventListener('keydown', onKeyDown);
        document.addEventListener('fullscreenchange', onFullscreenChange);
        input.addEventListener('input', onInput);
        input.addEventListener('compositionstart', onCompositionStart);
        input.addEventListener('compositionend', onCompositionEnd);
        stage.addEventListener('mousedown', keepFocusOnInput);
        for (const type of ['pointerup', 'touchend', 'mouseup', 'click']) {
            stage.addEventListener(type, focusInput);
        }
        fullscreenButton.addEventListener('click', toggleFullscreen);
        screenshotButton.addEventListener('click', saveScreenshot);
        muteButton.addEventListener('click', toggleMute);
        again.addEventListener('click', () => play());
    }

    readMuted();
    listen();
    watchSight();
    watchCanvasSize();
    watchCanvasLoss();
    takeEarlyKeys();

    Module.onRuntimeInitialized = start;
    Module.onAbort = (reason) => {
        host = 0;
        tell(`Die Show konnte nicht weiterlaufen (${reason}).`, false);
    };

    return {
        showPicture,
        bell,
        play,
        stopThen,
        tell,
        hostStarted(pointer) {
            host = pointer;
            if (host) {
                givePending();
            }
        },
        /// `watch(waitName, {stopping})` is called at every wait of a show, after its picture;
        /// `stopping` tells that the show is being ended for another.
        watchWaits(watch) {
            waitWatchers.push(watch);
        },
        /// `open()` is asked at the start, in the order given, whether it starts the page
        /// itself; true when it does.
        addOpener(open) {
            openers.push(open);
        },
        sleepUntilKey() {
            if (state.continuing) {
                state.continuing = false;
                state.caughtUpMs = performance.now() - continuedAt;
            }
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
