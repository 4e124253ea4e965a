// The pages on the devices people bring, from element boxes: at each viewport
// profile the drawing is never covered and every control lies on screen; the
// toolbar's buttons are touch-sized, Zembrano's beside the drawing, weaver's
// over its carpet.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { pageTests } = require("./support");

const env = pageTests("zembrano", []);

const profiles = [
    { name: "full HD", width: 1920, height: 1080 },
    { name: "Chromebook, projector text", width: 1366, height: 768, hash: "#line-width=2&font-scale=2" },
    { name: "projector, largest text", width: 1024, height: 768, hash: "#font-scale=3" },
    { name: "tablet upright", width: 768, height: 1024, touch: true },
    { name: "phone", width: 390, height: 844, touch: true },
];

// The toolbar's buttons and lists as shown, in CSS pixels of the viewport (in the page).
function toolbarBoxes() {
    return [...document.querySelectorAll("#toolbar button, #toolbar select, #toolbar-toggle")]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => { const r = e.getBoundingClientRect(); return { id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom }; });
}

// Every target of the toolbar at least 44 x 44 and on screen.
function checkToolbar(what, targets, p) {
    assert.ok(targets.length >= 6, `${what}: ${targets.length} toolbar targets`);
    for (const c of targets) {
        const where = [c.left, c.top, c.right, c.bottom].map(Math.round);
        assert.ok(c.right - c.left >= 44 - 0.01 && c.bottom - c.top >= 44 - 0.01, `${what}: ${c.id} at ${where} is smaller than 44 px`);
        assert.ok(c.left >= 0 && c.top >= 0 && c.right <= p.width + 0.5 && c.bottom <= p.height + 0.5, `${what}: ${c.id} at ${where} is off screen`);
    }
}

// Boxes in CSS pixels of the viewport: the drawing as it shows, the panel, and
// every control with the nearest box that clips it.
function boxes() {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const stage = box(document.getElementById("stage"));
    const drawing = box(document.getElementById("drawing"));
    const shown = { left: Math.max(stage.left, drawing.left), top: Math.max(stage.top, drawing.top),
                    right: Math.min(stage.right, drawing.right), bottom: Math.min(stage.bottom, drawing.bottom) };
    const panel = document.getElementById("panel");
    const controls = [...panel.querySelectorAll("input, button, output, pre, select")].map((c) => ({ id: c.id || c.textContent, ...box(c) }));
    const toolbar = [...document.querySelectorAll("#toolbar button, #toolbar select")].map((c) => ({ id: c.id, ...box(c) }));
    return { shown, panel: box(panel), controls, toolbar, panelScrolls: panel.scrollHeight > panel.clientHeight + 1 || panel.scrollWidth > panel.clientWidth + 1,
             fontSize: parseFloat(getComputedStyle(panel).fontSize), viewport: [innerWidth, innerHeight] };
}

const overlap = (a, b) => Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
                          Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));

test("Zembrano at every profile: the drawing uncovered, half the page at least, every control on screen", async () => {
    for (const p of profiles) {
        const page = await env.open(p.hash || "", { width: p.width, height: p.height, touch: p.touch });
        await page.waitForFunction(() => Number(document.body.dataset.ticks || 0) >= 1, null, { timeout: 30000 });
        const b = await page.evaluate(boxes);
        const what = `${p.name} (${p.width}x${p.height}${p.hash || ""})`;
        assert.equal(overlap(b.shown, b.panel), 0, `${what}: the panel covers the drawing`);
        const area = (r) => (r.right - r.left) * (r.bottom - r.top);
        assert.ok(area(b.shown) >= p.width * p.height / 2 - p.width, `${what}: the drawing has half the page`);
        assert.ok(b.shown.right - b.shown.left >= Math.min(p.width, 360), `${what}: the drawing's width`);
        assert.ok(!b.panelScrolls, `${what}: the panel shows all it holds`);
        for (const c of b.controls) {
            assert.ok(c.left >= 0 && c.top >= 0 && c.right <= p.width + 0.5 && c.bottom <= p.height + 0.5,
                      `${what}: ${c.id} at ${[c.left, c.top, c.right, c.bottom].map(Math.round)} is off screen`);
        }
        // Upright pages put the panel below, wide ones beside, as the window does.
        if (p.width > p.height) assert.ok(b.panel.left >= b.shown.right - 0.5, `${what}: the panel right of the drawing`);
        else assert.ok(b.panel.top >= b.shown.bottom - 0.5 && b.shown.right - b.shown.left >= p.width - 0.5,
                       `${what}: the panel below a drawing of the page's width`);
        if (/font-scale=[23]/.test(p.hash || "")) assert.ok(b.fontSize > 13, `${what}: a larger font scale, larger text`);
        checkToolbar(what, b.toolbar, p);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});

test("weaver at every profile: the toolbar's targets are touch-sized and on screen, over a full-window carpet", async () => {
    for (const p of [...profiles, { name: "phone on its side", width: 844, height: 390, touch: true }]) {
        const page = await env.open("#seed=3", { width: p.width, height: p.height, touch: p.touch, program: "weaver" });
        await page.waitForFunction(() => document.querySelectorAll("#toolbar button").length > 0 && document.getElementById("canvas").width > 1);
        const what = `${p.name} (${p.width}x${p.height})`;
        const targets = await page.evaluate(toolbarBoxes);
        const canvas = await page.evaluate(() => {
            const r = document.getElementById("canvas").getBoundingClientRect();
            return [r.width, r.height];
        });
        checkToolbar(what, targets, p);
        assert.deepEqual(canvas, [p.width, p.height], `${what}: the carpet fills the window`);
        // The info text: every column in its box at a readable size, every
        // line there too or, on a touch screen, a finger's swipe away; the
        // box over the window (a pixel beyond, as the window's text box).
        const info = await page.evaluate(() => {
            const e = document.getElementById("info");
            const r = e.getBoundingClientRect(), style = getComputedStyle(e);
            return { box: [r.left, r.top, r.right, r.bottom], wide: e.scrollWidth - e.clientWidth,
                     tall: e.scrollHeight - e.clientHeight, font: parseFloat(style.fontSize),
                     swiped: style.pointerEvents !== "none" && /pan-y|auto/.test(style.touchAction) && style.overflowY !== "hidden" };
        });
        assert.ok(info.box[0] >= 0 && info.box[1] >= 0 && info.box[2] <= p.width + 2 && info.box[3] <= p.height + 2, `${what}: info at ${info.box}`);
        assert.ok(info.wide <= 1, `${what}: the info text is ${info.wide} px wider than its box`);
        assert.ok(info.tall <= 1 || (p.touch && info.swiped), `${what}: the info text is ${info.tall} px taller than its box`);
        if (info.tall > 1) {
            // A swipe scrolls the info, and is no tap: the images have not started.
            const cdp = await page.context().newCDPSession(page);
            const at = (i) => [{ x: p.width / 2, y: p.height * 0.8 - i * 15 }];
            await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
            for (let i = 1; i <= 10; i++) await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i) });
            await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
            await page.waitForFunction(() => document.getElementById("info").scrollTop > 0, null, { timeout: 10000 })
                .catch(() => assert.fail(`${what}: a swipe did not scroll the info`));
            assert.equal(await page.evaluate(() => document.getElementById("info").hidden), false, `${what}: the swipe was taken as a tap`);
        }
        assert.ok(info.font >= 10, `${what}: the info text at ${info.font} px`);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    }
});
