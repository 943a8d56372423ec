// Key strokes as a browser's keyboard sends them, for the key bytes of a golden game, and
// their delivery to the page as real key events through the browser's input pipeline.

// CDP's modifier bits.
export const alt = 1;
export const ctrl = 2;
export const shift = 8;

/// The US keys for the punctuation of typed lines: character → [code, key code, shifted].
const punctuation = {
    ' ': ['Space', 32, false], ',': ['Comma', 188, false], '.': ['Period', 190, false],
    '-': ['Minus', 189, false], "'": ['Quote', 222, false], '"': ['Quote', 222, true],
    '!': ['Digit1', 49, true], '?': ['Slash', 191, true], '&': ['Digit7', 55, true],
    '%': ['Digit5', 53, true], '+': ['Equal', 187, true], '=': ['Equal', 187, false],
};

/// The German letters where a German layout has them.
const german = {
    'ä': ['Quote', 222], 'ö': ['Semicolon', 192], 'ü': ['BracketLeft', 186], 'ß': ['Minus', 219],
    'Ä': ['Quote', 222], 'Ö': ['Semicolon', 192], 'Ü': ['BracketLeft', 186],
};
const cp437German = {0x84: 'ä', 0x94: 'ö', 0x81: 'ü', 0xe1: 'ß', 0x8e: 'Ä', 0x99: 'Ö', 0x9a: 'Ü'};

/// The stroke of a key that types `character`.
export function characterStroke(character) {
    if (/^[a-z]$/.test(character)) {
        return {key: character, code: `Key${character.toUpperCase()}`,
                keyCode: character.toUpperCase().charCodeAt(0), text: character, modifiers: 0};
    }
    if (/^[A-Z]$/.test(character)) {
        return {key: character, code: `Key${character}`, keyCode: character.charCodeAt(0),
                text: character, modifiers: shift};
    }
    if (/^[0-9]$/.test(character)) {
        return {key: character, code: `Digit${character}`, keyCode: character.charCodeAt(0),
                text: character, modifiers: 0};
    }
    if (punctuation[character]) {
        const [code, keyCode, shifted] = punctuation[character];
        return {key: character, code, keyCode, text: character, modifiers: shifted ? shift : 0};
    }
    if (german[character]) {
        const [code, keyCode] = german[character];
        const upper = character !== character.toLowerCase();
        return {key: character, code, keyCode, text: character, modifiers: upper ? shift : 0};
    }
    throw new Error(`no key stroke for ${JSON.stringify(character)}`);
}

export const enter = {key: 'Enter', code: 'Enter', keyCode: 13, text: '\r', modifiers: 0};
export const ctrlC = {key: 'c', code: 'KeyC', keyCode: 67, modifiers: ctrl};
/// Ctrl+Break: with Ctrl held, the browser calls the Pause key "Cancel".
export const ctrlBreak = {key: 'Cancel', code: 'Pause', keyCode: 3, modifiers: ctrl};

/// The strokes of a golden game's key bytes: Enter as 13, 10 or 13 10; 3 is Ctrl+C; the
/// bytes 0 0 are Ctrl+Break.
export function strokesOf(bytes) {
    const strokes = [];
    for (let i = 0; i < bytes.length; ++i) {
        const byte = bytes[i];
        if (byte === 13 || byte === 10) {
            strokes.push(enter);
            if (byte === 13 && bytes[i + 1] === 10) {
                ++i;
            }
        } else if (byte === 3) {
            strokes.push(ctrlC);
        } else if (byte === 0 && bytes[i + 1] === 0) {
            strokes.push(ctrlBreak);
            ++i;
        } else if (byte >= 32 && byte < 127) {
            strokes.push(characterStroke(String.fromCharCode(byte)));
        } else if (cp437German[byte]) {
            strokes.push(characterStroke(cp437German[byte]));
        } else {
            throw new Error(`no key stroke for the byte ${byte}`);
        }
    }
    return strokes;
}

/// Presses and releases the key as the keyboard would: the event goes through the browser's
/// input handling to the focused element, as a person's key press does.
export async function press(cdp, stroke) {
    const event = {
        key: stroke.key,
        code: stroke.code,
        windowsVirtualKeyCode: stroke.keyCode,
        modifiers: stroke.modifiers,
    };
    const typing = stroke.text !== undefined;
    await cdp.send('Input.dispatchKeyEvent', {
        ...event,
        type: typing ? 'keyDown' : 'rawKeyDown',
        ...(typing ? {text: stroke.text, unmodifiedText: stroke.text} : {}),
    });
    await cdp.send('Input.dispatchKeyEvent', {...event, type: 'keyUp'});
}

/// The keys that WebDriver names otherwise than a browser's key event does: with Ctrl held,
/// Chromium calls Pause "Cancel", which no keyboard has.
const webDriverNames = {Cancel: 'Pause'};

/// The same stroke in Firefox through WebDriver BiDi's key actions, modifiers held around it.
export async function pressInFirefox(page, stroke) {
    const held = [[shift, 'Shift'], [ctrl, 'Control'], [alt, 'Alt']]
        .filter(([bit]) => (stroke.modifiers & bit) !== 0).map(([, name]) => name);
    for (const name of held) {
        await page.keyboard.down(name);
    }
    await page.keyboard.press(webDriverNames[stroke.key] ?? stroke.key);
    for (const name of held.reverse()) {
        await page.keyboard.up(name);
    }
}
