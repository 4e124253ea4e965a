#!/usr/bin/env node
// The pages' figures, native and WebAssembly measured in one run:
//  1. one full-HD attempt's cells, one core: native, node, a chromium page;
//  2. full-HD carpets in weaver's page: each tick's time against what an ideal
//     host of the same pace takes for its pump points (the window keeps to
//     that pace), and the longest task on the page's main thread;
//  3. the download size of each page, compressed.
//   ./run bench web [repetitions] [carpets]
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const root = path.resolve(__dirname, "../..");
const { serve } = require(path.join(root, "web/serve"));
const { launch } = require(path.join(root, "tests/web/browser/support"));

const repetitions = process.argv[2] || "5";
const carpets = Number(process.argv[3] || 6);

function parse(text) {
    const out = {};
    for (const line of text.split("\n")) {
        const [name, a, b, c] = line.trim().split(/\s+/);
        if (name) out[name] = name === "checksum" ? a : { ms: Number(a), cellMax: Number(b), fastest: Number(c) };
    }
    return out;
}

(async () => {
    // The optimised build of ./run bench, else the ordinary one (say which).
    let nativeProgram = path.join(root, "build-release/bench/attempt_timing");
    if (!fs.existsSync(nativeProgram)) nativeProgram = path.join(root, "build/bench/attempt_timing");
    console.log("native: " + path.relative(root, nativeProgram));
    const native = parse(execFileSync(nativeProgram, [repetitions], { encoding: "utf8" }));
    const node = parse(execFileSync("node", ["--no-experimental-fetch", path.join(root, "build-web/bench/attempt_timing.js"), repetitions],
                                    { encoding: "utf8" }));
    const server = await serve(path.join(root, "build-web"));
    const browser = await launch();
    let page = await browser.newPage();
    await page.goto(server.url + "site/index.html");
    const pageText = await page.evaluate((reps) => new Promise((resolve) => {
        const lines = [];
        window.Module = { arguments: [reps], print: (t) => { lines.push(t); if (t.startsWith("checksum")) resolve(lines.join("\n")); } };
        const s = document.createElement("script");
        s.src = "../bench/attempt_timing.js";
        document.body.appendChild(s);
    }), repetitions);
    const inPage = parse(pageText);
    await page.close();

    // The fastest repetitions' ratio too: on a loaded machine it is the least disturbed.
    console.log("One full-HD attempt's cells, one core (median ms of " + repetitions + ")");
    console.log("| case | native | node | node/native | page | page/native | fastest page/native |");
    console.log("|---|---|---|---|---|---|---|");
    for (const name of Object.keys(native)) {
        if (name === "checksum") continue;
        const n = native[name].ms, j = node[name].ms, p = inPage[name].ms;
        const fastest = inPage[name].fastest / native[name].fastest;
        console.log(`| ${name} | ${n.toFixed(1)} | ${j.toFixed(1)} | ${(j / n).toFixed(2)} | ${p.toFixed(1)} | ${(p / n).toFixed(2)} | ` +
                    `${fastest.toFixed(2)} |`);
    }
    const same = native.checksum === node.checksum && node.checksum === inPage.checksum;
    console.log(`grids ${same ? "identical" : "DIFFERENT"} in the three builds (checksum ${native.checksum})\n`);

    console.log("Full-HD carpets in weaver's page (1920x1080 device pixels)");
    console.log("| seed | tick (s) | ideal host (s) | ratio | longest task (ms) | longest task loading (ms) |");
    console.log("|---|---|---|---|---|---|");
    for (let seed = 1; seed <= carpets; seed++) {
        page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
        await page.addInitScript(() => {
            window.tasks = [];
            new PerformanceObserver((list) => {
                for (const e of list.getEntries()) window.tasks.push([e.startTime, e.duration]);
            }).observe({ type: "longtask", buffered: true });
        });
        await page.goto(server.url + `site/weaver.html#seed=${seed}&size=1920x1080`);
        await page.waitForFunction(() => Number(document.body.dataset.images || 0) >= 1, null, { timeout: 120000 });
        // Tasks once the engine runs: loading and compiling the module come before.
        const r = await page.evaluate(() => ({
            tick: Module._weaver_tick_seconds(), ideal: Module._weaver_ideal_seconds(),
            longest: Math.max(0, ...window.tasks.filter(([start]) => start >= Module.startedAt).map(([, d]) => d)),
            loading: Math.max(0, ...window.tasks.filter(([start]) => start < Module.startedAt).map(([, d]) => d)),
        }));
        console.log(`| ${seed} | ${r.tick.toFixed(2)} | ${r.ideal.toFixed(2)} | ${(r.tick / r.ideal).toFixed(2)} | ${r.longest.toFixed(0)} | ${r.loading.toFixed(0)} |`);
        await page.close();
    }
    await browser.close();
    await server.close();

    console.log("\nDownload size (gzip -9)");
    const site = path.join(root, "build-web/site");
    for (const name of ["weaver", "zembrano"]) {
        if (!fs.existsSync(path.join(site, name + ".html"))) continue;
        const files = [`${name}.html`, "style.css", "host.js", "png.js", "record.js", `${name}-page.js`, `${name}-engine.js`,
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
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
