// Lets a browser install the page and keep the site for offline use once it
// has been served; a page opened from a file has no service worker.
"use strict";

if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
}
