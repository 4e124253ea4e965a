// Moving pictures in Debian's chromium: a few seconds recorded in each page
// (R, the record button) come down as a file that ffprobe reads whole, about
// as long as the recording, at the drawing's size; and the videos the render
// tools write play in the browser, their last frame the tool's PNG.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, holdKey, accessibilityViolations, engineOf } = require("./support");
const { decodePng } = require("./png");

const WEAVER_RENDER = process.env.WEAVER_RENDER;
const env = pageTests("weaver", ["WEAVER_RENDER"]);

// A page of the site (or its self-contained copy) with its console watched,
// once its first frame is shown.
async function open(name, hash, options) {
    const page = await env.open(hash, { ...options, name });
    await page.waitForFunction(() => window.Module && Module.host && Module.host.presents > 0);
    return page;
}

// What ffprobe finds, every frame decoded.
function probe(file) {
    const out = execFileSync("ffprobe", ["-v", "error", "-count_frames", "-show_entries",
                                         "stream=codec_name,width,height,nb_read_frames:format=duration,format_name",
                                         "-of", "json", file], { encoding: "utf8" });
    const j = JSON.parse(out);
    const s = j.streams[0];
    return { codec: s.codec_name, width: s.width, height: s.height, frames: Number(s.nb_read_frames),
             duration: Number(j.format.duration), format: j.format.format_name };
}

// Records from start() to stop() once the indicator has shown `seconds`;
// the download, saved, and the wall time from the start (the press, and the
// moment the recording was seen under way) to the stop.
async function record(page, start, stop, seconds) {
    const pressed = Date.now();
    await start();
    await page.waitForFunction(() => document.body.dataset.recording === "on");
    const began = Date.now();
    const status = await page.evaluate(() => {
        const s = document.getElementById("recording");
        return { role: s.getAttribute("role"), live: s.getAttribute("aria-live"), hidden: s.hidden, text: s.textContent,
                 pressed: document.getElementById("record").getAttribute("aria-pressed") };
    });
    assert.deepEqual([status.role, status.live, status.hidden, status.pressed], ["status", "polite", false, "true"]);
    assert.match(status.text, /recording, stops by itself after 1:00/);
    await page.waitForFunction((s) => document.querySelector("#recording .clock").textContent.startsWith(`\u25cf 0:0${s}`),
                               seconds, { timeout: 30000 });
    const downloaded = page.waitForEvent("download");
    await stop();
    const stopped = Date.now();
    const download = await downloaded;
    const wall = { most: (stopped - pressed) / 1000, least: (stopped - began) / 1000 };
    const file = path.join(env.scratch, download.suggestedFilename());
    await download.saveAs(file);
    assert.equal(await page.evaluate(() => document.body.dataset.recording), "off");
    assert.equal(await page.evaluate(() => document.getElementById("recording").hidden), true);
    return { name: download.suggestedFilename(), file, wall };
}

// Playable, whole, about as long as the recording and at the drawing's size.
function checkRecording(r, width, height, least) {
    const p = probe(r.file);
    assert.match(p.format, /webm/);
    assert.match(p.codec, /^vp[89]$/);
    assert.deepEqual([p.width, p.height], [width, height]);
    assert.ok(p.frames >= least, `${p.frames} frames`);
    // The recording starts between the press and the indicator and ends with
    // the stop (a 60th of a second either way).
    assert.ok(p.duration <= r.wall.most + 0.05 && p.duration >= r.wall.least - 0.25,
              `${p.duration} s recorded, ${r.wall.least} to ${r.wall.most} s of wall time`);
    return p;
}

// The page's thread draws no frame of a recording: the engine's worker composes them.
function countDrawing() {
    window.drawn = 0;
    const drawImage = CanvasRenderingContext2D.prototype.drawImage;
    CanvasRenderingContext2D.prototype.drawImage = function (...a) {
        window.drawn++;
        return drawImage.apply(this, a);
    };
}

