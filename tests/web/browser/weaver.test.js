// The MORVA page in Debian's chromium, against weaver-render: the same seed
// and size give the same pixels, the mouse and keys do what they do in the
// window, a saved carpet is made again by the tool.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, holdKey, countFullScreen, engineOf, untilInEngine, canvasPixels } = require("./support");
const { decodePng } = require("./png");

const WEAVER_RENDER = process.env.WEAVER_RENDER;
const env = pageTests("weaver", ["WEAVER_RENDER"]);

// A page with its console watched: every error is a failure of the test.
async function open(hash, { width = 480, height = 300, scale = 1, touch = false, reducedMotion, init } = {}) {
    const page = await env.open(hash, { width, height, scale, touch, reducedMotion, init });
    await page.waitForFunction(() => window.Module && Module.host);
    return page;
}

async function images(page, atLeast, timeout = 30000) {
    await page.waitForFunction((n) => Number(document.body.dataset.images || 0) >= n, atLeast, { timeout });
}

const shown = (page) => page.evaluate(() => Number(document.body.dataset.images || 0));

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
    assert.match(await page.textContent("#info"), /Right button, long press, Enter or Space:\n +Show\/Hide this Info/);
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
    // Before any carpet there is nothing to save.
    const first = await open("");
    await first.keyboard.press("s");
    await first.waitForSelector("#message:not([hidden])");
    assert.equal(await first.textContent("#message"), "no carpet on screen yet");
    await first.context().close();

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
    for (const [hash, said] of [["#seed=abc", /seed: 'abc' is not a whole number 0\.\.4294967295/],
                                ["#seed=1&size=0x5", /size: '0x5' is not WxH with whole numbers 1\.\.16384/],
                                ["#colour=red", /unknown setting 'colour'/], ["#seed=99999999999", /seed/],
                                ["#size=100x100", /size needs a seed/], ["#%", /unknown setting '%'/],
                                ["#seed=%ZZ", /seed: '%ZZ' is not/], ["#seed=1&sweep=maybe", /sweep: 'maybe' is neither on nor off/]]) {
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
    // A file's address works only here: L passes on the part after '#', and says so.
    await page.keyboard.press("l");
    await page.waitForFunction(() => /#seed=11&size=200x120/.test(document.getElementById("message").textContent));
    const said = await page.textContent("#message");
    assert.match(said, /works only on this computer/);
    assert.doesNotMatch(said, /file:/);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("held, S saves one picture and F11 switches full screen once", async () => {
    const page = await open("#seed=42&size=300x180");
    await images(page, 1);
    let downloads = 0;
    page.on("download", () => downloads++);
    await holdKey(page, "s", 5);
    await page.waitForFunction(() => /saved MORVA-/.test(document.getElementById("message").textContent));
    await holdKey(page, "s", 5, ["Control"]);
    await page.waitForTimeout(1000);
    assert.equal(downloads, 2, "one file per press");
    const requests = await countFullScreen(page);
    await holdKey(page, "F11", 5);
    assert.equal(await requests(), 1);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("L gives the address of the carpet on screen, and that address makes the same carpet in a fresh page", async () => {
    // Wider than high: a height-first size would make another carpet.
    for (const scale of [1]) {
        const page = await open("#seed=9", { width: 260, height: 140, scale });
        await page.mouse.click(20, 20, { button: "right" });
        await images(page, 1);
        await page.mouse.click(20, 20);  // no further image once this one is done
        await page.waitForTimeout(600);
        const count = await shown(page);
        await images(page, count);
        await page.keyboard.press("l");
        await page.waitForFunction(() => /#seed=\d+&size=\d+x\d+/.test(document.getElementById("message").textContent));
        const address = /#seed=\d+&size=\d+x\d+/.exec(await page.textContent("#message"))[0];
        const size = /size=(\d+)x(\d+)/.exec(address);
        assert.equal(Number(size[1]), 260 * scale, address);
        assert.equal(Number(size[2]), 140 * scale, address);
        const before = await canvasPixels(page);
        // The carpet made again: its last image is the one on screen only if
        // no image came since.
        if ((await shown(page)) === count) {
            const again = await open(address, { width: 400, height: 300, scale });
            await images(again, 1);
            assert.equal(differing(await canvasPixels(again), before), 0, address);
            await again.context().close();
        }
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});

test("on a touch screen a long press is the right button alone and a tap the left", async () => {
    const page = await open("#seed=5", { width: 200, height: 120, touch: true });
    const touch = (type) => page.dispatchEvent("#stage", type, { pointerType: "touch", clientX: 50, clientY: 50, isPrimary: true });
    await touch("pointerdown");
    await page.waitForFunction(() => document.getElementById("info").hidden);  // the long press started the images
    await page.waitForTimeout(100);
    await touch("pointerup");
    await images(page, 2);
    assert.equal(await page.evaluate(() => Module.host.beeps), 0, "no tap when the finger lifts: it would pause and beep");
    await page.tap("#stage", { position: { x: 50, y: 50 } });
    await page.waitForFunction(() => Module.host.beeps > 0);  // the left button: pause after this image
    assert.equal(await page.isVisible("#info"), false);
    assert.deepEqual(page.problems, []);
    await page.context().close();

    // A first tap, on the info text, starts the images rather than only beep.
    const fresh = await open("#seed=5", { width: 200, height: 120, touch: true });
    await fresh.tap("#stage", { position: { x: 50, y: 50 } });
    await images(fresh, 1);
    assert.equal(await fresh.isVisible("#info"), false);
    assert.equal(await fresh.evaluate(() => Module.host.beeps), 0);
    assert.deepEqual(fresh.problems, []);
    await fresh.context().close();
});

// Each present hands the canvas what is painted: afterwards the canvas holds
// the engine's copy of the raster exactly, also when a frame brings many
// small rectangles (a sweep's short spans), which go over as one.
test("every frame reaches the canvas whole, also one of many small rectangles", async () => {
    const page = await open("#seed=2", { width: 480, height: 300 });
    await engineOf(page).evaluate(() => {
        const host = Module.host, present = host.present;
        // Read through a copy: the page's canvas is for showing, not for reading back.
        const canvas = Module.canvas, copy = new OffscreenCanvas(1, 1);
        const g = copy.getContext("2d", { willReadFrequently: true });
        self.presentCheck = { stale: 0, many: 0, checked: 0 };
        host.present = (rgba, w, h, rects, count) => {
            present(rgba, w, h, rects, count);
            if (w === 0 || h === 0) return;
            if (count > 24) presentCheck.many++;
            copy.width = w;
            copy.height = h;
            g.drawImage(canvas, 0, 0);
            const shown = g.getImageData(0, 0, w, h).data, want = Module.HEAPU8.subarray(rgba, rgba + w * h * 4);
            for (let i = 0; i < shown.length; i += 4) {
                if (shown[i] !== want[i] || shown[i + 1] !== want[i + 1] || shown[i + 2] !== want[i + 2]) {
                    presentCheck.stale++;
                    break;
                }
            }
            presentCheck.checked++;
        };
    });
    await page.mouse.click(20, 20, { button: "right" });
    await images(page, 4);
    const check = await engineOf(page).evaluate(() => self.presentCheck);
    assert.ok(check.many > 0, "no frame of many rectangles came: choose another seed");
    assert.equal(check.stale, 0, `${check.stale} of ${check.checked} frames left part of the canvas stale`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

// On a screen of device scale factor 2 a link's W x H device pixels take
// W/2 x H/2 CSS pixels, one canvas pixel per device pixel: never laid out at
// twice the size and scaled up.
test("on a screen of device scale factor 2 a link's carpet is shown at its own device pixels", async () => {
    const page = await env.openOnScale2("#seed=7&size=300x180", { width: 400, height: 300 });
    await page.waitForFunction(() => window.Module && Module.host);
    await images(page, 1);
    assert.equal(await page.evaluate(() => devicePixelRatio), 2);
    const box = await page.evaluate(() => {
        const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
        return { width: r.width, height: r.height, pixels: [c.width, c.height] };
    });
    assert.deepEqual(box, { width: 150, height: 90, pixels: [300, 180] });
    assert.equal(differing(await canvasPixels(page), render(["--seed", "7", "--size", "300x180"])), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test("a large carpet shows its progress and ends as the tool's; a click or key while it is made cancels it", async () => {
    // Above four million pixels a link's carpet is made unpaced, with its progress in view.
    const hash = "#seed=7&size=2400x1800";
    let page = await open(hash);
    await page.waitForFunction(() => !document.getElementById("progress").hidden);
    assert.match(await page.textContent("#progress-label"), /Making the carpet of seed 7 at 2400x1800/);
    assert.match(await page.textContent("#progress-hint"), /click or press a key to cancel/);
    await images(page, 1, 120000);
    assert.equal(await page.isHidden("#progress"), true);
    assert.equal(differing(await canvasPixels(page), render(["--seed", "7", "--size", "2400x1800"])), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();

    for (const cancel of [(p) => p.mouse.click(100, 100), (p) => p.keyboard.press("a")]) {
        // The engine takes the input at its next pump. This carpet is made in
        // well under a second, and on a busy machine the input may come after
        // the last pump: the carpet is then shown, as it should be, and the
        // test tries again.
        for (let tries = 1; ; tries++) {
            page = await open(hash);
            await page.waitForFunction(() => !document.getElementById("progress").hidden);
            await page.waitForFunction(() => window.Module && Module.host);
            await untilInEngine(page, () => Module._weaver_width && Module._weaver_width() === 2400);
            await cancel(page);
            // The page starts again with the seed at the window's size; a cancelled carpet paints nothing.
            const restarted = page.waitForURL(/#seed=7$/, { timeout: 60000 }).then(() => "restarted");
            const made = page.waitForFunction(() => Number(document.body.dataset.images || 0) >= 1 && /size=/.test(location.hash),
                                              null, { timeout: 60000 }).then(() => "made");
            const outcome = await Promise.race([restarted, made]);
            restarted.catch(() => {});
            made.catch(() => {});
            if (outcome === "made") {
                await page.context().close();
                assert.ok(tries < 5, "each of 5 inputs came after the carpet was made");
                continue;
            }
            // The sequence's start, its info text.
            await page.waitForFunction(() => window.Module && Module.host && !document.getElementById("info").hidden);
            assert.equal(await page.isHidden("#progress"), true);
            assert.deepEqual(page.problems, []);
            await page.context().close();
            break;
        }
    }
});

test("asked for reduced motion, a carpet is shown finished, without its sweep; sweep=on in the address shows it", async () => {
    const presents = async (hash, reducedMotion) => {
        const page = await open(hash, { width: 700, height: 500, reducedMotion });
        await images(page, 1);
        const n = await page.evaluate(() => Module.host.presents);
        const same = differing(await canvasPixels(page), render(["--seed", "11", "--size", "600x400"])) === 0;
        assert.deepEqual(page.problems, []);
        await page.context().close();
        return { n, same };
    };
    const reduced = await presents("#seed=11&size=600x400", "reduce");
    assert.ok(reduced.same);
    // The first fill, and the finished carpet.
    assert.ok(reduced.n <= 2, `presents: ${reduced.n}`);
    // A sweep of some 0.3 s at the pace: a present at nearly every frame.
    const shown = await presents("#seed=11&size=600x400&sweep=on", "reduce");
    assert.ok(shown.same);
    assert.ok(shown.n > 5, `presents: ${shown.n}`);
});

test("a size the device cannot hold is refused before it is tried; the seed is shown at the window's size", async () => {
    // A device that lets the page take a quarter of 256 MB.
    const page = await open("#seed=7&size=3000x3000",
                            { init: () => Object.defineProperty(Navigator.prototype, "deviceMemory", { get: () => 0.25 }) });
    await page.waitForSelector("#message:not([hidden])");
    assert.match(await page.textContent("#message"), /size 3000x3000 needs about 113 MB, more than this page can take \(67 MB\)/);
    assert.equal(await page.isHidden("#progress"), true);
    await page.mouse.click(50, 50, { button: "right" });
    await images(page, 1);
    assert.deepEqual(await engineOf(page).evaluate(() => [Module._weaver_width(), Module._weaver_height()]), [480, 300]);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});


test("a shared carpet stands in the middle on whole device pixels, captioned and titled with its seed until clicked", async () => {
    for (const [hash, width, height, scale, box] of [
        ["#seed=777&size=320x200", 480, 300, 1, { left: 80, top: 50, width: 320, height: 200 }],
        // 960 - 321 device pixels left over: 319 on the left, not 319.5.
        ["#seed=777&size=321x201", 480, 300, 2, { left: 159.5, top: 99.5, width: 160.5, height: 100.5 }],
        ["#seed=777&size=960x600", 480, 300, 1, { left: 0, top: 0, width: 480, height: 300 }],
    ]) {
        const page = await open(hash, { width, height, scale });
        await images(page, 1);
        const shown = await page.evaluate(() => {
            const r = document.getElementById("canvas").getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
        assert.deepEqual(shown, box, hash);
        assert.equal(await page.title(), "MORVA - seed 777");
        assert.match(await page.textContent("#caption"), /^seed 777, \d+ x \d+: click or tap to go on$/);
        assert.equal(await page.isVisible("#caption"), true);
        await page.mouse.click(5, 5);
        await page.waitForFunction(() => document.getElementById("caption").hidden && document.title === "MORVA");
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});

// Where the browser cannot hand its canvas to a worker, or the address asks
// for it (?host=page), the engine runs on the page's thread as before, and
// the page does all it does there.
test("on the page's own host (?host=page, or a browser without offscreen canvases) the page does all it does", async () => {
    const noOffscreen = () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; };
    for (const [query, init] of [["?host=page", null], ["", noOffscreen]]) {
        const what = query || "no offscreen canvas";
        const page = await open(query + "#seed=42&size=300x180", { init });
        await images(page, 1);
        assert.equal(page.workers().length, 0, `${what}: no worker`);
        assert.equal(differing(await canvasPixels(page), render(["--seed", "42", "--size", "300x180"])), 0, what);
        assert.equal(await page.title(), "MORVA - seed 42");
        const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("s")]);
        const saved = path.join(env.scratch, "fallback.png");
        await download.saveAs(saved);
        assert.equal(differing(decodePng(fs.readFileSync(saved)), await canvasPixels(page)), 0, `${what}: the file holds the canvas`);
        await page.keyboard.press("l");
        await page.waitForFunction(() => /#seed=42&size=300x180/.test(document.getElementById("message").textContent));
        await page.keyboard.press("h");
        await page.waitForFunction(() => !document.getElementById("help-dialog").hidden);
        await page.keyboard.press("Escape");
        await page.waitForFunction(() => document.getElementById("help-dialog").hidden);
        // A click leaves the link's carpet for the sequence; the left button
        // pauses it with a beep.
        await page.mouse.click(5, 5);
        await page.waitForFunction(() => document.getElementById("caption").hidden && document.title === "MORVA");
        await images(page, 2);
        await page.mouse.click(50, 50);
        await page.waitForFunction(() => Module.host.beeps > 0);
        assert.deepEqual(page.problems, [], what);
        await page.context().close();
    }
});

// The engine computes in its worker: a click while a full-HD image's cells
// are computed reaches it at its next pump, and it pauses after that image.
test("a click while a full-HD attempt computes reaches the engine, which pauses after the image", async () => {
    const page = await open("#seed=1", { width: 1920, height: 1080 });
    assert.equal(page.workers().length, 1, "the engine runs in a worker");
    await page.mouse.click(50, 50, { button: "right" });
    await page.waitForFunction(() => document.getElementById("info").hidden);
    assert.equal(await shown(page), 0, "the first image came before the click");
    await page.mouse.click(50, 50);
    await page.waitForFunction(() => Module.host.beeps > 0, null, { timeout: 60000 });
    await images(page, 1, 120000);
    const atPause = await shown(page);
    await page.waitForTimeout(3000);
    assert.equal(await shown(page), atPause, "no image starts after the pause");
    assert.ok(atPause <= 1, `${atPause} images for a click during the first`);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});
