// The MORVA page: forwards the mouse, touch, keys and the canvas's size to the
// engine (weaver_page.cpp), shows the info text over the canvas, saves the
// carpet as PNG and copies its address. The address is the page's state:
// #seed=N starts the sequence with seed N at the window's size;
// #seed=N&size=WxH shows exactly the carpet weaver-render writes and stops.
"use strict";

(function () {
    const stage = document.getElementById("stage");
    const canvas = document.getElementById("canvas");
    const info = document.getElementById("info");
    const message = document.getElementById("message");
    const title = document.title;

    // Numbers in the address take the render tools' one plain form.
    const wholePattern = /^(0|[1-9][0-9]*)$/;
    const maxSide = 16384, maxPixels = 100000000;

    function readAddress(hash) {
        const link = { seed: -1, width: 0, height: 0, errors: [] };
        const text = hash.replace(/^#/, "");
        if (!text) return link;
        for (const part of text.split("&")) {
            if (!part) continue;
            const eq = part.indexOf("=");
            const key = decodeURIComponent(eq < 0 ? part : part.slice(0, eq));
            const value = decodeURIComponent(eq < 0 ? "" : part.slice(eq + 1));
            if (key === "seed") {
                if (wholePattern.test(value) && Number(value) <= 4294967295) link.seed = Number(value);
                else link.errors.push(`seed must be a whole number 0..4294967295, not "${value}"`);
            } else if (key === "size") {
                const m = /^([1-9][0-9]*)x([1-9][0-9]*)$/.exec(value);
                const w = m ? Number(m[1]) : 0, h = m ? Number(m[2]) : 0;
                if (m && w <= maxSide && h <= maxSide && w * h <= maxPixels) {
                    link.width = w;
                    link.height = h;
                } else {
                    link.errors.push(`size must be WxH with whole numbers 1..${maxSide}, at most ${maxPixels} pixels, not "${value}"`);
                }
            } else {
                link.errors.push(`unknown setting "${key}" (the address takes seed and size)`);
            }
        }
        if (link.width && link.seed < 0) {
            link.errors.push("size needs a seed");
            link.width = link.height = 0;
        }
        return link;
    }

    let link = readAddress(location.hash);
    // A carpet shown from a link with a size waits there until clicked.
    let linkCarpet = link.width > 0;
    let ticking = false, images = 0, started = false, windowSize = [1, 1];
    let saying = null;

    function say(text, sticky) {
        message.textContent = text;
        message.hidden = false;
        document.title = title + " - " + text;
        clearTimeout(saying);
        if (!sticky) saying = setTimeout(() => { message.hidden = true; document.title = title; }, 4000);
    }

    function onTimer() {
        if (ticking || (linkCarpet && images > 0)) return;
        ticking = true;
        Module.ccall("weaver_tick", null, [], [], { async: true }).then(() => {
            ticking = false;
            images = Module._weaver_images();
            // Images shown so far, for whoever drives the page.
            document.body.dataset.images = images;
        });
    }

    function layoutCanvas() {
        if (linkCarpet) {
            // W x H device pixels, scaled down to fit a smaller window.
            const w = link.width / devicePixelRatio, h = link.height / devicePixelRatio;
            const k = Math.min(1, stage.clientWidth / w, stage.clientHeight / h);
            canvas.style.width = w * k + "px";
            canvas.style.height = h * k + "px";
        } else {
            canvas.style.width = "100%";
            canvas.style.height = "100%";
        }
    }

    var Module = (window.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: (what) => say("the page stopped: " + what, true),
        page: {
            text(visible, text, width, height) {
                info.hidden = !visible;
                if (text !== null) info.textContent = text.replace(/\r\n/g, "\n");
                if (width >= 0) {
                    info.style.width = width / devicePixelRatio + "px";
                    info.style.height = height / devicePixelRatio + "px";
                }
            },
        },
        onRuntimeInitialized() {
            Module.host = createPageHost(Module, canvas, onTimer);
            Module.weaver = {
                mouseDown: Module._weaver_mouse_down,
                resize: Module._weaver_resize,
            };
            for (const e of link.errors) say(e, true);
            watchDeviceSize(stage, (w, h) => {
                windowSize = [w, h];
                layoutCanvas();
                if (!started) {
                    started = true;
                    if (linkCarpet) Module._weaver_start(link.width, link.height, link.seed, 1);
                    else Module._weaver_start(w, h, link.seed, 0);
                    Module._weaver_snapshot();  // the first fill, at once
                } else if (!linkCarpet) {
                    Module._weaver_resize(w, h);
                }
            });
        },
    });

    // Leaves a link's carpet: the sequence goes on from the next seed at the window's size.
    function leaveLinkCarpet() {
        linkCarpet = false;
        layoutCanvas();
        Module._weaver_free_seed();
        Module._weaver_resize(windowSize[0], windowSize[1]);
        return true;
    }

    function mouseDown(button) {
        if (!started) return;
        if (linkCarpet) {
            if (images > 0) leaveLinkCarpet();
            return;
        }
        Module._weaver_mouse_down(button);
    }

    stage.addEventListener("contextmenu", (e) => e.preventDefault());
    // Mouse buttons as in the window; on a touch screen a tap is the left
    // button and a long press the right.
    let press = null;
    stage.addEventListener("pointerdown", (e) => {
        if (e.pointerType === "mouse") {
            const button = { 0: 1, 1: 4, 2: 2 }[e.button];
            if (button) mouseDown(button);
            if (e.button === 1) e.preventDefault();  // no autoscroll
            return;
        }
        clearTimeout(press && press.timer);
        press = { x: e.clientX, y: e.clientY, long: false };
        press.timer = setTimeout(() => { press.long = true; mouseDown(2); }, 500);
    });
    stage.addEventListener("pointermove", (e) => {
        if (press && Math.hypot(e.clientX - press.x, e.clientY - press.y) > 12) {
            clearTimeout(press.timer);
            press = null;
        }
    });
    const endPress = (e, cancelled) => {
        if (!press || e.pointerType === "mouse") return;
        clearTimeout(press.timer);
        if (!press.long && !cancelled) mouseDown(1);
        press = null;
    };
    stage.addEventListener("pointerup", (e) => endPress(e, false));
    stage.addEventListener("pointercancel", (e) => endPress(e, true));

    function fileStamp(d) {
        const p = (n) => String(n).padStart(2, "0");
        return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}`;
    }

    // The carpet on screen as PNG, with the chunks that make it again, and its file name.
    async function picture() {
        const ptr = Module._weaver_snapshot();
        const w = Module._weaver_width(), h = Module._weaver_height();
        const rgba = Module.HEAPU8.slice(ptr, ptr + w * h * 4);
        const raw = Module.HEAPU8.slice(Module._weaver_chunks(), Module._weaver_chunks() + Module._weaver_chunks_size());
        const fields = new TextDecoder("latin1").decode(raw).split("\0");
        const texts = [["Software", "weaver " + Module.UTF8ToString(Module._weaver_version())],
                       ["Creation Time", pngCreationTime()]];
        for (let i = 0; i + 1 < fields.length; i += 2) texts.push([fields[i], fields[i + 1]]);
        const seed = Module._weaver_image_seed();
        const name = `MORVA-${fileStamp(new Date())}${seed >= 0 ? "-seed" + seed : ""}.png`;
        return { blob: await encodePng(rgba, w, h, texts), name };
    }

    async function save() {
        try {
            const p = await picture();
            downloadBlob(p.blob, p.name);
            say("saved " + p.name);
        } catch (e) {
            say("cannot save: " + e.message);
        }
    }

    async function copy() {
        try {
            const p = await picture();
            await navigator.clipboard.write([new ClipboardItem({ "image/png": p.blob })]);
            say("copied the picture");
        } catch (e) {
            say("cannot copy: " + e.message);
        }
    }

    // The address that makes the carpet on screen again.
    function carpetAddress() {
        const seed = Module._weaver_image_seed();
        if (seed < 0) return null;
        return location.href.replace(/#.*$/, "") + `#seed=${seed}&size=${Module._weaver_width()}x${Module._weaver_height()}`;
    }

    window.addEventListener("keydown", (e) => {
        if (!started) return;
        const key = e.key.toLowerCase();
        if (key === "s" && !e.altKey && !e.metaKey) {
            e.preventDefault();
            save();
        } else if (key === "c" && (e.ctrlKey || e.metaKey) && !e.altKey) {
            e.preventDefault();
            copy();
        } else if (key === "l" && !e.ctrlKey && !e.altKey && !e.metaKey) {
            const address = carpetAddress();
            if (!address) return say("no carpet on screen yet");
            navigator.clipboard.writeText(address).then(() => say("copied " + address), () => say(address, true));
        } else {
            fullScreenKey(e);
        }
    });

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => location.reload());

    const script = document.createElement("script");
    script.src = document.currentScript.dataset.engine;
    script.onerror = () => say("cannot load the engine (" + script.src + ")", true);
    if (document.currentScript.dataset.engine) document.body.appendChild(script);
})();
