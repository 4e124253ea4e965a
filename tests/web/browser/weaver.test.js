// The MORVA page in Debian's chromium, against weaver-render: the same seed
// and size give the same pixels, the mouse and keys do what they do in the
// window, a saved carpet is made again by the tool.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests } = require("./support");
const { decodePng } = require("./png");

const WEAVER_RENDER = process.env.WEAVER_RENDER;
const env = pageTests("weaver", ["WEAVER_RENDER"]);

// A page with its console watched: every error is a failure of the test.
async function open(hash, { width = 480, height = 300, scale = 1 } = {}) {
    const page = await env.open(hash, { width, height, scale });
    await page.waitForFunction(() => window.Module && Module.host);
    return page;
}

async function images(page, atLeast, timeout = 30000) {
    await page.waitForFunction((n) => Number(document.body.dataset.images || 0) >= n, atLeast, { timeout });
}

const shown = (page) => page.evaluate(() => Number(document.body.dataset.images || 0));

// The canvas as shown, read by whichever thread draws on it.
async function canvasPixels(page) {
    const { width, height, data } = await page.evaluate(async () => {
        const { width, height, data: bytes } = await window.engine.pixels();
        let s = "";
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return { width, height, data: btoa(s) };
    });
    return { width, height, rgba: Buffer.from(data, "base64") };
}

function render(args) {
    const out = path.join(env.scratch, `render-${Math.random().toString(36).slice(2)}.png`);
    execFileSync(WEAVER_RENDER, [...args, "--out", out], { stdio: ["ignore", "ignore", "pipe"] });
    return decodePng(fs.readFileSync(out));
}

function differing(a, b) {
    assert.equal(a.width, b.width, "widths differ");
    assert.equal(a.height, b.height, "heights differ");
    let n = 0;
    for (let i = 0; i < a.rgba.length; i += 4)
        if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) n++;
    return n;
}

