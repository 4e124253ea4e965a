// PNG files with text chunks, made in the page: the pixels exactly (8-bit
// RGB), the chunks in key order as the desktop programs write them, so that
// the render tools read a saved picture back.
"use strict";

const pngCrcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

function pngCrc(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = pngCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    view.setUint32(8 + data.length, pngCrc(out.subarray(4, 8 + data.length)));
    return out;
}

function latin1(text) {
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
        const c = text.charCodeAt(i);
        out[i] = c < 256 ? c : 0x3f;
    }
    return out;
}

// The moment a picture is made, as the desktop programs write it: ISO 8601
// in UTC, whole seconds.
function pngCreationTime(date = new Date()) {
    return date.toISOString().replace(/\.\d{3}Z$/, "Z");
}

async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

// rgba: width * height * 4 bytes; texts: [[key, value], ...]. A Blob of type image/png.
async function encodePng(rgba, width, height, texts) {
    const rows = new Uint8Array((width * 3 + 1) * height);
    for (let y = 0, o = 0, i = 0; y < height; y++) {
        rows[o++] = 0;  // no filter
        for (let x = 0; x < width; x++, i += 4) {
            rows[o++] = rgba[i];
            rows[o++] = rgba[i + 1];
            rows[o++] = rgba[i + 2];
        }
    }
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, adaptive filters, no interlace
    const parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), pngChunk("IHDR", header)];
    const sorted = [...texts].sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    for (const [key, value] of sorted) {
        const k = latin1(key), v = latin1(value);
        const data = new Uint8Array(k.length + 1 + v.length);
        data.set(k, 0);
        data.set(v, k.length + 1);
        parts.push(pngChunk("tEXt", data));
    }
    parts.push(pngChunk("IDAT", await deflate(rows)));
    parts.push(pngChunk("IEND", new Uint8Array(0)));
    return new Blob(parts, { type: "image/png" });
}

function downloadBlob(blob, name) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}
