// The Zembrano page in Debian's chromium, against zembrano-render: a link
// with runs and steps shows the tool's frame pixel for pixel, the panel is
// the window's, the keys pause and step, the address carries the lesson both
// ways, and the saved frame carries its settings.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, holdKey, countFullScreen, engineOf, canvasPixels } = require("./support");
const { decodePng } = require("./png");

const ZEMBRANO_RENDER = process.env.ZEMBRANO_RENDER;
const env = pageTests("zembrano", ["ZEMBRANO_RENDER"]);

async function open(hash, { width = 900, height = 600, scale = 1, touch = false, standalone = false, init = null } = {}) {
    const page = await env.open(hash, { width, height, scale, touch, standalone, init });
    await page.waitForFunction(() => document.body.dataset.ticks !== undefined);
    return page;
}

async function close(page) {
    assert.deepEqual(page.problems, []);
    await page.context().close();
}

// The engine's window, where the engine runs (its worker, or the page).
const state = (page) => engineOf(page).evaluate(() => JSON.parse(Module.UTF8ToString(Module._zembrano_state())));

// Waits, within a bound, until the predicate holds of the engine's window s (and a).
async function until(page, predicate, arg) {
    const holds = new Function("s", "a", "return " + predicate);
    for (const end = Date.now() + 30000; !holds(await state(page), arg);) {
        if (Date.now() > end) throw new Error("the engine never got there: " + predicate);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// A few animation frames of the page, for a picture that should stand.
const frames = (page, n) => page.evaluate((k) => new Promise((done) => {
    const next = () => (k-- <= 0 ? done() : requestAnimationFrame(next));
    next();
}), n);

// The drawing area of the canvas as the engine last drew it: the columns
// left of the panel's strip; and where the page shows the labels.
async function drawingPixels(page) {
    const { drawingWidth, height } = await state(page);
    const all = await canvasPixels(page);
    const rgba = Buffer.alloc(drawingWidth * height * 4);
    for (let y = 0; y < height; y++) all.rgba.copy(rgba, y * drawingWidth * 4, y * all.width * 4, (y * all.width + drawingWidth) * 4);
    const labels = await page.$$eval("#labels > span", (l) => l.filter((e) => !e.hidden)
        .map((e) => ({ x: Number(e.dataset.x), y: Number(e.dataset.y) })));
    return { width: drawingWidth, height, rgba, labels };
}

// Whether the drawing differs from a picture within a bound of frames: the
// step's pump is counted before its present reaches the canvas.
async function changes(page, picture, bound = 120) {
    for (let i = 0; i < bound; i++) {
        if (differing(picture, await drawingPixels(page)) > 0) return true;
        await frames(page, 1);
    }
    return false;
}

// zembrano-render's arguments for an address: key=value as --key value, a bare key as --key.
function toolArgs(hash) {
    const args = [];
    for (const part of hash.replace(/^#/, "").split("&")) {
        const [key, value] = part.split("=");
        args.push("--" + key);
        if (value !== undefined) args.push(value);
    }
    return args;
}

function render(args, ext = "png") {
    const out = path.join(env.scratch, `render-${Math.random().toString(36).slice(2)}.${ext}`);
    execFileSync(ZEMBRANO_RENDER, [...args, "--out", out], { stdio: ["ignore", "ignore", "pipe"] });
    return fs.readFileSync(out);
}

// Pixels that differ, outside the boxes the labels are drawn in (a label's
// box: 64 x 16 pixels at font scale 1 from its corner, and a pixel round it).
function differing(a, b, labels = [], fontScale = 1) {
    assert.equal(a.width, b.width, "widths differ");
    assert.equal(a.height, b.height, "heights differ");
    const inLabel = (x, y) => labels.some((l) => x >= Math.floor(l.x) - 2 && x <= l.x + 64 * fontScale + 2 &&
                                                y >= Math.floor(l.y) - 2 && y <= l.y + 16 * fontScale + 2);
    let n = 0;
    for (let y = 0; y < a.height; y++) {
        for (let x = 0; x < a.width; x++) {
            const i = 4 * (y * a.width + x);
            if ((a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) &&
                !inLabel(x, y))
                n++;
        }
    }
    return n;
}

test("the panel is the window's: every control with its range, steps and caption, in order, and reachable by Tab", async () => {
    const page = await open("");
    assert.equal(await page.title(), "Zembrano");
    const scrolls = await page.$$eval("#panel input[type=range]", (l) => l.map((i) => ({
        id: i.id, min: i.min, max: i.max, step: i.step, page: i.dataset.page, value: i.value,
        caption: document.getElementById(i.getAttribute("aria-labelledby")).textContent })));
    // The design table the window is built from, control by control.
    const design = await engineOf(page).evaluate(() => JSON.parse(Module.UTF8ToString(Module._zembrano_design())));
    assert.equal(design.scrolls.length, 4);
    const captions = (await state(page)).captions;  // as the engine's load set them
    assert.deepEqual(scrolls, design.scrolls.map((d, i) => ({
        id: d.name, min: String(d.min), max: String(d.max), step: String(d.step), page: String(d.page),
        value: String(d.value), caption: captions[i] })));
    const order = await page.$$eval("#panel input, #panel button", (l) => l.map((e) => e.id));
    assert.deepEqual(order, [...design.scrolls.map((d) => d.name), ...design.frames.flatMap((f) => f.options.map((o) => o.name)),
                             ...design.checks.map((c) => c.name), ...design.buttons.map((b) => b.name),
                             "pause", "step", "save-png", "save-svg", "share", "record", "full-screen", "help"]);
    assert.deepEqual(await page.$$eval("#panel legend, #panel label:not(#toolbar label)", (l) => l.map((e) => e.textContent.trim())),
                     [...design.frames.flatMap((f) => [f.caption, ...f.options.map((o) => o.caption)]),
                      ...design.checks.map((c) => c.caption.replace("&", ""))]);
    for (const a of design.axes)
        assert.equal(await page.$eval("#" + a.name, (e) => e.style.color), a.moving ? "rgb(0, 255, 255)" : "rgb(255, 255, 255)");
    assert.equal(await page.getAttribute("#Command2", "title"), "read info");

    // Tab alone reaches every control, each showing where the focus is.
    await page.click("#stage");
    const reached = new Set();
    for (let i = 0; i < 20; i++) {
        await page.keyboard.press("Tab");
        const at = await page.evaluate(() => {
            const e = document.activeElement;
            return { id: e.id, outline: getComputedStyle(e).outlineStyle, name: e.getAttribute("aria-labelledby") ?
                document.getElementById(e.getAttribute("aria-labelledby")).textContent : (e.labels && e.labels[0] ?
                e.labels[0].textContent : e.textContent) };
        });
        if (!at.id || !at.id.match(/^(HScroll|Option|Check|Command)/)) continue;
        assert.notEqual(at.outline, "none", `${at.id} shows its focus`);
        assert.ok(at.name.trim(), `${at.id} has a name`);
        reached.add(at.id);
    }
    // One radio button per group takes the focus by Tab; the arrows choose within it.
    assert.deepEqual([...reached].sort(), ["Check3", "Check4", "Command1", "Command2", "HScroll1", "HScroll2",
                                           "HScroll3", "HScroll4", "Option1", "Option3"]);
    await close(page);
});

test("each control changes what the window's changes: captions, readout, picture and address", async () => {
    const page = await open("");
    await until(page, "s.ticks >= 1");
    await page.focus("#HScroll1");
    for (let i = 0; i < 12; i++) await page.keyboard.press("ArrowRight");
    await until(page, "s.captions[0] === 'v/c : 0.6' && s.readout.startsWith('\u03b3 : 1.250')");
    await page.focus("#HScroll3");
    await page.keyboard.press("PageUp");  // towards the minimum by the page step
    await until(page, "s.scrolls[2] === 290 && s.captions[2] === 'arg y : 290'");
    await page.focus("#HScroll2");
    await page.keyboard.press("End");
    await until(page, "s.captions[1] === 'SloDwn : 6'");
    await page.focus("#HScroll4");
    await page.keyboard.press("Home");
    await until(page, "s.captions[3] === 'mod y : 0.1'");
    assert.equal(await page.isVisible("#t_as"), true, "3D shows the t axis's label");
    await page.click("#Option2");
    await page.click("#Option4");
    await page.click("#Check3");
    await page.click("#Check4");
    await until(page, "s.options[0] === 2 && s.options[1] === 4 && s.checks[0] && s.checks[1]");
    // The next frame is 2D: no t axis, so no label for it.
    await page.waitForSelector("#t_as", { state: "hidden" });
    await page.waitForFunction(() => location.hash ===
        "#speed=12&slowdown=6&arg-y=290&mod-y=10&standpoint=moving&view=2d&lorentz=on&tracing=on&line-width=1&font-scale=1");
    // Show Info opens the text panel; its close box closes it and resets the button, as the window's does.
    await page.click("#Command2");
    await page.waitForSelector("#info:not([hidden])");
    assert.match(await page.textContent("#info-text"), /LIGHT CLOCKS AND -CONES 2D\/3D:/);
    assert.equal(await page.textContent("#Command2"), "hide Info");
    await page.click("#info-close");
    await page.waitForSelector("#info", { state: "hidden" });
    await page.waitForFunction(() => document.getElementById("Command2").textContent === "show Info");
    // End: the clocks stop and the page offers to start them again.
    await page.click("#Command1");
    await page.waitForSelector("#message:not([hidden])");
    assert.match(await page.textContent("#message"), /The clocks have stopped/);
    assert.equal(await page.isVisible("#start-again"), true);
    assert.equal((await state(page)).ended, true);
    await close(page);
});

test("a link's runs and steps show zembrano-render's frame, pixel for pixel beside the labels, also from a file", async () => {
    const cases = [
        { hash: "#size=640x400&speed=12&standpoint=moving&lorentz&tracing&runs=2&steps=150", scale: 1 },
        { hash: "#size=520x440&view=2d&arg-y=270&mod-y=100&tracing&runs=1&steps=400", scale: 2 },
        // The self-contained page, opened from a file with no server.
        { hash: "#size=600x380&speed=-8&slowdown=-3&line-width=2&font-scale=2&runs=1&steps=90", scale: 1, standalone: true },
    ];
    for (const c of cases) {
        const page = await open(c.hash, { scale: c.scale, standalone: c.standalone });
        await until(page, "s.paused && s.held");
        const shown = await drawingPixels(page);
        const made = decodePng(render(toolArgs(c.hash)));
        const fontScale = /font-scale=(\d)/.exec(c.hash) ? Number(/font-scale=(\d)/.exec(c.hash)[1]) : 1;
        assert.equal(differing(shown, made, shown.labels, fontScale), 0, `${c.hash} at device pixel ratio ${c.scale}`);
        // The tool's labels lie where the page placed its own.
        assert.ok(shown.labels.length >= 3, "labels placed");
        assert.ok(differing(shown, made) > 0, "the tool's labels are on its picture, the page's over its canvas");
        await close(page);
    }
});

test("runs without steps stop after the last run; the link's address drops where it stopped", async () => {
    const page = await open("#size=480x400&speed=4&runs=2");
    await until(page, "s.paused && s.ticks === 2");
    const shown = await drawingPixels(page);
    assert.equal(differing(shown, decodePng(render(["--size", "480x400", "--speed", "4", "--runs", "2"])), shown.labels), 0);
    await page.waitForFunction(() => location.hash === "#size=480x400&speed=4&slowdown=0&arg-y=300&mod-y=45" +
                                     "&standpoint=rest&view=3d&lorentz=off&tracing=off&line-width=1&font-scale=1&paused=on");
    await close(page);
});

test("Space pauses (the picture stands), Right and '.' step once, Shift+Right ten times, Space resumes", async () => {
    const page = await open("", { width: 700, height: 480 });
    await until(page, "s.pumps > 10");
    await page.keyboard.press("Space");
    await until(page, "s.paused && s.held");
    await page.waitForFunction(() => document.title === "Zembrano (paused)");
    const still = await state(page);
    const before = await drawingPixels(page);
    await frames(page, 10);
    assert.equal((await state(page)).pumps, still.pumps, "no step while paused");
    assert.equal(differing(before, await drawingPixels(page)), 0, "the picture stands");

    // One step can move every signal by less than a pixel: each key is held
    // to its steps, the picture to having moved once all are taken.
    const standing = await drawingPixels(page);
    for (const [key, steps] of [["ArrowRight", 1], [".", 1], ["Shift+ArrowRight", 10]]) {
        const at = (await state(page)).pumps;
        await page.keyboard.press(key);
        await until(page, "s.held && s.pumps === a", at + steps);
    }
    assert.ok(await changes(page, standing), "the steps move the signals");
    // A tap on the drawing resumes on a touch screen; here Space does.
    const at = (await state(page)).pumps;
    await page.keyboard.press("Space");
    await until(page, "!s.paused && s.pumps > a + 20", at);
    await page.waitForFunction(() => document.title === "Zembrano");
    await close(page);
});

// The window's held-key table: held, Space pauses once, Shift+Right asks for
// its ten steps again only once they are drawn, Ctrl+S saves once, F11
// switches once; presses add up (Right, Right, Shift+Right: twelve steps).
test("held keys do what one press does, as in the window; step presses add up", async () => {
    const page = await open("", { width: 700, height: 480 });
    await until(page, "s.pumps > 10");
    await holdKey(page, " ", 5);
    await until(page, "s.paused && s.held");
    await frames(page, 5);
    assert.equal((await state(page)).paused, true, "paused once");

    let at = (await state(page)).pumps;
    // Each released before the next: presses, not repeats, quicker than the steps are drawn.
    for (const key of ["ArrowRight", "ArrowRight", "Shift+ArrowRight"]) await page.keyboard.press(key);
    await until(page, "s.held && s.pumps >= a", at + 12);
    await frames(page, 10);
    assert.equal((await state(page)).pumps, at + 12, "Right, Right, Shift+Right: twelve steps");

    at = (await state(page)).pumps;
    await holdKey(page, "ArrowRight", 5, ["Shift"]);
    await until(page, "s.held && s.pumps >= a", at + 10);
    await frames(page, 20);
    const taken = (await state(page)).pumps - at;
    assert.ok(taken % 10 === 0 && taken < 60, `${taken} steps: the repeats before the steps were drawn add none`);

    let downloads = 0;
    page.on("download", () => downloads++);
    await holdKey(page, "s", 5, ["Control"]);
    await page.waitForFunction(() => /saved zembrano_/.test(document.getElementById("message").textContent));
    await frames(page, 30);
    assert.equal(downloads, 1, "one file per press");
    const requests = await countFullScreen(page);
    await holdKey(page, "F11", 5);
    assert.equal(await requests(), 1);
    await close(page);
});

test("on a touch screen a tap on the drawing pauses and the next resumes", async () => {
    const page = await open("", { width: 700, height: 480, touch: true });
    await until(page, "s.pumps > 10");
    await page.tap("#stage", { position: { x: 100, y: 100 } });
    await until(page, "s.paused && s.held");
    const at = (await state(page)).pumps;
    await page.tap("#stage", { position: { x: 100, y: 100 } });
    await until(page, "!s.paused && s.pumps > a + 20", at);
    await close(page);
});

test("a link sets up the panel, and a change on the panel is in the address", async () => {
    const hash = "#speed=-6&slowdown=2&arg-y=270&mod-y=100&standpoint=moving&view=2d&lorentz=off&tracing=on" +
                 "&line-width=3&font-scale=1.5";
    const page = await open(hash);
    await until(page, "s.ticks >= 1");
    const s = await state(page);
    assert.deepEqual(s.scrolls, [-6, 2, 270, 100]);
    assert.deepEqual(s.captions, ["v/c : -0.3", "SloDwn : 2", "arg y : 270", "mod y : 1"]);
    assert.deepEqual(s.options, [2, 4]);
    assert.deepEqual(s.checks, [false, true]);
    assert.deepEqual(await page.$$eval("#panel input[type=range]", (l) => l.map((i) => Number(i.value))), [-6, 2, 270, 100]);
    assert.deepEqual(await page.$$eval("#panel input[type=radio], #panel input[type=checkbox]", (l) => l.map((i) => i.checked)),
                     [false, true, false, true, false, true]);
    assert.equal(await page.evaluate(() => location.hash), hash);
    assert.equal(await page.$eval("#labels", (l) => getComputedStyle(l).fontSize), "16.5px");
    await page.click("#Check3");
    await page.waitForFunction(() => location.hash.includes("&lorentz=on&"));
    await page.keyboard.press("Space");
    await page.waitForFunction(() => location.hash.endsWith("&paused=on"));
    await close(page);
});

test("Ctrl+S saves the frame as PNG with every setting, Ctrl+Shift+S as zembrano-render's SVG", async () => {
    const hash = "#size=560x400&speed=12&lorentz&tracing&runs=1&steps=60";
    const page = await open(hash);
    await until(page, "s.paused && s.held");
    const [png] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Control+s")]);
    assert.match(png.suggestedFilename(), /^zembrano_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_vc0\.6_slow0_argy300_mody0\.45_3d_rest_lorentz_tracing\.png$/);
    const saved = path.join(env.scratch, "saved.png");
    await png.saveAs(saved);
    const file = decodePng(fs.readFileSync(saved));
    const made = render(toolArgs(hash));
    const tool = decodePng(made);
    for (const key of ["v/c", "SloDwn", "arg y", "mod y", "Standpoint", "View", "Lorentz", "Tracing", "T", "Line width", "Font scale"])
        assert.equal(file.text[key], tool.text[key], key);
    assert.match(file.text["Software"], /^Zembrano \d/);
    const shown = await drawingPixels(page);
    assert.equal(differing(file, tool, shown.labels), 0, "the file holds the tool's frame");
    assert.ok(differing(file, shown) > 0, "with the labels drawn on it");
    assert.equal(differing(file, shown, shown.labels), 0);

    const [svg] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Control+Shift+s")]);
    assert.match(svg.suggestedFilename(), /\.svg$/);
    const svgPath = path.join(env.scratch, "saved.svg");
    await svg.saveAs(svgPath);
    assert.equal(fs.readFileSync(svgPath, "utf8"), render(toolArgs(hash), "svg").toString("utf8"));
    await close(page);
});

test("a bad value in the address is a short message beside the panel, and the rest loads", async () => {
    const cases = [
        ["#speed=40&view=2d", /speed: 40 is out of range -18\.\.18/, (s) => s.options[1] === 4],
        ["#standpoint=sideways&speed=2", /standpoint: 'sideways' is neither rest nor moving/, (s) => s.scrolls[0] === 2],
        ["#colour=red&tracing", /unknown setting 'colour'/, (s) => s.checks[1]],
        ["#lorentz=maybe&mod-y=100", /lorentz: 'maybe' is neither on nor off/, (s) => s.scrolls[3] === 100],
        ["#size=0x5&arg-y=90", /size/, (s) => s.scrolls[2] === 90],
    ];
    for (const [hash, said, loaded] of cases) {
        const page = await open(hash, { width: 700, height: 480 });
        await until(page, "s.ticks >= 1");
        assert.match(await page.textContent("#problems"), said, hash);
        assert.equal(await page.isVisible("#problems"), true);
        assert.ok(loaded(await state(page)), `${hash}: the good settings hold`);
        // The link stays as it was written, typo and all, until the user changes something.
        await frames(page, 5);
        assert.equal(await page.evaluate(() => location.hash), hash, `${hash}: the address as written`);
        if (hash === cases[0][0]) {
            await page.keyboard.press("Space");
            await page.waitForFunction(() => /paused=on/.test(location.hash) && !/speed=40/.test(location.hash));
        }
        await close(page);
    }
});

test("a size the window cannot take says which it took; reduced motion opens paused unless the address says", async () => {
    let page = await open("#size=200x150", { width: 700, height: 480 });
    await until(page, "s.ticks >= 1");
    const s = await state(page);
    assert.ok(s.width > 200 && s.height > 150);
    assert.equal(await page.textContent("#problems"), `size=200x150 is smaller than the window can be; it is ${s.width}x${s.height}`);
    await close(page);

    for (const [hash, paused] of [["", true], ["#paused=off", false], ["#paused=on", true]]) {
        const context = await env.browser.newContext({ viewport: { width: 700, height: 480 }, reducedMotion: "reduce" });
        page = await context.newPage();
        page.problems = [];
        await page.goto(env.server.url + "zembrano.html" + hash);
        await page.waitForFunction(() => document.body.dataset.paused !== undefined);
        if (paused) await until(page, "s.paused && s.held");
        else await until(page, "!s.paused && s.pumps > 10");
        await close(page);
    }
});

test("the info panel takes the focus and gives it back; Esc closes it; after End the lesson starts again", async () => {
    const page = await open("#speed=6&tracing=on", { width: 900, height: 600 });
    await until(page, "s.ticks >= 1");
    await page.click("#Command2");
    await page.waitForFunction(() => !document.getElementById("info").hidden &&
                                     document.getElementById("info").contains(document.activeElement));
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("info").hidden && document.activeElement.id === "Command2");
    await until(page, "!s.infoShown");

    await page.click("#Command1");
    await page.waitForFunction(() => document.activeElement.id === "start-again");
    await until(page, "s.ended");
    // It reloads the page: wait for the new one before asking it anything.
    await Promise.all([page.waitForEvent("load"), page.keyboard.press("Enter")]);
    await page.waitForFunction(() => document.body.dataset.ticks !== undefined);
    assert.equal(await page.$("#start-again"), null);
    await until(page, "!s.ended && s.ticks >= 1 && s.scrolls[0] === 6 && s.checks[1]");
    await close(page);
});

// Where the browser cannot hand its canvas to a worker, or the address asks
// for it (?host=page), the engine runs on the page's thread as before: the
// tool's frame, the same saved file as from the worker, the panel, the help.
test("on the page's own host (?host=page, or a browser without offscreen canvases) the page does all it does", async () => {
    const hash = "#size=560x400&speed=12&lorentz&tracing&runs=1&steps=60";
    const saved = async (page, name) => {
        const [png] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Control+s")]);
        const file = path.join(env.scratch, name);
        await png.saveAs(file);
        return decodePng(fs.readFileSync(file));
    };
    const inWorker = await open(hash);
    assert.equal(inWorker.workers().length, 1, "the engine runs in a worker");
    await until(inWorker, "s.paused && s.held");
    const fromWorker = await saved(inWorker, "worker.png");
    await close(inWorker);

    const noOffscreen = () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; };
    for (const [query, init] of [["?host=page", null], ["", noOffscreen]]) {
        const what = query || "no offscreen canvas";
        const page = await open(query + hash, { init });
        await until(page, "s.paused && s.held");
        assert.equal(page.workers().length, 0, `${what}: no worker`);
        const shown = await drawingPixels(page);
        assert.equal(differing(shown, decodePng(render(toolArgs(hash))), shown.labels), 0, `${what}: the tool's frame`);
        assert.equal(differing(await saved(page, "page.png"), fromWorker), 0, `${what}: the saved frame, labels and all, as the worker's`);
        await page.click("#Check4");  // tracing off, on the panel and in the address
        await until(page, "!s.checks[1]");
        await page.waitForFunction(() => location.hash.includes("&tracing=off&") && !document.getElementById("Check4").checked);
        await page.evaluate(() => document.activeElement.blur());  // a check box keeps its letters
        await page.keyboard.press("h");
        await page.waitForFunction(() => !document.getElementById("help-dialog").hidden);
        await page.keyboard.press("Escape");
        await page.waitForFunction(() => document.getElementById("help-dialog").hidden);
        await page.keyboard.press("Space");
        await until(page, "!s.paused && s.ticks >= 2");
        await close(page);
    }
});

// The engine runs in its worker: a key while a full-HD run is under way
// reaches it at its next pump and holds that run (a pause heard only between
// runs would hold none), and a slider moved while it holds redraws.
test("at full HD, a key and a slider while the clocks run reach the engine, and the panel shows them", async () => {
    const page = await open("#speed=12&lorentz&tracing", { width: 1920, height: 1080 });
    assert.equal(page.workers().length, 1, "the engine runs in a worker");
    await until(page, "s.ticks >= 1 && !s.paused && !s.held");
    await page.focus("#HScroll1");
    await page.keyboard.press("Space");
    await until(page, "s.paused && s.held");
    await page.keyboard.press("ArrowLeft");
    await until(page, "s.scrolls[0] === 11 && s.captions[0] === 'v/c : 0.55' && s.paused && s.held");
    await page.waitForFunction(() => document.getElementById("Label1").textContent === "v/c : 0.55" &&
                                     document.body.dataset.paused === "true" && /speed=11&.*paused=on$/.test(location.hash));
    assert.equal(await page.title(), "Zembrano (paused)");
    await close(page);
});
