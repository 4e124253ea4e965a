#!/usr/bin/env node
// The pages' figures, native and WebAssembly measured in one run:
//  1. one full-HD attempt's cells, one core: native, node, a chromium page;
//  2. full-HD carpets in weaver's page: each tick's time against what an ideal
//     host of the same pace takes for its pump points (the window keeps to
//     that pace), and the longest task on the page's main thread;
//  3. the download size of each page, compressed;
//  4. both pages in use at 1366x768 and full HD, each with its engine in a
//     worker and on the page's thread: the time from an input to the frame
//     that shows its effect, the longest main-thread tasks while loading and
//     while running, each next to its goal; the windows' input to frame
//     beside, taken the same way (bench/screen).
//   ./run bench web [repetitions] [carpets] [seconds]
//   ./run bench web in-use [seconds] [page]   the pages in use alone (4.), of one page if named
//   ./run bench web cells [repetitions] [rounds] [cpu]  the cells alone (1.);
//     everything it times runs on one core, the last unless named ("any": none)
//   ./run bench web recording [seconds] [page]  4. on the worker host while the page records
//     what it shows (at most 60 s: a recording's limit)
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const root = path.resolve(__dirname, "../..");
const { serve } = require(path.join(root, "web/serve"));
const { launch, engineOf } = require(path.join(root, "tests/web/browser/support"));

const recording = process.argv[2] === "recording";
const inUseOnly = process.argv[2] === "in-use" || recording;
const cellsOnly = process.argv[2] === "cells";
const args = inUseOnly || cellsOnly ? [] : process.argv.slice(2);
const repetitions = (cellsOnly ? process.argv[3] : args[0]) || "5";
// Rounds of native, node and the page in turn: a ratio is taken within a round.
const rounds = Number((cellsOnly ? process.argv[4] : undefined) || 3);
const cellsCpu = (cellsOnly ? process.argv[5] : undefined) || String(os.cpus().length - 1);
const carpets = Number(args[1] || 6);
// How long the pages run with input at each size.
const seconds = Math.min(recording ? 55 : Infinity, Number((inUseOnly ? process.argv[3] : args[2]) || (recording ? 55 : 180)));
const onlyPage = inUseOnly ? process.argv[4] : undefined;

function parse(text) {
    const out = {};
    for (const line of text.split("\n")) {
        const [name, a, b, c, d, grid] = line.trim().split(/\s+/);
        if (name) out[name] = name === "checksum" ? a : { ms: Number(a), cellMax: Number(b), fastest: Number(c), first: Number(d), grid };
    }
    return out;
}

// Every task over 50 ms on the page's main thread, from before the page loads.
const watchTasks = () => {
    window.tasks = [];
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.tasks.push([e.startTime, e.duration]);
    }).observe({ type: "longtask", buffered: true });
};
// A new window whose tasks are watched once it has settled: a user's window
// is open before an address is typed, while a new one's own interface loads
// its scripts in its first second, which on two cores doubled the page's
// first tasks.
async function watchedWindow(browser, viewport) {
    const page = await browser.newPage({ viewport });
    await quietCores();
    await page.addInitScript(watchTasks);
    return page;
}
// Loading and compiling the module come before the engine starts.
const longest = (page) => page.evaluate(() => ({
    running: Math.max(0, ...window.tasks.filter(([start]) => start >= Module.startedAt).map(([, d]) => d)),
    loading: Math.max(0, ...window.tasks.filter(([start]) => start < Module.startedAt).map(([, d]) => d)),
}));
// While recording, the worker's host alone: the page's thread composes and
// encodes the frames there too.
const hosts = recording ? ["worker"] : ["worker", "page"];
const query = (host) => (host === "page" ? "?host=page" : "");

const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];

// Until one core (or, without one named, the whole machine) has been idle for
// most of a quarter second, at most 20 s.
async function quietCores(cpu = "") {
    const busy = () => {
        const f = fs.readFileSync("/proc/stat", "utf8").split("\n").find((l) => l.startsWith(`cpu${cpu} `)).split(/\s+/).slice(1).map(Number);
        return { idle: f[3] + f[4], all: f.slice(0, 8).reduce((a, b) => a + b, 0) };
    };
    const end = Date.now() + 20000;
    while (Date.now() < end) {
        const a = busy();
        await new Promise((r) => setTimeout(r, 250));
        const b = busy();
        if (b.all > a.all && (b.idle - a.idle) / (b.all - a.all) >= 0.9) return;
    }
}

