// Writes one of the page's files smaller, as the page downloads it:
// - its scripts (the loader with the page's own code, and the page's two inline scripts): the
//   names inside functions shortened and comments left out, all but the hint that has Chromium
//   compile every function at once; the names at the top level stay, since they are the
//   window's, which the scripts share (Module, bigdealPage, the show's exports);
// - the page itself: its style and markup without comments and indents.
//   node minify.mjs SOURCE TARGET
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const {minify} = createRequire(import.meta.url)('terser');

async function script(code) {
    const result = await minify(code, {
        ecma: 2020,
        compress: {passes: 2},
        format: {comments: /^# allFunctionsCalledOnLoad$/},
    });
    return result.code;
}

function style(code) {
    return code.replace(/\/\*[\s\S]*?\*\//g, '')
        .replace(/\s+/g, ' ')
        .replace(/ ?([{};,]) ?/g, '$1')
        .replace(/: /g, ':')
        .replace(/;}/g, '}')
        .trim();
}

async function page(html) {
    const parts = html.split(/(<script>[\s\S]*?<\/script>|<style>[\s\S]*?<\/style>)/);
    const written = [];
    for (const part of parts) {
        if (part.startsWith('<script>')) {
            written.push(`<script>${await script(part.slice(8, -9))}</script>`);
        } else if (part.startsWith('<style>')) {
            written.push(`<style>${style(part.slice(7, -8))}</style>`);
        } else {
            written.push(part.replace(/<!--[\s\S]*?-->\n?/g, '').replace(/\n\s+/g, '\n'));
        }
    }
    return written.join('');
}

const [source, target] = process.argv.slice(2);
const text = readFileSync(source, 'utf8');
writeFileSync(target, source.endsWith('.html') ? await page(text) : await script(text));
