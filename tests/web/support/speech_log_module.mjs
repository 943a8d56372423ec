// An output module for speech-dispatcher that speaks into a log: it answers the service's module
// protocol on stdin and stdout, takes each utterance as long as espeak-ng needs to say it in
// German (so that the service queues and cuts speech as with a real voice), and writes one JSON
// line per event to the log named by its first argument: {at, event: 'speak', kind, text},
// {at, event: 'end'} when it has been said, {at, event: 'stop'} when it was cut short, and
// {at, event: 'set', settings}. `at` is the wall clock in milliseconds.
//   node speech_log_module.mjs LOG [CONFIG]   (started by speech-dispatcher)
import {spawn} from 'node:child_process';
import {appendFileSync} from 'node:fs';
import {createInterface} from 'node:readline';

const log = process.argv[2];
// espeak-ng's own rate, which speech-dispatcher's rate 0 stands for.
const kNormalWordsPerMinute = 175;
const kFastestWordsPerMinute = 450;
const kSlowestWordsPerMinute = 80;

const settings = {rate: '0', punctuation_mode: 'none'};
let speaking = null;  // {timer, synthesis} while an utterance is being said

function note(event) {
    appendFileSync(log, `${JSON.stringify({at: Date.now(), ...event})}\n`);
}

function send(...lines) {
    process.stdout.write(lines.map((line) => `${line}\n`).join(''));
}

/// The words per minute for speech-dispatcher's rate (-100 to 100), as its espeak-ng module
/// maps it.
function wordsPerMinute() {
    const rate = Number(settings.rate);
    return Math.round(rate >= 0 ? kNormalWordsPerMinute + rate * (kFastestWordsPerMinute - kNormalWordsPerMinute) / 100
                                : kNormalWordsPerMinute + rate * (kNormalWordsPerMinute - kSlowestWordsPerMinute) / 100);
}

/// The plain text of an utterance: the service hands it over as SSML.
function plainText(data) {
    return data.replace(/<[^>]*>/g, '').replace(/&lt;/g, '<').replace(/&gt;/g, '>')
        .replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');
}

function stopSpeaking(event) {
    if (speaking) {
        clearTimeout(speaking.timer);
        speaking.synthesis.kill();
        speaking = null;
        note({event});
        send(event === 'stop' ? '703 STOP' : '702 END');
    }
}

/// Says the text: as long as espeak-ng's German voice takes for it, counted from its arrival.
function speak(kind, data) {
    stopSpeaking('stop');
    const text = plainText(data);
    const arrived = Date.now();
    note({event: 'speak', kind, text});
    send('200 OK SPEAKING', '701 BEGIN');
    const punctuation = settings.punctuation_mode === 'all' ? ['--punct'] : [];
    const synthesis = spawn('espeak-ng', ['-v', 'de', '-s', String(wordsPerMinute()), ...punctuation,
                                          '--stdout', '--stdin'], {stdio: ['pipe', 'pipe', 'ignore']});
    const current = {timer: null, synthesis};
    speaking = current;
    let bytes = 0;
    synthesis.stdout.on('data', (chunk) => {
        bytes += chunk.length;
    });
    synthesis.on('close', () => {
        if (speaking !== current) {
            return;
        }
        // 16-bit mono at 22050 Hz behind a 44-byte header.
        const seconds = Math.max(0, bytes - 44) / (2 * 22050);
        current.timer = setTimeout(() => stopSpeaking('end'),
                                   Math.max(0, arrived + seconds * 1000 - Date.now()));
    });
    synthesis.stdin.end(kind === 'char' || kind === 'key' ? `${text}\n` : text);
}

// The protocol: one command a line; SPEAK and its kin and the settings are followed by lines
// up to a lone '.', where a leading '.' of a line is doubled.
const kMessages = {SPEAK: 'text', CHAR: 'char', KEY: 'key', SOUND_ICON: 'icon'};
const kBlocks = {SET: ['207 OK RECEIVING SETTINGS', '203 OK SETTINGS RECEIVED'],
                 AUDIO: ['207 OK RECEIVING AUDIO SETTINGS', '203 OK AUDIO INITIALIZED'],
                 LOGLEVEL: ['207 OK RECEIVING LOGLEVEL SETTINGS', '203 OK LOGLEVEL SET']};
let block = null;  // {command, lines} while the lines of a command are read

createInterface({input: process.stdin}).on('line', (line) => {
    if (block) {
        if (line !== '.') {
            block.lines.push(line.startsWith('.') ? line.slice(1) : line);
            return;
        }
        const {command, lines} = block;
        block = null;
        if (kMessages[command]) {
            speak(kMessages[command], lines.join('\n'));
            return;
        }
        if (command === 'SET') {
            for (const setting of lines) {
                const [name, ...value] = setting.split('=');
                settings[name] = value.join('=');
            }
            note({event: 'set', settings: {...settings}});
        }
        send(kBlocks[command][1]);
        return;
    }
    if (kMessages[line]) {
        block = {command: line, lines: []};
        send('202 OK RECEIVING MESSAGE');
    } else if (kBlocks[line]) {
        block = {command: line, lines: []};
        send(kBlocks[line][0]);
    } else if (line === 'INIT') {
        send('299-speaking into a log', '299 OK LOADED SUCCESSFULLY');
    } else if (line === 'LIST VOICES') {
        send('200-de\tde\tnone', '200 OK VOICE LIST SENT');
    } else if (line === 'STOP' || line === 'PAUSE') {
        stopSpeaking('stop');
    } else if (line.startsWith('DEBUG')) {
        send(`200 OK DEBUGGING ${line.split(' ')[1] ?? 'OFF'}`);
    } else if (line === 'QUIT') {
        stopSpeaking('stop');
        send('210 OK QUIT');
        process.exit(0);
    } else {
        send('300 ERR UNKNOWN COMMAND');
    }
}).on('close', () => {
    stopSpeaking('stop');
    process.exit(0);
});