// 1. the cells, natively, under node and in a chromium page, in rounds.
// This shared machine's cores differ in speed from minute to minute (one
// attempt natively: 1.9 ms on one, 2.9 ms on the other at the same moment), so
// native, node and the page all run on one core, in a browser of their own:
// this process's threads are pinned before it starts it, and the programs it
// starts inherit that.
async function measureCells(server) {
    const pin = (cpus) => execFileSync("taskset", ["-a", "-p", "-c", cpus, String(process.pid)], { stdio: "ignore" });
    if (cellsCpu !== "any") pin(cellsCpu);
    const browser = await launch();
    // The optimised build of ./run bench, else the ordinary one (say which).
    let nativeProgram = path.join(root, "build-release/bench/attempt_timing");
    if (!fs.existsSync(nativeProgram)) nativeProgram = path.join(root, "build/bench/attempt_timing");
    console.log("native: " + path.relative(root, nativeProgram) + `, load ${fs.readFileSync("/proc/loadavg", "utf8").trim()}` +
                (cellsCpu === "any" ? ", on any core" : `, on core ${cellsCpu}`));
    const names = Object.keys(parse(execFileSync(nativeProgram, ["1"], { encoding: "utf8" }))).filter((n) => n !== "checksum");
    const runs = [];
    for (let r = 0; r < rounds; r++) {
        const node = parse(execFileSync("node", ["--no-experimental-fetch", path.join(root, "build-web/bench/attempt_timing.js"),
                                                 repetitions], { encoding: "utf8" }));
        // No service worker: installing one fetches the whole site for offline
        // use and compiles its scripts in the background, on the cores the
        // timed attempts share, in every round's first seconds.
        const page = await browser.newPage({ serviceWorkers: "block" });
        await page.goto(server.url + "site/index.html");
        // The module runs every case twice, then stays for time_case(k).
        await page.evaluate((reps) => new Promise((resolve) => {
            window.lines = [];
            window.Module = { arguments: [reps, "serve"], print: (t) => { window.lines.push(t); if (t === "ready") resolve(); } };
            const s = document.createElement("script");
            s.src = "../bench/attempt_timing.js";
            document.body.appendChild(s);
        }), repetitions);
        // Its browser compiles the module's optimised code in the background
        // for some seconds, which would share the core with the attempts timed.
        if (cellsCpu !== "any") await quietCores(cellsCpu);
        // Native and the page take turns case by case, so that a stretch in
        // which the shared machine runs everything slower falls on both sides
        // of a ratio, not on the page's half of a round alone.
        const native = {}, inPage = {};
        for (const [k, name] of names.entries()) {
            Object.assign(native, parse(execFileSync(nativeProgram, [repetitions, name], { encoding: "utf8" })));
            Object.assign(inPage, parse(await page.evaluate((k) => { Module._time_case(k); return window.lines.at(-1); }, k)));
        }
        await page.close();
        runs.push({ native, node, page: inPage });
    }
    await browser.close();
    if (cellsCpu !== "any") pin(`0-${os.cpus().length - 1}`);

    // Medians over the rounds of each round's ratio, and the fastest
    // repetitions' ratio: on a loaded machine they are the least disturbed.
    // Every case ran twice before the timed ones; the first attempt, with the
    // page's start-up and its code not yet optimised, is shown apart.
    console.log(`One full-HD attempt's cells, one core (median ms of ${repetitions}, ${rounds} rounds: node's whole pass, then native and page in turn, case by case)`);
    console.log("| case | native | node | node/native | page | page/native (goal <= 1.5) | fastest page/native | first page/native |");
    console.log("|---|---|---|---|---|---|---|---|");
    for (const name of names) {
        const ms = (which) => median(runs.map((r) => r[which][name].ms));
        const ratio = (which) => median(runs.map((r) => r[which][name].ms / r.native[name].ms));
        const fastest = (which) => Math.min(...runs.map((r) => r[which][name].fastest));
        console.log(`| ${name} | ${ms("native").toFixed(1)} | ${ms("node").toFixed(1)} | ${ratio("node").toFixed(2)} | ` +
                    `${ms("page").toFixed(1)} | ${ratio("page").toFixed(2)} | ${(fastest("page") / fastest("native")).toFixed(2)} | ` +
                    `${median(runs.map((r) => r.page[name].first / r.native[name].first)).toFixed(2)} |`);
    }
    const same = runs.every((r) => names.every((n) => r.node[n].grid === r.native[n].grid && r.page[n].grid === r.native[n].grid));
    console.log(`grids ${same ? "identical" : "DIFFERENT"} in the three builds (node's checksum ${runs[0].node.checksum})\n`);
}

