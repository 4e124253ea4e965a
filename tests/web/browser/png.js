// Reads a PNG into RGBA pixels and its text chunks: enough for the 8-bit RGB
// and RGBA files the programs and the pages write, checked strictly.
"use strict";

const zlib = require("zlib");

function decodePng(bytes) {
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    signature.forEach((b, i) => { if (bytes[i] !== b) throw new Error("not a PNG"); });
    let width = 0, height = 0, type = -1, at = 8;
    const idat = [], text = {};
    for (;;) {
        const length = bytes.readUInt32BE(at), kind = bytes.toString("latin1", at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        at += 12 + length;
        if (kind === "IHDR") {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0)
                throw new Error(`unsupported PNG: depth ${data[8]}, colour type ${data[9]}, interlace ${data[12]}`);
            type = data[9];
        } else if (kind === "IDAT") {
            idat.push(data);
        } else if (kind === "tEXt") {
            const nul = data.indexOf(0);
            text[data.toString("latin1", 0, nul)] = data.toString("latin1", nul + 1);
        } else if (kind === "zTXt") {
            const nul = data.indexOf(0);
            text[data.toString("latin1", 0, nul)] = zlib.inflateSync(data.subarray(nul + 2)).toString("latin1");
        } else if (kind === "iTXt") {
            const nul = data.indexOf(0);
            let p = nul + 3;
            p = data.indexOf(0, p) + 1;  // language
            p = data.indexOf(0, p) + 1;  // translated keyword
            const body = data.subarray(p);
            text[data.toString("latin1", 0, nul)] = (data[nul + 1] ? zlib.inflateSync(body) : body).toString("utf8");
        } else if (kind === "IEND") {
            break;
        }
    }
    const channels = type === 6 ? 4 : 3, stride = width * channels;
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) throw new Error("bad filter " + filter);
            row[i] = v & 255;
        }
        for (let x = 0; x < width; x++) {
            const o = (y * width + x) * 4;
            rgba[o] = row[x * channels];
            rgba[o + 1] = row[x * channels + 1];
            rgba[o + 2] = row[x * channels + 2];
            rgba[o + 3] = channels === 4 ? row[x * channels + 3] : 255;
        }
        [previous, row] = [row, previous];
    }
    return { width, height, rgba, text };
}

module.exports = { decodePng };
