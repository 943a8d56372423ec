// The golden games and the screens that the native program dumps for them: what the page must
// show at every wait.
import {spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {readPalettePng} from './png.mjs';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const gamesFolder = join(repository, 'tests/golden/games');

/// The native program: BIGDEAL_BINARY, or the ci or release build.
export function nativeProgram() {
    const candidates = [process.env.BIGDEAL_BINARY,
                        join(repository, 'build/ci/src/bigdeal'),
                        join(repository, 'build/release/src/bigdeal')];
    const found = candidates.find((path) => path && existsSync(path));
    if (!found) {
        throw new Error('no native bigdeal: build the ci preset, or set BIGDEAL_BINARY');
    }
    return found;
}

/// {name, time, keys (Buffer)} for every golden game kept as a key script. Games kept as a
/// replay are left out: a replay fixes where the key queue ran empty, which key events sent to
/// a page cannot reproduce.
export function goldenGames() {
    const scripted = (name) => existsSync(join(gamesFolder, name, 'keys'));
    return readdirSync(gamesFolder).sort().filter(scripted).map((name) => ({
        name,
        time: readFileSync(join(gamesFolder, name, 'time'), 'utf8').trim(),
        keys: readFileSync(join(gamesFolder, name, 'keys')),
    }));
}

/// One dumped screen: the header's mode, wait and cursor, the 25 text rows and the picture.
function readScreen(folder, stem) {
    const [header, ...rows] = readFileSync(join(folder, `${stem}.txt`), 'utf8').split('\n');
    const fields = Object.fromEntries(header.split(' ').map((field) => field.split('=')));
    const [cursorRow, cursorColumn] = fields.cursor.split(',').map(Number);
    return {
        mode: Number(fields.mode),
        wait: fields.wait,
        cursorRow,
        cursorColumn,
        rows: rows.slice(0, 25),
        picture: readPalettePng(readFileSync(join(folder, `${stem}.png`))),
    };
}

/// Every screen the native program waits on for these keys at this time, in order.
export function nativeScreens(keys, time) {
    return dumpedScreens(['--time', time], keys);
}

/// Every screen the native program waits on when it plays this replay file, in order.
export function nativeReplayScreens(replayFile) {
    return dumpedScreens(['--replay', replayFile], Buffer.alloc(0));
}

function dumpedScreens(options, keys) {
    const folder = mkdtempSync(join(tmpdir(), 'bigdeal-dumps-'));
    try {
        const run = spawnSync(nativeProgram(), ['--headless', ...options, '--dump', folder],
                              {input: keys, encoding: 'buffer', timeout: 60000});
        if (run.status !== 0) {
            throw new Error(`native bigdeal exited with ${run.status}: ${run.stderr}`);
        }
        return readdirSync(folder).filter((file) => file.endsWith('.txt')).sort()
            .map((file) => readScreen(folder, file.slice(0, -4)));
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}