// 2. weaver's full-HD carpets.
async function measureCarpets(server, browser) {
    let page = null;
    console.log("Full-HD carpets in weaver's page (1920x1080 device pixels), the engine in a worker and on the page's thread");
    console.log("| seed | host | tick (s) | ideal host (s) | ratio | longest task (ms, goal < 50) | loading (ms, goal < 50) |");
    console.log("|---|---|---|---|---|---|---|");
    for (let seed = 1; seed <= carpets; seed++) {
        for (const host of hosts) {
            page = await watchedWindow(browser, { width: 1920, height: 1080 });
            await page.goto(server.url + `site/weaver.html${query(host)}#seed=${seed}&size=1920x1080`);
            await page.waitForFunction(() => Number(document.body.dataset.images || 0) >= 1, null, { timeout: 120000 });
            const [tick, ideal] = await engineOf(page).evaluate(() => [Module._weaver_tick_seconds(), Module._weaver_ideal_seconds()]);
            const t = await longest(page);
            console.log(`| ${seed} | ${host} | ${tick.toFixed(2)} | ${ideal.toFixed(2)} | ${(tick / ideal).toFixed(2)} | ` +
                        `${t.running.toFixed(0)} | ${t.loading.toFixed(0)} |`);
            await page.close();
        }
    }
}

// The windows' input to frame, taken the same way on a virtual X display of
// their own (bench/screen): { "weaver 1366x768": "median / worst", ... }.
function windowsInput() {
    const program = path.join(root, "build-release/bench/screen/screen_figures");
    const out = {};
    if (!fs.existsSync(program)) return out;
    for (const which of onlyPage === "zembrano" ? ["clock-input"] : onlyPage === "weaver" ? ["input"] : ["input", "clock-input"]) {
        const text = execFileSync(path.join(root, "bench/screen/run-on-xvfb"), [program, "1", `${which}:${seconds}`],
                                  { encoding: "utf8" });
        for (const m of text.matchAll(/^\| (weaver|Zembrano) \| (\d+x\d+) \| (\d+) \| (\d+) \| (\d+) \| (\d+) \|$/gm))
            out[`${m[1]} ${m[2]}`] = `${m[4]} / ${m[5]} (${m[3]} inputs, ${m[6]} not shown)`;
    }
    return out;
}

