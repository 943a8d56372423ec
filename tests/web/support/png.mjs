// Reads the palette PNGs that `bigdeal --dump` writes (the colour number of every pixel and
// the palette's colours) and a browser's screenshots (the colour of every pixel).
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

/// The image header's fields and the joined image data of a PNG file.
function chunksOf(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) {
        throw new Error('not a PNG file');
    }
    const png = {width: 0, height: 0, depth: 0, colourType: 0, interlaced: false, palette: []};
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            Object.assign(png, {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                                colourType: body[9], interlaced: body[12] !== 0});
        } else if (type === 'PLTE') {
            for (let i = 0; i + 2 < body.length; i += 3) {
                png.palette.push([body[i], body[i + 1], body[i + 2]]);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    return {...png, raw: inflateSync(Buffer.concat(data))};
}

/// The rows of a PNG's image data without their filters, `stride` bytes each.
function unfiltered(raw, stride, height, bytesPerPixel) {
    const rows = Buffer.alloc(stride * height);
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
    return rows;
}

/// {width, height, indices (Uint8Array, row-major), palette ([[r, g, b], ...])}
export function readPalettePng(bytes) {
    const {width, height, depth, colourType, interlaced, palette, raw} = chunksOf(bytes);
    if (colourType !== 3 || interlaced) {
        throw new Error('not a non-interlaced palette PNG');
    }
    const stride = Math.ceil((width * depth) / 8);
    // A palette PNG's filters work on whole bytes.
    const rows = unfiltered(raw, stride, height, 1);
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

/// {width, height, rgb (Buffer, three bytes a pixel, row-major)} of an 8-bit RGB or RGBA PNG,
/// as a browser's screenshot is.
export function readColourPng(bytes) {
    const {width, height, depth, colourType, interlaced, raw} = chunksOf(bytes);
    if (depth !== 8 || (colourType !== 2 && colourType !== 6) || interlaced) {
        throw new Error('not a non-interlaced 8-bit RGB or RGBA PNG');
    }
    const channels = colourType === 2 ? 3 : 4;
    const rows = unfiltered(raw, width * channels, height, channels);
    if (channels === 3) {
        return {width, height, rgb: rows};
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i) {
        rows.copy(rgb, 3 * i, 4 * i, 4 * i + 3);
    }
    return {width, height, rgb};
}