test("the page opens covered by its info text, titled as the window, with no console error", async () => {
    const page = await open("");
    assert.equal(await page.title(), "MORVA");
    assert.equal(await page.isVisible("#info"), true);
    assert.match(await page.textContent("#info"), /Right : Show\/Hide this Info/);
    await page.waitForTimeout(300);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("a link's carpet equals weaver-render's PNG of the same seed and size, pixel for pixel", async () => {
    const cases = [
        { seed: 7, size: [320, 200], scale: 1 },
        { seed: 123456, size: [320, 200], scale: 1 },
        { seed: 4000000000, size: [320, 200], scale: 1 },
        { seed: 7, size: [500, 260], scale: 2 },
        { seed: 99, size: [500, 260], scale: 2 },
        { seed: 31337, size: [500, 260], scale: 1 },
    ];
    for (const c of cases) {
        const [w, h] = c.size;
        const page = await open(`#seed=${c.seed}&size=${w}x${h}`, { scale: c.scale, width: 400, height: 300 });
        await images(page, 1);
        const onCanvas = await canvasPixels(page);
        const made = render(["--seed", String(c.seed), "--size", `${w}x${h}`]);
        assert.equal(differing(onCanvas, made), 0, `seed ${c.seed} at ${w}x${h}, device pixel ratio ${c.scale}`);
        assert.equal(await page.isVisible("#info"), false);
        // It stays until clicked: no second image comes.
        await page.waitForTimeout(1500);
        assert.equal(await shown(page), 1);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});

test("the right button starts the images, the left pauses after the current one and continues", async () => {
    const page = await open("#seed=5", { width: 200, height: 120 });
    // The engine hears the input at its next pump and the page shows the
    // effect after that: each is waited for, within a bound.
    await page.mouse.click(50, 50, { button: "right" });
    await page.waitForSelector("#info", { state: "hidden", timeout: 5000 });
    await images(page, 2);
    const beeps = await page.evaluate(() => Module.host.beeps);
    await page.mouse.click(50, 50);
    const atPause = await shown(page);
    await page.waitForFunction((b) => Module.host.beeps > b, beeps, { timeout: 5000 });
    await page.waitForTimeout(3000);
    // The image under way when clicked may still finish; no further one starts.
    const paused = await shown(page);
    assert.ok(paused <= atPause + 1, `${paused - atPause} images after the pause`);
    await page.mouse.click(50, 50);
    await images(page, paused + 1);
    // The right button brings the text back and stops.
    await page.mouse.click(50, 50, { button: "right" });
    await page.waitForSelector("#info", { state: "visible", timeout: 5000 });
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("S saves a PNG that weaver-render --replay accepts and makes again exactly", async () => {
    const page = await open("#seed=42&size=300x180");
    await images(page, 1);
    const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("s")]);
    assert.match(download.suggestedFilename(), /^MORVA-\d{4}-\d\d-\d\d-\d{6}-seed42\.png$/);
    const saved = path.join(env.scratch, "saved.png");
    await download.saveAs(saved);
    const file = decodePng(fs.readFileSync(saved));
    assert.equal(file.text["MORVA Seed"], "42");
    assert.equal(file.text["MORVA Size"], "300x180");
    assert.match(file.text["Software"], /^weaver \d/);
    assert.equal(differing(file, await canvasPixels(page)), 0, "the file holds the canvas");
    const again = render(["--replay", saved]);
    assert.equal(differing(file, again), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("a resize of the browser window starts a new carpet at the new size", async () => {
    const page = await open("#seed=3", { width: 240, height: 160 });
    await page.mouse.click(20, 20, { button: "right" });
    await images(page, 1);
    await page.setViewportSize({ width: 300, height: 200 });
    await page.waitForFunction(() => document.getElementById("canvas").width === 300);
    const before = await shown(page);
    await images(page, before + 1);
    const onCanvas = await canvasPixels(page);
    assert.equal(onCanvas.width, 300);
    assert.equal(onCanvas.height, 200);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("a bad address is a short message on a working page", async () => {
    for (const [hash, said] of [["#seed=abc", /seed/], ["#seed=1&size=0x5", /size/], ["#colour=red", /unknown setting "colour"/],
                                ["#seed=99999999999", /seed/], ["#size=100x100", /size needs a seed/]]) {
        const page = await open(hash);
        await page.waitForSelector("#message:not([hidden])");
        assert.match(await page.textContent("#message"), said, hash);
        assert.equal(await page.isVisible("#info"), true, "the page still works");
        await page.mouse.click(50, 50, { button: "right" });
        await images(page, 1);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});

test("the self-contained page opens from a file, with no server, and weaves the same carpet", async () => {
    const page = await env.open("#seed=11&size=200x120", { width: 400, height: 300, standalone: true });
    await images(page, 1);
    assert.equal(differing(await canvasPixels(page), render(["--seed", "11", "--size", "200x120"])), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("a click during a full-HD carpet's cells reaches the engine at once and pauses after the image", async () => {
    const page = await open("#seed=8", { width: 1920, height: 1080 });
    assert.equal(await page.evaluate(() => window.engine.inWorker), true, "the engine runs in a worker");
    await page.mouse.click(50, 50, { button: "right" });
    await images(page, 1, 120000);
    // Right after an image the next tick computes its cells.
    const before = await shown(page);
    await images(page, before + 1, 120000);
    const beeps = await page.evaluate(() => Module.host.beeps);
    await page.mouse.click(50, 50);
    await page.waitForFunction((b) => Module.host.beeps > b, beeps, { timeout: 120000 });
    assert.equal(await shown(page), before + 1, "the pause was heard before the image under way was shown");
    await page.waitForTimeout(3000);
    assert.ok((await shown(page)) <= before + 2, "no image after the one under way");
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("without a worker (?host=page) the page weaves on its own thread as before", async () => {
    for (const standalone of [false, true]) {
        const page = await env.open("?host=page#seed=7&size=320x200", { width: 400, height: 300, standalone });
        await images(page, 1);
        assert.equal(await page.evaluate(() => window.engine.inWorker), false);
        assert.equal(differing(await canvasPixels(page), render(["--seed", "7", "--size", "320x200"])), 0);
        // A click leaves the link's carpet: the next ones fill the window.
        await page.mouse.click(50, 50);
        await images(page, 2);
        const next = await canvasPixels(page);
        assert.deepEqual([next.width, next.height], [400, 300]);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});
