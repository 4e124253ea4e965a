// Lets a browser install the page and keep the site for offline use once it
// has been served; a page opened from a file has no service worker.
//
// Keeping the site fetches every file, and the browser compiles the engines'
// code again as it stores them. On a two-core machine that work, done while
// a page loaded, kept the page's first tasks waiting for a core (past 50 ms in
// half the first visits). A page with an engine therefore asks for it a little
// after its engine has started (its host says so with "enginestarted"); the
// front page once it has loaded.
"use strict";

if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    const KEEP_AFTER_START_MS = 3000;
    const keep = () => navigator.serviceWorker.register("sw.js").catch(() => {});
    window.addEventListener("enginestarted", () => setTimeout(keep, KEEP_AFTER_START_MS), { once: true });
    document.addEventListener("DOMContentLoaded", () => {
        if (!document.querySelector("script[data-engine]")) window.addEventListener("load", keep);
    });
}
