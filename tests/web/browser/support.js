// What the page tests share: a static server on 127.0.0.1 for the built
// site, Debian's chromium driven by playwright-core, and the render tools.
"use strict";

const { chromium } = require("playwright-core");
const { serve } = require("../../../web/serve");

// Headless chromium from the distribution, with nothing reaching the network.
function launch() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
               "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
    });
}

module.exports = { serve, launch };