// 4. the pages in use.
async function measureInUse(server, browser) {
    let page = null;
    const windows = recording ? {} : windowsInput();
    // The pages in use: the time from an input to the frame that shows its
    // effect (the element the page changes for it), and the longest tasks.
    async function inUse(name, address, [w, h], watched, act) {
        page = await watchedWindow(browser, { width: w, height: h });
        await page.goto(server.url + "site/" + address);
        await page.waitForFunction(() => window.Module && Module.host, null, { timeout: 120000 });
        // A page that does not say when its engine started: from when its host is there.
        await page.evaluate(() => { if (Module.startedAt === undefined) Module.startedAt = performance.now(); });
        await page.evaluate((selector) => {
            window.latencies = [];
            let pressed = null;
            for (const type of ["pointerdown", "keydown"])
                window.addEventListener(type, (e) => { pressed = e.timeStamp; }, { capture: true });
            new MutationObserver(() => {
                if (pressed === null) return;
                const at = pressed;
                pressed = null;
                requestAnimationFrame(() => window.latencies.push(performance.now() - at));
            }).observe(document.querySelector(selector), { attributes: true, childList: true, subtree: true, characterData: true });
        }, watched);
        if (recording) {
            await page.click("#record");
            await page.waitForFunction(() => document.body.dataset.recording === "on");
        }
        const end = Date.now() + seconds * 1000;
        for (let i = 0; Date.now() < end; i++) {
            await act(page, i);
            await page.waitForTimeout(1500);
        }
        const l = (await page.evaluate(() => window.latencies)).sort((a, b) => a - b);
        const t = await longest(page);
        let saved = "";
        if (recording) {
            // Stopped before its limit, and saved.
            if ((await page.evaluate(() => document.body.dataset.recording)) !== "on") throw new Error("the recording stopped early");
            const [download] = await Promise.all([page.waitForEvent("download", { timeout: 120000 }), page.click("#record")]);
            saved = ` ${(fs.statSync(await download.path()).size / 1e6).toFixed(1)} MB |`;
        }
        console.log(`| ${name} | ${w}x${h} | ${l.length ? l[l.length >> 1].toFixed(0) : "-"} | ` +
                    `${l.length ? l[l.length - 1].toFixed(0) : "-"} | ${windows[`${name.split(" ")[0]} ${w}x${h}`] || "-"} | ` +
                    `${t.running.toFixed(0)} | ${t.loading.toFixed(0)} |${saved}`);
        await page.close();
    }
    console.log(`\nThe pages for ${seconds} s at each size with an input every 1.5 s: weaver's right button (the ` +
                "info text shown and hidden), Zembrano's speed slider (arrow keys)" + (recording ? ", recording what they show" : ""));
    console.log("| page (host) | size | input to frame, median (ms, goal: the window's) | worst (ms) | " +
                "the window's median / worst (ms) | longest task running (ms, goal < 50) | loading (ms, goal < 50) |" +
                (recording ? " the recording |" : ""));
    console.log("|---|---|---|---|---|---|---|" + (recording ? "---|" : ""));
    // The browser's audio service started before, as a browser in use has it:
    // else the first page measured pays for it at its first input (a second).
    page = await browser.newPage();
    await page.evaluate(() => new AudioContext().close());
    await page.close();
    for (const size of [[1366, 768], [1920, 1080]]) {
        for (const host of onlyPage === "zembrano" ? [] : hosts) {
            await inUse(`weaver (${host})`, `weaver.html${query(host)}#seed=21`, size, "#info",
                        (p) => p.mouse.click(100, 100, { button: "right" }));
        }
        for (const host of onlyPage === "weaver" ? [] : hosts) {
            await inUse(`Zembrano (${host})`, `zembrano.html${query(host)}#speed=12&lorentz&tracing`, size, "#panel", async (p, i) => {
                await p.focus("#panel input[type=range]");
                await p.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
            });
        }
    }
}

// 3. the download sizes.
function downloadSizes() {
    console.log("\nDownload size (gzip -9)");
    const site = path.join(root, "build-web/site");
    for (const name of ["weaver", "zembrano"]) {
        if (!fs.existsSync(path.join(site, name + ".html"))) continue;
        const files = [`${name}.html`, "style.css", "host.js", "png.js", "record.js", "worker.js", `${name}-page.js`, `${name}-engine.js`,
                       `${name}-engine.wasm`];
        let raw = 0, packed = 0;
        for (const f of files) {
            const bytes = fs.readFileSync(path.join(site, f));
            raw += bytes.length;
            packed += zlib.gzipSync(bytes, { level: 9 }).length;
        }
        console.log(`${name}: ${(raw / 1024).toFixed(0)} KB, ${(packed / 1024).toFixed(0)} KB compressed`);
    }
    // Loaded at the first recording only.
    const muxer = fs.readFileSync(path.join(site, "mediabunny.js"));
    console.log(`the recordings' muxer: ${(muxer.length / 1024).toFixed(0)} KB, ` +
                `${(zlib.gzipSync(muxer, { level: 9 }).length / 1024).toFixed(0)} KB compressed, at the first recording`);
}

(async () => {
    const server = await serve(path.join(root, "build-web"));
    if (!inUseOnly) await measureCells(server);
    if (!cellsOnly) {
        const browser = await launch();
        if (!inUseOnly) await measureCarpets(server, browser);
        await measureInUse(server, browser);
        await browser.close();
    }
    await server.close();
    if (!inUseOnly && !cellsOnly) downloadSizes();
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
