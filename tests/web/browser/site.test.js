// The site as a whole in Debian's chromium: what installing a page needs (a
// manifest with icons, link previews, an offline copy) and axe-core's
// accessibility rules in the states the pages open in.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { pageTests, accessibilityViolations } = require("./support");
const { decodePng } = require("./png");

const env = pageTests("index", []);

async function fetchBytes(page, name) {
    const data = await page.evaluate(async (n) => {
        const r = await fetch(n);
        if (!r.ok) return null;
        const bytes = new Uint8Array(await r.arrayBuffer());
        let s = "";
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s);
    }, name);
    assert.ok(data !== null, `${name} is served`);
    return Buffer.from(data, "base64");
}

async function close(page) {
    assert.deepEqual(page.problems, [], "no error or warning on the console");
    await page.context().close();
}

test("each page names its manifest, icons and link preview, and they are what they say", async () => {
    for (const name of ["weaver", "zembrano"]) {
        const page = await env.open("", { width: 400, height: 300 });
        await page.goto(env.server.url + name + ".html#paused=on");
        const head = await page.evaluate(() => ({
            manifest: document.querySelector('link[rel="manifest"]').getAttribute("href"),
            image: document.querySelector('meta[property="og:image"]').content,
            title: document.querySelector('meta[property="og:title"]').content,
        }));
        assert.ok(head.title, `${name}: a preview title`);
        const manifest = JSON.parse((await fetchBytes(page, head.manifest)).toString());
        assert.equal(manifest.start_url, name + ".html");
        assert.ok(["standalone", "fullscreen"].includes(manifest.display));
        const sides = [];
        for (const icon of manifest.icons) {
            const png = decodePng(await fetchBytes(page, icon.src));
            assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
            sides.push(png.width);
        }
        assert.ok(sides.some((s) => s >= 192) && sides.some((s) => s >= 512), `${name}: icons large enough to install`);
        const preview = decodePng(await fetchBytes(page, head.image));
        assert.deepEqual([preview.width, preview.height], [1200, 630], `${name}: the link preview's size`);
        // A preview is a picture, not an empty frame.
        const colours = new Set();
        for (let i = 0; i < preview.rgba.length; i += 4 * 97) colours.add(preview.rgba.readUInt32BE(i));
        assert.ok(colours.size >= 2, `${name}: the preview shows something`);
        await close(page);
    }
});

test("the front page links every page and example, and each answers", async () => {
    const page = await env.open("", { width: 1024, height: 768 });
    const links = await page.evaluate(() => [...document.querySelectorAll("a[href]")].map((a) => a.href));
    assert.ok(links.filter((l) => l.includes("#")).length >= 4, "example links");
    for (const link of new Set(links.map((l) => l.replace(/#.*$/, "")))) {
        const status = await page.evaluate(async (u) => (await fetch(u)).status, link);
        assert.equal(status, 200, link);
    }
    const images = await page.evaluate(() => [...document.images].map((i) => i.complete && i.naturalWidth));
    assert.ok(images.length >= 2 && images.every((w) => w === 1200), "the pages' previews are shown");
    assert.deepEqual(await accessibilityViolations(page), []);
    await close(page);
});

test("after the first visit a page opens and runs without the network", async () => {
    // When the page asks to keep the site, on its clock.
    const watchKeeping = () => {
        const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
        navigator.serviceWorker.register = (...how) => {
            window.keptAt = performance.now();
            return register(...how);
        };
    };
    for (const [name, running] of [["weaver", "Number(document.body.dataset.images || 0) >= 1"],
                                   ["zembrano", "Number(document.body.dataset.ticks || 0) >= 1"]]) {
        const page = await env.open("", { width: 480, height: 360, program: name, init: watchKeeping });
        // Not while the page loads: keeping the site competes with it for the cores.
        await page.waitForFunction(() => window.keptAt !== undefined, null, { timeout: 30000 });
        const { keptAt, startedAt } = await page.evaluate(() => ({ keptAt: window.keptAt, startedAt: window.Module?.startedAt }));
        assert.ok(startedAt !== undefined && keptAt > startedAt,
                  `${name}: the site kept at ${keptAt} ms, the engine started at ${startedAt ?? "(not yet)"} ms`);
        await page.evaluate(() => navigator.serviceWorker.ready);
        // The worker claims the page once it has kept the site.
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
        await page.context().setOffline(true);
        await page.reload();
        await page.waitForFunction(() => window.Module && Module.host, null, { timeout: 30000 });
        if (name === "weaver") await page.mouse.click(100, 100, { button: "right" });
        await page.waitForFunction(running, null, { timeout: 30000 });
        await page.context().setOffline(false);
        await close(page);
    }
});

test("axe-core finds nothing in the states the pages open in", async () => {
    const states = [
        ["weaver", "", null],
        // The images run; the toolbar has faded out (axe would catch it half faded).
        ["weaver", "", async (p) => {
            await p.mouse.click(100, 100, { button: "right" });
            await p.waitForFunction(() => document.getElementById("toolbar").classList.contains("faded"), null, { timeout: 30000 });
            await p.waitForTimeout(600);
        }],
        ["weaver", "#seed=777&size=320x200", null],
        ["weaver", "#seed=7&size=2400x1800", async (p) => { await p.waitForSelector("#progress:not([hidden])"); }],
        ["zembrano", "", null],
        ["zembrano", "#paused=on", null],
        ["zembrano", "", async (p) => { await p.click("#Command2"); await p.waitForSelector("#info:not([hidden])"); }],
        ["zembrano", "#speed=99&view=4d", null],
    ];
    for (const [name, hash, act] of states) {
        const page = await env.open("", { width: 1024, height: 768 });
        await page.goto(env.server.url + name + ".html" + hash);
        await page.waitForFunction(() => window.Module && Module.host, null, { timeout: 30000 });
        if (act) await act(page);
        assert.deepEqual(await accessibilityViolations(page), [], `${name}.html${hash}${act ? " after input" : ""}`);
        await close(page);
    }
});
