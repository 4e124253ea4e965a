// Both pages' keys, toolbar and help in Debian's chromium: every command from
// the keyboard alone and from the toolbar by touch, the help as a dialog the
// focus goes into and comes out of, and axe-core with the help and the
// toolbar shown.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const { pageTests, countFullScreen, accessibilityViolations, engineOf, untilInEngine } = require("./support");

const env = pageTests("weaver", []);

async function open(name, hash, { width = 480, height = 300, touch = false } = {}) {
    const page = await env.open(hash, { width, height, touch, program: name });
    await page.waitForFunction(() => document.querySelectorAll("#toolbar button").length > 0 && window.Module && Module.host);
    // What the page says, and every download.
    page.downloads = [];
    page.on("download", (d) => page.downloads.push(d.suggestedFilename()));
    return page;
}

async function close(page) {
    assert.deepEqual(page.problems, []);
    await page.context().close();
}

const images = (page) => page.evaluate(() => Number(document.body.dataset.images || 0));
const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
const message = (page) => page.textContent("#message");
const until = (page, f, arg) => page.waitForFunction(f, arg, { timeout: 30000 });
const beeps = (page) => page.evaluate(() => Module.host.beeps);

// The focused record button has started a recording: Enter again stops it,
// and its file comes once the encoder has finished, a little after the stop.
async function recordThenStop(page) {
    const before = page.downloads.length;
    await until(page, () => document.body.dataset.recording === "on");
    await page.waitForTimeout(500);
    await page.keyboard.press("Enter");
    await until(page, () => document.body.dataset.recording === "off");
    for (let i = 0; i < 300 && page.downloads.length === before; i++) await page.waitForTimeout(100);
    assert.equal(page.downloads.length, before + 1, "the recording downloaded");
}

// The help: open, named by its heading, modal, the focus inside and kept
// there by Tab; Esc closes it and the focus goes back where it was.
async function checkHelp(page, openKey, backTo) {
    await page.keyboard.press(openKey);
    await until(page, () => !document.getElementById("help-dialog").hidden);
    assert.equal(await page.getAttribute("#help-dialog", "aria-modal"), "true");
    assert.equal(await page.textContent("#" + (await page.getAttribute("#help-dialog", "aria-labelledby"))), "Keys and gestures");
    for (let i = 0; i < 3; i++) {
        assert.ok(await page.evaluate(() => document.getElementById("help-dialog").contains(document.activeElement)),
                  `the focus left the help: ${await focused(page)}`);
        await page.keyboard.press("Tab");
    }
    await page.keyboard.press("Escape");
    await until(page, () => document.getElementById("help-dialog").hidden);
    assert.equal(await focused(page), backTo);
}