test("R records the carpets: a held key starts once, the next press saves a WebM named as the PNGs", async () => {
    const page = await open("weaver", "#seed=5", { width: 320, height: 200, init: countDrawing });
    await page.mouse.click(50, 50, { button: "right" });  // the images start
    const r = await record(page, () => holdKey(page, "r", 3), async () => {
        assert.deepEqual(await accessibilityViolations(page), [], "while it records");
        await page.keyboard.press("r");
    }, 2);
    assert.match(r.name, /^MORVA-\d{4}-\d\d-\d\d-\d{6}-seed\d+\.webm$/);
    // The reveal moves: many frames, not one held; the worker made them.
    checkRecording(r, 320, 200, 3);
    assert.equal(await page.evaluate(() => window.drawn), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

// How far apart two pictures of the same size are: the mean and the largest
// difference of a colour channel.
function apart(a, b) {
    assert.deepEqual([a.width, a.height], [b.width, b.height]);
    let sum = 0, worst = 0;
    for (let i = 0; i < a.rgba.length; i += 4)
        for (let k = 0; k < 3; k++) {
            const d = Math.abs(a.rgba[i + k] - b.rgba[i + k]);
            sum += d;
            worst = Math.max(worst, d);
        }
    return { mean: sum / (a.width * a.height * 3), worst };
}

test("Zembrano's record button records the drawing and its labels at the drawing's size", async () => {
    const page = await open("zembrano", "", { width: 720, height: 420 });
    const size = await engineOf(page).evaluate(() => JSON.parse(Module.UTF8ToString(Module._zembrano_state())));
    const button = page.locator("#record");
    assert.equal(await button.getAttribute("aria-pressed"), "false");
    const r = await record(page, () => button.click(), async () => {
        await page.keyboard.press(" ");  // the picture stands
        await page.waitForFunction(() => document.body.dataset.paused === "true");
        await button.click();
    }, 2);
    assert.match(r.name, /^zembrano_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_.+\.webm$/);
    checkRecording(r, size.drawingWidth, size.height, 10);
    // The last frame is what a PNG save has: the drawing with its labels.
    const last = path.join(env.scratch, "last.png");
    execFileSync("ffmpeg", ["-v", "error", "-sseof", "-0.3", "-i", r.file, "-frames:v", "1", "-pix_fmt", "rgba", "-y", last]);
    const [saved] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Control+s")]);
    const png = path.join(env.scratch, "saved.png");
    await saved.saveAs(png);
    const d = apart(decodePng(fs.readFileSync(last)), decodePng(fs.readFileSync(png)));
    assert.ok(d.mean < 3, `the last frame is the saved picture, mean difference ${d.mean}`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("the self-contained page records from a file, the engine on the page's thread records itself, and without WebCodecs the media recorder does", async () => {
    const file = await open("weaver", "#seed=6", { width: 200, height: 120, standalone: true });
    const r = await record(file, () => file.keyboard.press("r"), () => file.keyboard.press("r"), 1);
    checkRecording(r, 200, 120, 2);
    assert.deepEqual(file.problems, []);
    await file.context().close();

    const here = await open("weaver", "?host=page#seed=6", { width: 200, height: 120, init: countDrawing });
    const h = await record(here, () => here.keyboard.press("r"), () => here.keyboard.press("r"), 1);
    checkRecording(h, 200, 120, 2);
    assert.ok(await here.evaluate(() => window.drawn) > 0, "composed on the page's thread");
    assert.deepEqual(here.problems, []);
    await here.context().close();

    // On either host: where the engine's worker has no encoder either, the
    // page records what the canvas shows.
    const withoutEncoders = () => {
        delete window.VideoEncoder;
        const PageWorker = window.Worker;
        window.Worker = function (url, options) {
            const script = `delete self.VideoEncoder;\nimportScripts(${JSON.stringify(url)});`;
            return new PageWorker(URL.createObjectURL(new Blob([script], { type: "text/javascript" })), options);
        };
    };
    for (const host of ["?host=page", ""]) {
        const old = await open("weaver", host + "#seed=6", { width: 201, height: 121,
                                                             init: `(${countDrawing})(); (${withoutEncoders})();` });
        const o = await record(old, () => old.keyboard.press("r"), () => old.keyboard.press("r"), 1);
        const p = probe(o.file);
        assert.match(p.format, /webm/);
        assert.deepEqual([p.width, p.height], [202, 122], "an even size for the recorder's formats");
        assert.ok(p.frames > 0);
        assert.ok(await old.evaluate(() => window.drawn) > 0, "composed on the page's thread");
        assert.deepEqual(old.problems, []);
        await old.context().close();
    }
});

test("a recording stops by itself at the limit and saves what it has", async () => {
    const page = await open("weaver", "#seed=7", { width: 160, height: 100 });
    await page.clock.install();
    await page.keyboard.press("r");
    await page.waitForFunction(() => document.body.dataset.recording === "on");
    const [download] = await Promise.all([page.waitForEvent("download"), page.clock.runFor(61000)]);
    const file = path.join(env.scratch, "limit.webm");
    await download.saveAs(file);
    assert.match(await page.textContent("#message"), /the 1:00 limit/);
    const p = probe(file);
    assert.ok(Math.abs(p.duration - 60) < 0.1, `${p.duration} s`);
    await page.context().close();
});

// The tools' videos in the browser: loaded, of ffprobe's length or frame
// count and of the size asked for; the last frame the finished carpet, pixel
// for pixel for the GIF and the lossless WebM, and for the lossy formats the
// frame ffmpeg decodes (colour conversion apart).
test("weaver-render's MP4, WebM and GIF play in chromium, their last frame the tool's PNG", async () => {
    const args = ["--seed", "3", "--size", "96x64"];
    const png = path.join(env.scratch, "carpet.png");
    execFileSync(WEAVER_RENDER, [...args, "--out", png]);
    const still = decodePng(fs.readFileSync(png));
    const page = await env.browser.newPage();
    await page.goto(env.server.url + "index.html");
    const cases = [
        { ext: "mp4", quality: "normal", type: "video/mp4", exact: false },
        { ext: "webm", quality: "normal", type: "video/webm", exact: false },
        { ext: "mp4", quality: "lossless", type: "video/mp4", exact: false },
        { ext: "webm", quality: "lossless", type: "video/webm", exact: true },
        { ext: "gif", quality: "normal", type: "image/gif", exact: true },
    ];
    for (const c of cases) {
        const what = `${c.ext} ${c.quality}`;
        const file = path.join(env.scratch, `tool-${c.quality}.${c.ext}`);
        execFileSync(WEAVER_RENDER, [...args, "--hold", "0.5", "--fps", "20", "--quality", c.quality, "--video", file],
                     { stdio: ["ignore", "ignore", "pipe"] });
        const p = probe(file);
        const expected = c.exact ? still : (() => {
            const ff = path.join(env.scratch, "ffmpeg-last.png");
            execFileSync("ffmpeg", ["-v", "error", "-sseof", "-0.05", "-i", file, "-frames:v", "1", "-pix_fmt", "rgba", "-y", ff]);
            return decodePng(fs.readFileSync(ff));
        })();
        // Loaded: the video at its last frame, the GIF's last frame decoded.
        const loaded = await page.evaluate(async ({ data, type }) => {
            const bytes = Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0));
            if (type === "image/gif") {
                const decoder = new ImageDecoder({ data: bytes, type });
                await decoder.tracks.ready;
                const frames = decoder.tracks.selectedTrack.frameCount;
                window.clip = (await decoder.decode({ frameIndex: frames - 1 })).image;
                return { width: clip.displayWidth, height: clip.displayHeight, frames };
            }
            const video = (window.clip = document.createElement("video"));
            video.muted = true;
            document.body.appendChild(video);
            video.src = URL.createObjectURL(new Blob([bytes], { type }));
            await new Promise((resolve, reject) => {
                video.onloadeddata = resolve;
                video.onerror = () => reject(new Error("cannot play: " + (video.error && video.error.message)));
            });
            video.currentTime = video.duration - 0.01;
            await new Promise((resolve) => { video.onseeked = resolve; });
            return { width: video.videoWidth, height: video.videoHeight, duration: video.duration, ready: video.readyState };
        }, { data: fs.readFileSync(file).toString("base64"), type: c.type });
        assert.deepEqual([loaded.width, loaded.height], [96, 64], what);
        if (c.type === "image/gif") {
            assert.equal(loaded.frames, p.frames, `${what}: chromium decodes every frame ffprobe counts`);
        } else {
            assert.ok(loaded.ready >= 2, `${what}: a frame to show`);
            assert.ok(Math.abs(loaded.duration - p.duration) < 0.06, `${what}: ${loaded.duration} s, ffprobe ${p.duration} s`);
        }
        // The sought frame may reach the element a moment after the seek: drawn until it matches, within a bound.
        let d = null;
        for (let tries = 0; tries < 50; tries++) {
            const rgba = await page.evaluate(() => {
                const canvas = document.createElement("canvas");
                canvas.width = 96;
                canvas.height = 64;
                const g = canvas.getContext("2d", { willReadFrequently: true });
                g.drawImage(clip, 0, 0);
                return Array.from(g.getImageData(0, 0, 96, 64).data);
            });
            d = apart({ width: 96, height: 64, rgba }, expected);
            if (d.worst <= (c.exact ? 0 : 4)) break;
            await new Promise((r) => setTimeout(r, 100));
        }
        assert.ok(d.worst <= (c.exact ? 0 : 4), `${what}: the last frame is off by ${JSON.stringify(d)}`);
        await page.evaluate(() => { if (clip.remove) clip.remove(); else clip.close(); });
    }
    await page.close();
});
