#!/usr/bin/env node
// The Zembrano page's pace in headless chromium: the time of each run (a
// timer tick: the frame and its animation) at the window's start-up settings,
// and the longest task on the page's main thread meanwhile.
//   NODE_PATH=tests/web/browser/node_modules node bench/web/zembrano_page_speed.js SITE [WxH] [runs]
"use strict";

const { serve, launch, engineOf } = require("../../tests/web/browser/support");

(async () => {
    const [dir, size = "760x560", runs = "6"] = process.argv.slice(2);
    if (!dir) {
        console.error("usage: zembrano_page_speed.js SITE [WxH] [runs]");
        process.exit(2);
    }
    const site = await serve(dir);
    const browser = await launch();
    const [w, h] = size.split("x").map(Number);
    const page = await (await browser.newContext({ viewport: { width: w + 200, height: h } })).newPage();
    await page.addInitScript(() => {
        window.tasks = [];
        new PerformanceObserver((list) => {
            for (const e of list.getEntries()) window.tasks.push([e.startTime, e.duration]);
        }).observe({ type: "longtask", buffered: true });
    });
    await page.goto(`${site.url}zembrano.html#size=${size}`);
    await page.waitForFunction(() => document.body.dataset.ticks !== undefined);
    // A run ends when the next tick starts; the first run also carries the start-up and is left out.
    const n = Number(runs);
    // Watched where the engine runs (its worker, or the page), on the page's clock.
    const { from, times } = await engineOf(page).evaluate((count) => new Promise((done) => {
        const starts = [];
        let last = -1;
        const poll = () => {
            const s = JSON.parse(Module.UTF8ToString(Module._zembrano_state()));
            if (s.ticks !== last) {
                last = s.ticks;
                starts.push(performance.timeOrigin + performance.now());
            }
            if (starts.length > count) return done({ from: starts[1], times: starts.slice(2).map((t, i) => t - starts[i + 1]) });
            setTimeout(poll, 4);
        };
        poll();
    }), n + 1);
    // Only the runs' tasks: loading and compiling the engine come before them.
    const longest = await page.evaluate((t0) => Math.max(0, ...window.tasks.filter(([t]) => t >= t0 - performance.timeOrigin)
                                                                   .map(([, d]) => d)), from);
    const sorted = times.slice().sort((a, b) => a - b);
    console.log(`runs at ${size}: ${times.map((t) => (t / 1000).toFixed(2)).join(" ")} s; ` +
                `median ${(sorted[sorted.length >> 1] / 1000).toFixed(2)} s; longest task ${longest.toFixed(0)} ms ` +
                "(0: none over 50 ms)");
    await browser.close();
    await site.close();
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
