// What the page tests share: a static server on 127.0.0.1 for the built
// site, Debian's chromium driven by playwright-core, and the render tools.
"use strict";

const { chromium } = require("playwright-core");
const { serve } = require("../../../web/serve");

// Headless chromium from the distribution, with nothing reaching the network.
// extraArgs: more of chromium's switches (a real device scale factor).
function launch(extraArgs = []) {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: [...extraArgs, "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
               "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
    });
}

// A test file's set-up: the site served and chromium launched before its
// tests, a scratch folder, and pages opened with their console watched (every
// error or warning is a problem the test checks for). The named environment
// variables must give built files.
function pageTests(prefix, required) {
    const { before, after } = require("node:test");
    const assert = require("node:assert/strict");
    const fs = require("fs");
    const os = require("os");
    const path = require("path");
    const env = { site: process.env.WEB_SITE };
    before(async () => {
        assert.ok(env.site && fs.existsSync(path.join(env.site, prefix + ".html")),
                  `no built site in ${env.site} (./run web builds it)`);
        for (const name of required) assert.ok(process.env[name] && fs.existsSync(process.env[name]), `no ${name}: not built`);
        env.server = await serve(env.site);
        env.browser = await launch();
        env.scratch = fs.mkdtempSync(path.join(os.tmpdir(), prefix + "-page-"));
    });
    after(async () => {
        if (env.scaledBrowser) await env.scaledBrowser.close();
        if (env.browser) await env.browser.close();
        if (env.server) await env.server.close();
        if (env.scratch) fs.rmSync(env.scratch, { recursive: true, force: true });
    });
    // standalone: the self-contained page, from a file with no server;
    // program (or name): another page of the site than the prefix names;
    // reducedMotion: "reduce" as a system asking for it; init: a script run
    // before the page's own (a browser's properties as a device has them).
    env.open = async (hash, { width, height, scale = 1, touch = false, standalone = false, program = prefix, name = program,
                              reducedMotion = "no-preference", init = null }) => {
        const context = await env.browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale,
                                                       hasTouch: touch, acceptDownloads: true, reducedMotion });
        if (init) await context.addInitScript(init);
        const page = await context.newPage();
        page.problems = [];
        page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") page.problems.push(m.text()); });
        page.on("pageerror", (e) => page.problems.push(e.message));
        await page.goto((standalone ? "file://" + path.resolve(env.site, "standalone", name + ".html")
                                    : env.server.url + name + ".html") + hash);
        return page;
    };
    // A page on a screen of device scale factor 2, as chromium's own switch
    // makes it (the emulated one reports CSS pixels as the device's): a
    // browser of its own, its window of width x height CSS pixels.
    env.openOnScale2 = async (hash, { width, height }) => {
        if (env.scaledBrowser) await env.scaledBrowser.close();
        env.scaledBrowser = await launch(["--force-device-scale-factor=2", `--window-size=${width},${height}`]);
        // No viewport: playwright would emulate a scale factor of its own.
        const context = await env.scaledBrowser.newContext({ viewport: null });
        const page = await context.newPage();
        page.problems = [];
        page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") page.problems.push(m.text()); });
        page.on("pageerror", (e) => page.problems.push(e.message));
        await page.goto(env.server.url + prefix + ".html" + hash);
        return page;
    };
    return env;
}

// axe-core's findings on the page as it stands, every rule at every impact,
// the minimum target size included; [] when it finds nothing.
async function axeViolations(page) {
    await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
    const violations = await page.evaluate(async () => {
        const r = await window.axe.run(document, { resultTypes: ["violations"], rules: { "target-size": { enabled: true } } });
        return r.violations.map((v) => `${v.id} (${v.impact}): ${v.help}: ` +
                                       v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", "));
    });
    return violations;
}

// weaver's toolbar fades three seconds after the last input while the images
// run. Half faded, its contrast is no state the page rests in, so axe runs
// again when the toolbar was fading or began to fade under it (a slow machine
// takes seconds to get there), once a pointer move has brought it back.
async function accessibilityViolations(page) {
    const toolbar = () => page.evaluate(() => {
        const t = document.querySelector("body.weaver #toolbar");
        return t ? { faded: t.classList.contains("faded"), opacity: Number(getComputedStyle(t).opacity) } : null;
    });
    for (let attempt = 1; ; attempt++) {
        const before = await toolbar();
        const violations = await axeViolations(page);
        const after = await toolbar();
        const steady = !before || (before.faded === after.faded && (before.opacity === 0 || before.opacity === 1));
        if (steady || attempt === 3) return violations;
        await page.mouse.move(2 + attempt, 2);
        await page.waitForFunction(() => Number(getComputedStyle(document.getElementById("toolbar")).opacity) === 1);
    }
}

// A key held down through playwright's own repeat: the press, `repeats`
// auto-repeated presses sent back to back (each a keydown with repeat set),
// then the release.
async function holdKey(page, key, repeats, modifiers = []) {
    for (const m of modifiers) await page.keyboard.down(m);
    await page.keyboard.down(key);
    await Promise.all(Array.from({ length: repeats }, () => page.keyboard.down(key)));
    await page.keyboard.up(key);
    for (const m of modifiers.reverse()) await page.keyboard.up(m);
}

// Counts the page's requests to enter or leave full screen (the browser's own
// switch is not what is tested).
async function countFullScreen(page) {
    await page.evaluate(() => {
        window.fullScreenRequests = 0;
        document.documentElement.requestFullscreen = () => { window.fullScreenRequests++; return Promise.resolve(); };
    });
    return () => page.evaluate(() => window.fullScreenRequests);
}

// Where a page's engine runs, to evaluate in: its worker (host/web/worker.js),
// or the page itself on the page's own host.
const engineOf = (page) => page.workers()[0] || page;

// Waits, within a bound, until f(arg) is true where the page's engine runs.
async function untilInEngine(page, f, arg, timeout = 30000) {
    for (const end = Date.now() + timeout; !(await engineOf(page).evaluate(f, arg));) {
        if (Date.now() > end) throw new Error("the engine never got there: " + f);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// A page's canvas as its engine last drew it: { width, height, rgba }. Read
// through a copy, in the engine's half: the shown canvas is for drawing.
async function canvasPixels(page) {
    const { width, height, data } = await engineOf(page).evaluate(() => {
        const c = Module.canvas, copy = new OffscreenCanvas(c.width, c.height);
        const g = copy.getContext("2d", { willReadFrequently: true });
        g.drawImage(c, 0, 0);
        const bytes = g.getImageData(0, 0, c.width, c.height).data;
        let s = "";
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return { width: c.width, height: c.height, data: btoa(s) };
    });
    return { width, height, rgba: Buffer.from(data, "base64") };
}

module.exports = { serve, launch, pageTests, holdKey, countFullScreen, accessibilityViolations, engineOf, untilInEngine, canvasPixels };
