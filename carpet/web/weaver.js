// The MORVA page: forwards the mouse, touch, keys and the canvas's size to the
// engine (weaver_page.cpp), shows the info text over the canvas, saves the
// carpet as PNG and copies its address. The address is the page's state:
// #seed=N starts the sequence with seed N at the window's size;
// #seed=N&size=WxH shows exactly the carpet weaver-render writes and stops.
// Two halves (host/web/worker.js): the page's, with the elements and the
// input, and the engine's, in a worker that draws on the canvas where the
// browser can.
"use strict";

(function () {
    // The engine's half: the events in, the page's actions out.
    function engineSide(canvas, post) {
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

        let link = readAddress(""), pageAddress = "";
        // A carpet shown from a link with a size waits there until clicked.
        let linkCarpet = false;
        let ticking = false, images = 0, started = false, ready = false, windowSize = null;
        const say = (text, sticky) => post({ type: "message", text, sticky });
        // What the page lays out and shows by.
        const state = () => post({ type: "state", images, linkCarpet, width: link.width, height: link.height,
                                   tickSeconds: ready ? Module._weaver_tick_seconds() : 0,
                                   idealSeconds: ready ? Module._weaver_ideal_seconds() : 0 });

        function onTimer() {
            if (ticking || (linkCarpet && images > 0)) return;
            ticking = true;
            Module.ccall("weaver_tick", null, [], [], { async: true }).then(() => {
                ticking = false;
                images = Module._weaver_images();
                state();
            });
        }

        var Module = (self.Module = {
            noInitialRun: true,
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            onAbort: (what) => say("the page stopped: " + what, true),
            page: {
                text(visible, text, width, height) {
                    post({ type: "text", visible: !!visible, text: text === null ? null : text.replace(/\r\n/g, "\n"),
                           width, height });
                },
            },
            onRuntimeInitialized() {
                Module.host = createPageHost(Module, canvas, onTimer, () => post({ type: "beep" }));
                ready = true;
                if (windowSize) begin();
            },
        });

        function begin() {
            started = true;
            Module.startedAt = performance.now();
            if (linkCarpet) Module._weaver_start(link.width, link.height, link.seed, 1);
            else Module._weaver_start(windowSize[0], windowSize[1], link.seed, 0);
            Module._weaver_snapshot();  // the first fill, at once
            // On the page's clock, whose origin a worker's does not share.
            post({ type: "started", at: performance.timeOrigin + Module.startedAt });
        }

        // Leaves a link's carpet: the sequence goes on from the next seed at the window's size.
        function leaveLinkCarpet() {
            linkCarpet = false;
            state();
            Module._weaver_free_seed();
            Module._weaver_resize(windowSize[0], windowSize[1]);
        }

        function mouseDown(button) {
            if (!started) return;
            if (linkCarpet) {
                if (images > 0) leaveLinkCarpet();
                return;
            }
            Module._weaver_mouse_down(button);
        }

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
                post({ type: "download", blob: p.blob, name: p.name });
                say("saved " + p.name);
            } catch (e) {
                say("cannot save: " + e.message);
            }
        }

        // The address that makes the carpet on screen again.
        function carpetAddress() {
            const seed = Module._weaver_image_seed();
            if (seed < 0) return null;
            return pageAddress.replace(/#.*$/, "") + `#seed=${seed}&size=${Module._weaver_width()}x${Module._weaver_height()}`;
        }

        function key(e) {
            if (!started) return;
            const k = e.key.toLowerCase();
            if (k === "s" && !e.alt && !e.meta) {
                save();
            } else if (k === "c" && (e.ctrl || e.meta) && !e.alt) {
                // The clipboard is the page's: it takes the picture to come.
                post({ type: "copy", kind: "image/png", said: "copied the picture", failed: "cannot copy: " });
                picture().then((p) => post({ type: "copied", blob: p.blob }), (err) => post({ type: "copied", error: err.message }));
            } else if (k === "l" && !e.ctrl && !e.alt && !e.meta) {
                const address = carpetAddress();
                if (!address) return say("no carpet on screen yet");
                post({ type: "copy", text: address, said: "copied " + address });
            } else if ((e.key === "F11" || k === "f") && !e.ctrl && !e.alt && !e.meta) {
                post({ type: "fullscreen" });
            }
        }

        return (e) => {
            if (e.type === "address") {
                pageAddress = e.href;
                link = readAddress(e.hash);
                linkCarpet = link.width > 0;
                for (const error of link.errors) say(error, true);
                state();
            } else if (e.type === "resize") {
                windowSize = [e.width, e.height];
                if (!started) {
                    if (ready) begin();
                } else if (!linkCarpet) {
                    Module._weaver_resize(e.width, e.height);
                }
            } else if (e.type === "button") {
                mouseDown(e.button);
            } else if (e.type === "key") {
                key(e);
            }
        };
    }

    if (engineInWorker) return serveEngine(engineSide);

    // The page's half.
    const stage = document.getElementById("stage");
    const canvas = document.getElementById("canvas");
    const info = document.getElementById("info");
    const message = document.getElementById("message");
    const title = document.title;
    let saying = null, shown = { linkCarpet: false }, copying = null;

    function say(text, sticky) {
        message.textContent = text;
        message.hidden = false;
        document.title = title + " - " + text;
        clearTimeout(saying);
        if (!sticky) saying = setTimeout(() => { message.hidden = true; document.title = title; }, 4000);
    }

    function layoutCanvas() {
        if (shown.linkCarpet) {
            // W x H device pixels, scaled down to fit a smaller window.
            const w = shown.width / devicePixelRatio, h = shown.height / devicePixelRatio;
            const k = Math.min(1, stage.clientWidth / w, stage.clientHeight / h);
            canvas.style.width = w * k + "px";
            canvas.style.height = h * k + "px";
        } else {
            canvas.style.width = "100%";
            canvas.style.height = "100%";
        }
    }

    function copied(p, said, failed) {
        p.then(() => say(said), (e) => (failed ? say(failed + e.message) : say(copying.text, true)));
    }

    const sound = createSound();
    const engine = startEngine({
        canvas,
        engine: document.currentScript.dataset.engine,
        engineSide,
        onAction(a) {
            if (a.type === "state") {
                const relayout = a.linkCarpet !== shown.linkCarpet;
                shown = engine.state = a;
                // Images shown so far, for whoever drives the page.
                document.body.dataset.images = a.images;
                if (relayout) layoutCanvas();
            } else if (a.type === "text") {
                info.hidden = !a.visible;
                if (a.text !== null) info.textContent = a.text;
                if (a.width >= 0) {
                    info.style.width = a.width / devicePixelRatio + "px";
                    info.style.height = a.height / devicePixelRatio + "px";
                }
            } else if (a.type === "message") {
                say(a.text, a.sticky);
            } else if (a.type === "beep") {
                sound.beep();
            } else if (a.type === "download") {
                downloadBlob(a.blob, a.name);
            } else if (a.type === "copy") {
                copying = a;
                if (a.text) {
                    copied(navigator.clipboard.writeText(a.text), a.said);
                } else {
                    const blob = new Promise((resolve, reject) => { copying.done = { resolve, reject }; });
                    copied(navigator.clipboard.write([new ClipboardItem({ [a.kind]: blob })]), a.said, a.failed);
                }
            } else if (a.type === "copied") {
                if (a.blob) copying.done.resolve(a.blob);
                else copying.done.reject(new Error(a.error));
            } else if (a.type === "fullscreen") {
                if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
                else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
            } else if (a.type === "started") {
                // Where the engine runs in a worker, the page's Module is its
                // page half: the sound, which counts its beeps.
                if (engine.inWorker) window.Module = { host: sound };
                window.Module.startedAt = a.at - performance.timeOrigin;
            }
        },
    });
    // For whoever drives the page: the canvas's pixels, the last state.
    window.engine = engine;
    engine.post({ type: "address", hash: location.hash, href: location.href });
    watchDeviceSize(stage, (w, h) => {
        layoutCanvas();
        engine.post({ type: "resize", width: w, height: h });
    });

    stage.addEventListener("contextmenu", (e) => e.preventDefault());
    // Mouse buttons as in the window; on a touch screen a tap is the left
    // button and a long press the right.
    const mouseDown = (button) => engine.post({ type: "button", button });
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

    window.addEventListener("keydown", (e) => {
        // The browser's own Ctrl+S (save the page) and F11 would take the keys.
        if (((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "s") || e.key === "F11") e.preventDefault();
        engine.post({ type: "key", key: e.key, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey, meta: e.metaKey,
                      repeat: e.repeat });
    });

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => location.reload());
})();
