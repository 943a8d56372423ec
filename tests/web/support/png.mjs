// Reads the palette PNGs that `bigdeal --dump` writes: the colour number of every pixel and
// the palette's colours.
import {inflateSync} from 'node:zlib';

function paeth(left, up, upLeft) {
    const estimate = left + up - upLeft;
    const toLeft = Math.abs(estimate - left);
    const toUp = Math.abs(estimate - up);
    const toUpLeft = Math.abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

/// {width, height, indices (Uint8Array, row-major), palette ([[r, g, b], ...])}
export function readPalettePng(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) {
        throw new Error('not a PNG file');
    }
    let width = 0;
    let height = 0;
    let depth = 0;
    let palette = [];
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            depth = body[8];
            if (body[9] !== 3 || body[12] !== 0) {
                throw new Error('not a non-interlaced palette PNG');
            }
        } else if (type === 'PLTE') {
            palette = [];
            for (let i = 0; i + 2 < body.length; i += 3) {
                palette.push([body[i], body[i + 1], body[i + 2]]);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = Math.ceil((width * depth) / 8);
    const rows = Buffer.alloc(stride * height);
    const bytesPerPixel = 1;  // a palette PNG's filters work on whole bytes
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= bytesPerPixel ? rows[y * stride + x - bytesPerPixel] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const upLeft = y > 0 && x >= bytesPerPixel ? rows[(y - 1) * stride + x - bytesPerPixel] : 0;
            const predictors = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)];
            rows[y * stride + x] = (line[x] + predictors[filter]) & 0xff;
        }
    }
    const indices = new Uint8Array(width * height);
    const perByte = 8 / depth;
    const mask = (1 << depth) - 1;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const byte = rows[y * stride + Math.floor(x / perByte)];
            const shift = 8 - depth * (1 + (x % perByte));
            indices[y * width + x] = (byte >> shift) & mask;
        }
    }
    return {width, height, indices, palette};
}
