// The MORVA page: passes its address, raw keys, the mouse, touches and the
// canvas's size to the engine (weaver_page.cpp, whose carpet::Commands decide
// what they do), shows the info text over the canvas, and carries out what
// the commands ask of a page: save the carpet as PNG, copy it or its address.
// The address is the page's state: #seed=N starts the sequence with seed N at
// the window's size; #seed=N&size=WxH shows exactly the carpet weaver-render
// writes and stops.
// Two halves (host/web/worker.js): the engine's, which runs the module and
// draws, in a worker that owns the canvas where the browser can; and the
// page's, with the elements and the input.
"use strict";

(function () {
    // A saved file's date and time, as the window's saves name them (both halves).
    function fileStamp(d) {
        const p = (n) => String(n).padStart(2, "0");
        return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}`;
    }

    // The engine's half: the page's messages in, what the page shows out.
    function engineSide(canvas, post) {
        let started = false, ready = false, size = null, large = false;
        const waiting = [];
        // What the page shows by: after each image, each input and each new size.
        const state = () => post({
            type: "state", images: Module._weaver_images(), infoShown: Module._weaver_info_shown() === 1,
            seed: Module._weaver_image_seed(), address: Module.UTF8ToString(Module._weaver_address()),
            hasCarpet: Module._weaver_has_carpet() === 1,
        });
        const onTimer = startTicks(() => Module.ccall("weaver_tick", null, [], [], { async: true }), () => true, state);
        const recorder = createEngineRecorder(canvas, null, post);

        var Module = engineModule(canvas, post, {
            text(visible, text, width, height) {
                post({ type: "text", visible: visible !== 0, text: text === null ? null : text.replace(/\r\n/g, "\n"),
                       width, height });
            },
            // A large carpet on its way: 1 its pattern, 2 its drawing (done:
            // 0..1); 0 shown or cancelled.
            progress(phase, done) {
                large = phase !== 0;
                post({ type: "progress", phase, done });
            },
            // A link's carpet was left: the canvas takes the window's size.
            link(shown) { post({ type: "link", shown: shown !== 0 }); },
        }, () => {
            Module.host = createPageHost(Module, canvas, onTimer, {
                beep: () => post({ type: "beep" }),
                // With its size: the page's own canvas, standing in for one
                // a worker owns, keeps the size it had when it was handed over.
                presented: (n) => {
                    post({ type: "presents", presents: n, width: canvas.width, height: canvas.height });
                    recorder.presented();
                },
            });
            ready = true;
            for (const m of waiting.splice(0)) onEvent(m);
        });

        function begin() {
            Module.startedAt = performance.now();
            Module._weaver_start(size[0], size[1]);
            started = true;
            // The first fill, at once; a large carpet shows its progress instead.
            if (!large) Module._weaver_snapshot();
            // On the page's clock, whose origin a worker's does not share.
            post({ type: "started", at: performance.timeOrigin + Module.startedAt });
            state();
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
            return { blob: await encodePng(rgba, w, h, texts), name: `MORVA-${fileStamp(new Date())}${seed >= 0 ? "-seed" + seed : ""}.png` };
        }

        function onEvent(m) {
            if (!ready) return waiting.push(m);
            if (m.type === "read") {
                // The address goes to the engine as it stands; it reads it with weaver-render's rules.
                const link = JSON.parse(Module.ccall("weaver_read", "string", ["string", "number", "number"],
                                                     [m.hash, m.reduced, m.memory]));
                large = link.large;
                link.restart = Module.UTF8ToString(Module._weaver_restart_address());
                // The help, the toolbar, and what keys and commands answer, from the engine's tables.
                post({ type: "ready", link, help: Module.UTF8ToString(Module._weaver_help()),
                       keys: JSON.parse(Module.UTF8ToString(Module._weaver_keys())) });
            } else if (m.type === "record") {
                recorder.take(m);
            } else if (m.type === "size") {
                const first = !size;
                size = [m.width, m.height];
                if (started) {
                    Module._weaver_resize(m.width, m.height);
                    state();
                } else if (first && large) {
                    // Its surface takes a while to set up: the progress is shown first.
                    Module.page.progress(1, 0);
                    requestAnimationFrame(() => setTimeout(begin, 0));
                } else if (first) {
                    begin();
                }
            } else if (!started) {
                return;
            } else if (m.type === "key") {
                Module._weaver_key(m.key, m.modifiers, m.repeat, m.focus);  // the page has its answer from the table
                state();
            } else if (m.type === "pointer") {
                post({ type: "answer", answer: Module._weaver_pointer(m.which) });
                state();
            } else if (m.type === "do") {
                Module._weaver_do(m.command);  // the page has its answer from the table
                state();
            } else if (m.type === "picture") {
                if (!Module._weaver_has_carpet()) return post({ type: "picture", id: m.id, none: true });
                picture().then((p) => post({ type: "picture", id: m.id, blob: p.blob, name: p.name }),
                               (e) => post({ type: "picture", id: m.id, error: e.message }));
            }
        }
        return onEvent;
    }

    if (engineInWorker) return serveEngine(engineSide);

    // The page's half.
    const stage = document.getElementById("stage");
    const canvas = document.getElementById("canvas");
    const info = document.getElementById("info");
    const progress = document.getElementById("progress");
    const caption = document.getElementById("caption");
    // A link's carpet names its seed in the title while it is shown.
    const baseTitle = document.title;
    let pageTitle = baseTitle;
    const say = createSay(document.getElementById("message"), " - ", () => { document.title = pageTitle; });
    const toolbar = document.getElementById("toolbar");
    let help = null, keys = null;

    // What the engine last told: its address, and its state after each image and input.
    let link = null, started = false, captioned = false;
    let shown = { images: 0, infoShown: true, seed: -1, address: "", hasCarpet: false };
    const mirror = engineMirror(say);
    // The carpet's size in device pixels: as last presented, else as asked for.
    let carpetSize = null, stageSize = null;
    const pictures = new Map();
    let asked = 0;

    function layoutCanvas() {
        if (link && link.link) {
            // W x H device pixels, scaled down to fit a smaller window.
            const w = link.width / devicePixelRatio, h = link.height / devicePixelRatio;
            const k = Math.min(1, stage.clientWidth / w, stage.clientHeight / h);
            canvas.style.width = w * k + "px";
            canvas.style.height = h * k + "px";
            // In the middle, on a whole device pixel: no pixel of the carpet falls between two.
            const middle = (room, size) => Math.floor((room - size) * devicePixelRatio / 2) / devicePixelRatio + "px";
            canvas.style.marginLeft = middle(stage.clientWidth, w * k);
            canvas.style.marginTop = middle(stage.clientHeight, h * k);
        } else {
            canvas.style.width = "100%";
            canvas.style.height = "100%";
            canvas.style.margin = "0";
        }
    }

    // What a link's carpet is, and that a click goes on: for a few seconds.
    function showCaption() {
        captioned = true;
        caption.textContent = `seed ${link.seed}, ${link.width} x ${link.height}: click or tap to go on`;
        caption.hidden = false;  // it fades by itself (style.css)
    }

    function showProgress(phase, done) {
        progress.hidden = phase === 0;
        if (phase === 0) return;
        const bar = document.getElementById("progress-bar");
        const label = `Making the carpet of seed ${link.seed} at ${link.width}x${link.height}: `;
        if (phase === 1) {
            bar.removeAttribute("value");
            document.getElementById("progress-label").textContent = label + "its pattern";
        } else {
            bar.value = Math.round(done * 100);
            document.getElementById("progress-label").textContent = label + `drawing, ${bar.value} %`;
        }
    }

    // The engine's tables are here: the help, the toolbar, the keys; then the canvas's size.
    function ready(m) {
        link = m.link;
        keys = m.keys;
        const rows = JSON.parse(m.help);
        help = createHelp(document.getElementById("help-dialog"), rows);
        createToolbar(toolbar, rows, run);
        const toggle = document.getElementById("toolbar-toggle");
        toggle.addEventListener("click", () => {
            toggle.setAttribute("aria-expanded", String(toolbar.classList.toggle("open")));
        });
        fadeToolbar(toolbar, () => document.fullscreenElement || (started && !shown.infoShown));
        if (link.link) pageTitle = document.title = `${baseTitle} - seed ${link.seed}`;
        for (const e of link.errors) say(e, true);
        watchDeviceSize(stage, (w, h) => {
            layoutCanvas();
            stageSize = [w, h];
            engine.post({ type: "size", width: w, height: h });
        });
    }

    function onMessage(m) {
        mirror.take(m, engine);
        if (m.type === "state") {
            shown = m;
            // Images shown so far, for whoever drives the page.
            document.body.dataset.images = m.images;
            if (link.link && m.images > 0 && !captioned) showCaption();
        } else if (m.type === "presents") {
            carpetSize = [m.width, m.height];
        } else if (m.type === "text") {
            info.hidden = !m.visible;
            shown.infoShown = m.visible;
            if (m.text !== null) info.textContent = m.text;
            if (m.width >= 0) {
                info.style.width = m.width / devicePixelRatio + "px";
                info.style.height = m.height / devicePixelRatio + "px";
            }
        } else if (m.type === "progress") {
            showProgress(m.phase, m.done);
        } else if (m.type === "link") {
            link.link = m.shown;
            caption.hidden = true;
            pageTitle = document.title = baseTitle;
            layoutCanvas();
        } else if (m.type === "answer") {
            carryOutAction(m.answer, actions);
        } else if (m.type === "picture") {
            pictures.get(m.id)(m);
            pictures.delete(m.id);
        } else if (m.type === "ready") {
            ready(m);
        } else if (m.type === "started") {
            started = true;
        }
    }

    const engine = startEngine({ canvas, engine: document.currentScript.dataset.engine, engineSide, onMessage });
    // What the page may take: a quarter of the device's memory, where the browser says.
    engine.post({ type: "read", hash: location.hash, memory: navigator.deviceMemory ? navigator.deviceMemory * 2 ** 30 / 4 : 0,
                  reduced: matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0 });

    const pointer = (which) => { if (started) engine.post({ type: "pointer", which }); };
    stage.addEventListener("contextmenu", (e) => e.preventDefault());
    // Mouse buttons as in the window; on a touch screen a tap and a long
    // press, which the commands take as the left and the right button.
    let press = null;
    stage.addEventListener("pointerdown", (e) => {
        if (e.pointerType === "mouse") {
            const button = { 0: 1, 1: 4, 2: 2 }[e.button];
            if (button) pointer(button);
            if (e.button === 1) e.preventDefault();  // no autoscroll
            return;
        }
        clearTimeout(press && press.timer);
        press = { x: e.clientX, y: e.clientY, long: false };
        press.timer = setTimeout(() => { press.long = true; pointer(9); }, 500);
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
        if (!press.long && !cancelled) pointer(8);
        press = null;
    };
    stage.addEventListener("pointerup", (e) => endPress(e, false));
    stage.addEventListener("pointercancel", (e) => endPress(e, true));

    // The carpet on screen as PNG, with the chunks that make it again, made
    // by the engine's half: { blob, name }, { none } before any carpet.
    function picture() {
        return new Promise((resolve) => {
            pictures.set(++asked, resolve);
            engine.post({ type: "picture", id: asked });
        });
    }

    function fileName(ext) {
        return `MORVA-${fileStamp(new Date())}${shown.seed >= 0 ? "-seed" + shown.seed : ""}.${ext}`;
    }

    async function save() {
        const p = await picture();
        if (p.none) return say("no carpet on screen yet");
        if (p.error) return say("cannot save: " + p.error);
        downloadBlob(p.blob, p.name);
        say("saved " + p.name);
    }

    function copy() {
        if (!shown.hasCarpet) return say("no carpet on screen yet");
        // The clipboard takes the picture to come, while the key's gesture still counts.
        const blob = picture().then((p) => (p.blob ? p.blob : Promise.reject(new Error(p.error || "no carpet on screen yet"))));
        navigator.clipboard.write([new ClipboardItem({ "image/png": blob })])
            .then(() => say("copied the picture"), (e) => say("cannot copy: " + e.message));
    }

    // The address that makes the carpet on screen again.
    function address() {
        return shown.address ? shareableAddress(shown.address) : null;
    }

    // Starts the page again from the address the engine gives (a cancelled large carpet).
    function restart() {
        location.hash = link.restart;
    }

    function copyAddress() {
        const made = address();
        if (!made) return say("no carpet on screen yet");
        const { address: text, note } = made;
        navigator.clipboard.writeText(text).then(() => say(note + "copied " + text), () => say(note + text, true));
    }

    // The carpet's link, or the page's before there is one.
    function share() {
        const made = started ? address() : null;
        const { address: text, note } = made || shareableAddress("");
        shareLink(note ? text : text.replace(/#$/, ""), document.title, (said, sticky) => say(note + said, sticky));
    }

    // Recording what the canvas shows (host/web/record.js), with the toolbar's
    // button; the page's canvas shows what the worker draws.
    let recorder = null;
    function record() {
        if (!recorder)
            recorder = createRecorder({
                source: () => {
                    const [width, height] = carpetSize || (link && link.link ? [link.width, link.height] : stageSize);
                    return { canvas, width, height };
                },
                changes: () => window.Module.host.presents,
                name: fileName,
                comment: () => (address() || { address: "" }).address,
                say,
                button: document.getElementById("record"),
                engine,
            });
        mirror.recorder = recorder;
        recorder.toggle();
    }

    // What the commands ask of the page.
    const actions = { [hostActions.savePicture]: save, [hostActions.copyPicture]: copy,
                      [hostActions.copyAddress]: copyAddress, [hostActions.record]: record,
                      [hostActions.restart]: restart, [hostActions.showHelp]: () => help && help.open(),
                      [hostActions.share]: share, [hostActions.leaveFullScreen]: () => help !== null && help.close() };
    // Whether the page takes a key it must know at once: the engine's table
    // says, or while a large carpet is made, that any key cancels it; the
    // engine hears the key too.
    forwardKeys((key, modifiers, repeat, focus) => {
        if (!started) return 0;
        engine.post({ type: "key", key, modifiers, repeat, focus });
        return progress.hidden ? keyTableAnswer(keys.answers, key, modifiers, repeat, focus) : keys.cancel;
    }, actions);
    // A toolbar's button: its named command (carpet::Command), whose answer
    // the engine's table gives at once, in the button's gesture.
    function run(command) {
        if (!started) return;
        engine.post({ type: "do", command });
        carryOutAction(keys.commands[command], actions);
    }

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => location.reload());
})();