// The help's rows are the engine's table: every labelled row a button, every
// key named.
async function checkHelpRows(page, exportName, touch) {
    const rows = await engineOf(page).evaluate((f) => {
        const t = JSON.parse(Module.UTF8ToString(Module[f]()));
        return t.rows || t;
    }, exportName);
    const shown = await page.$$eval("#help-table tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.equal(shown.length, rows.length);
    rows.forEach((r, i) => {
        assert.equal(shown[i][0], r.what);
        assert.equal(shown[i][1], r.keys);
        const way = touch ? r.touch : r.mouse;
        if (way) assert.ok(shown[i][2].includes(way), `${r.what}: ${shown[i][2]}`);
        if (r.label) assert.ok(shown[i][2].includes(`the ${r.label} button`), `${r.what}: ${shown[i][2]}`);
    });
    assert.deepEqual(await page.$$eval("#toolbar button", (b) => b.map((e) => e.textContent)),
                     rows.filter((r) => r.label).map((r) => r.label));
    assert.equal(await page.textContent("#help-table thead"), touch ? "whatkeystouch" : "whatkeysmouse");
}

test("weaver from the keyboard alone: every command by its key, then by the toolbar's buttons", async () => {
    const page = await open("weaver", "#seed=5");
    const fullScreen = await countFullScreen(page);
    assert.match(await page.textContent("#info"), /Right button, long press, Enter or Space:/);
    // S before any carpet: nothing to save.
    await page.keyboard.press("s");
    await until(page, () => /no carpet on screen yet/.test(document.getElementById("message").textContent));
    await page.keyboard.press("Enter");
    await until(page, () => document.getElementById("info").hidden);
    await until(page, () => Number(document.body.dataset.images || 0) >= 1);
    const before = await beeps(page);
    await page.keyboard.press("p");  // pause after this image: it beeps
    await until(page, (n) => Module.host.beeps > n, before);
    await page.keyboard.press("p");
    await page.keyboard.press("s");
    await until(page, () => /saved MORVA-/.test(document.getElementById("message").textContent));
    await page.keyboard.press("l");
    await until(page, () => /#seed=\d+&size=/.test(document.getElementById("message").textContent));
    await page.evaluate(() => { document.getElementById("message").textContent = ""; });
    await page.keyboard.press("Shift+L");  // share: copied where there is no share sheet
    await until(page, () => /weaver\.html#seed=\d+&size=\d+x\d+/.test(document.getElementById("message").textContent));
    await page.keyboard.press("f");
    assert.equal(await fullScreen(), 1);
    await checkHelp(page, "h", "BODY");
    await checkHelp(page, "?", "BODY");
    await page.keyboard.press(" ");  // stop: the info again
    await until(page, () => !document.getElementById("info").hidden);
    await checkHelpRows(page, "_weaver_help", false);

    // The toolbar by Tab and Enter: each button with a visible focus.
    const ids = await page.$$eval("#toolbar button", (b) => b.map((e) => e.id));
    assert.deepEqual(ids, ["start-stop", "pause", "save", "share", "record", "full-screen", "help"]);
    for (const id of ids) {
        await page.keyboard.press("Tab");
        assert.equal(await focused(page), id);
        assert.notEqual(await page.$eval("#" + id, (e) => getComputedStyle(e).outlineStyle), "none", `${id}: no visible focus`);
    }
    for (const id of ids) {
        await page.focus("#" + id);
        const was = { images: await images(page), beeps: await beeps(page), downloads: page.downloads.length };
        await page.keyboard.press("Enter");
        if (id === "start-stop") await until(page, () => document.getElementById("info").hidden);
        if (id === "pause") await until(page, (n) => Module.host.beeps > n, was.beeps);
        if (id === "save") await until(page, () => /saved MORVA-/.test(document.getElementById("message").textContent));
        if (id === "share") await until(page, () => /weaver\.html#seed=\d+&size=\d+x\d+/.test(document.getElementById("message").textContent));
        if (id === "record") await recordThenStop(page);
        if (id === "full-screen") assert.equal(await fullScreen(), 2);
        if (id === "help") {
            await until(page, () => !document.getElementById("help-dialog").hidden);
            await page.keyboard.press("Escape");
            await until(page, () => document.getElementById("help-dialog").hidden);
            assert.equal(await focused(page), "help", "the focus back on the button that opened the help");
        }
    }
    assert.ok(page.downloads.length >= 2, `${page.downloads}`);
    // While the images run, the toolbar goes when nothing moves, and comes back on a move.
    await page.evaluate(() => document.activeElement.blur());
    await until(page, () => document.getElementById("toolbar").classList.contains("faded"));
    await page.mouse.move(10, 10);
    await until(page, () => !document.getElementById("toolbar").classList.contains("faded"));
    await close(page);
});

test("Zembrano from the keyboard alone: every command by its key and by the toolbar, the projector's lists", async () => {
    const page = await open("zembrano", "", { width: 1000, height: 760 });
    const fullScreen = await countFullScreen(page);
    const state = () => engineOf(page).evaluate(() => JSON.parse(Module.UTF8ToString(Module._zembrano_state())));
    await checkHelp(page, "h", "BODY");
    await checkHelp(page, "?", "BODY");
    await checkHelpRows(page, "_zembrano_help", false);
    await page.keyboard.press(" ");
    await until(page, () => document.body.dataset.paused === "true");
    await page.keyboard.press("Shift+L");
    await until(page, () => /zembrano\.html#speed=/.test(document.getElementById("message").textContent));
    const ids = await page.$$eval("#toolbar button, #toolbar select", (b) => b.map((e) => e.id));
    assert.deepEqual(ids, ["pause", "step", "save-png", "save-svg", "share", "record", "full-screen", "help", "line-width", "font-scale"]);
    for (const id of ids) {
        await page.focus("#" + id);
        const pumps = (await state()).pumps;
        if (id === "line-width" || id === "font-scale") {
            // A list chooses by the first letters typed; the lesson opens anew with the choice.
            await page.keyboard.type(id === "line-width" ? "3" : "2");
            await until(page, (k) => new RegExp(k + "=" + (k === "line-width" ? "3" : "2") + "\\b").test(location.hash) &&
                                     document.getElementById(k) && document.getElementById(k).value === location.hash.match(k + "=(\\d)")[1], id);
            await page.waitForFunction(() => document.body.dataset.ticks !== undefined);
            continue;
        }
        await page.keyboard.press("Enter");
        if (id === "pause") {
            await until(page, () => document.body.dataset.paused === "false");
            assert.equal(await page.getAttribute("#pause", "aria-pressed"), "false");
            await page.keyboard.press("Enter");
            await until(page, () => document.body.dataset.paused === "true");
            assert.equal(await page.getAttribute("#pause", "aria-pressed"), "true");
        }
        if (id === "step") await untilInEngine(page, (n) => JSON.parse(Module.UTF8ToString(Module._zembrano_state())).pumps === n + 1, pumps);
        if (id === "save-png") await until(page, () => /saved zembrano_.*\.png/.test(document.getElementById("message").textContent));
        if (id === "save-svg") await until(page, () => /saved zembrano_.*\.svg/.test(document.getElementById("message").textContent));
        if (id === "share") await until(page, () => /zembrano\.html#speed=/.test(document.getElementById("message").textContent));
        if (id === "record") await recordThenStop(page);
        if (id === "full-screen") assert.equal(await fullScreen(), 1);
        if (id === "help") {
            await until(page, () => !document.getElementById("help-dialog").hidden);
            await page.keyboard.press("Escape");
            await until(page, () => document.getElementById("help-dialog").hidden);
            assert.equal(await focused(page), "help");
        }
    }
    // The changed address opened anew with the settings it names.
    assert.match(page.url(), /line-width=3&font-scale=2\b/);
    assert.equal(await page.$eval("#font-scale", (e) => e.value), "2");
    assert.ok(await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById("labels")).fontSize)) > 14);
    assert.deepEqual(page.downloads.length, 3);  // PNG, SVG and the recording
    await close(page);
});

test("Zembrano's toolbar fades in full screen only, and a move or a tap brings it back", async () => {
    const page = await open("zembrano", "", { width: 1000, height: 760 });
    const faded = () => page.evaluate(() => document.getElementById("toolbar").classList.contains("faded"));
    await page.keyboard.press("f");  // the browser's own full screen, not a stand-in
    await until(page, () => document.fullscreenElement !== null);
    await until(page, () => document.getElementById("toolbar").classList.contains("faded"));
    await page.mouse.move(200, 200);
    assert.equal(await faded(), false, "a move brings it back");
    await until(page, () => document.getElementById("toolbar").classList.contains("faded"));
    await page.mouse.click(200, 200);  // a click on the drawing: back, and the click is the drawing's
    assert.equal(await faded(), false, "a click brings it back");
    // Esc is the browser's own there, which a script's key press does not reach.
    await page.evaluate(() => document.exitFullscreen());
    await until(page, () => document.fullscreenElement === null);
    await page.mouse.move(300, 300);
    await page.waitForTimeout(3600);  // longer than the fade's wait
    assert.equal(await faded(), false, "out of full screen the toolbar stays");
    await close(page);
});

test("by touch, the toolbar does every command of both pages, and the help speaks in touch words", async () => {
    const weaver = await open("weaver", "#seed=5", { width: 390, height: 844, touch: true });
    const weaverScreen = await countFullScreen(weaver);
    await checkHelpRows(weaver, "_weaver_help", true);
    await weaver.tap("#start-stop");
    await until(weaver, () => document.getElementById("info").hidden && Number(document.body.dataset.images || 0) >= 1);
    await weaver.tap("#pause");
    await until(weaver, () => Module.host.beeps > 0);
    await weaver.tap("#save");
    await until(weaver, () => /saved MORVA-/.test(document.getElementById("message").textContent));
    await weaver.tap("#share");
    await until(weaver, () => /weaver\.html#seed=/.test(document.getElementById("message").textContent));
    await weaver.tap("#full-screen");
    assert.equal(await weaverScreen(), 1);
    await weaver.tap("#help");
    await until(weaver, () => !document.getElementById("help-dialog").hidden);
    await weaver.tap("#help-close");
    await until(weaver, () => document.getElementById("help-dialog").hidden);
    assert.equal(weaver.downloads.length, 1);
    await close(weaver);

    const zembrano = await open("zembrano", "", { width: 768, height: 1024, touch: true });
    const zembranoScreen = await countFullScreen(zembrano);
    await checkHelpRows(zembrano, "_zembrano_help", true);
    await zembrano.tap("#pause");
    await until(zembrano, () => document.body.dataset.paused === "true");
    await untilInEngine(zembrano, () => JSON.parse(Module.UTF8ToString(Module._zembrano_state())).held);
    const pumps = await engineOf(zembrano).evaluate(() => JSON.parse(Module.UTF8ToString(Module._zembrano_state())).pumps);
    await zembrano.tap("#step");
    await untilInEngine(zembrano, (n) => JSON.parse(Module.UTF8ToString(Module._zembrano_state())).pumps === n + 1, pumps);
    await zembrano.tap("#save-png");
    await until(zembrano, () => /saved zembrano_.*\.png/.test(document.getElementById("message").textContent));
    await zembrano.tap("#save-svg");
    await until(zembrano, () => /saved zembrano_.*\.svg/.test(document.getElementById("message").textContent));
    await zembrano.tap("#share");
    await until(zembrano, () => /zembrano\.html#/.test(document.getElementById("message").textContent));
    await zembrano.tap("#full-screen");
    assert.equal(await zembranoScreen(), 1);
    await zembrano.tap("#help");
    await until(zembrano, () => !document.getElementById("help-dialog").hidden);
    await zembrano.tap("#help-close");
    await until(zembrano, () => document.getElementById("help-dialog").hidden);
    assert.equal(zembrano.downloads.length, 2);
    await close(zembrano);
});

test("axe-core finds nothing with the toolbar shown and with the help open, on a screen and by touch", async () => {
    for (const [name, touch] of [["weaver", false], ["zembrano", false], ["weaver", true], ["zembrano", true]]) {
        const page = await open(name, "", { width: touch ? 390 : 1024, height: touch ? 844 : 768, touch });
        assert.ok(await page.isVisible("#toolbar"));
        assert.deepEqual(await accessibilityViolations(page), [], `${name}, toolbar`);
        await page.keyboard.press("h");
        await until(page, () => !document.getElementById("help-dialog").hidden);
        assert.deepEqual(await accessibilityViolations(page), [], `${name}, help`);
        await close(page);
    }
});
