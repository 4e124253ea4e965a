// The MORVA page: passes its address, raw keys, the mouse, touches and the
// canvas's size to the engine (weaver_page.cpp, whose carpet::Commands decide
// what they do), shows the info text over the canvas, and carries out what
// the commands ask of a page: save the carpet as PNG, copy it or its address.
// The address is the page's state: #seed=N starts the sequence with seed N at
// the window's size; #seed=N&size=WxH shows exactly the carpet weaver-render
// writes and stops.
"use strict";

(function () {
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
    let help = null;

    let link = null, images = 0, started = false, captioned = false;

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

    const onTimer = startTicks(() => Module.ccall("weaver_tick", null, [], [], { async: true }), () => true, () => {
        images = Module._weaver_images();
        // Images shown so far, for whoever drives the page.
        document.body.dataset.images = images;
        if (link.link && images > 0 && !captioned) showCaption();
    });

    // What a link's carpet is, and that a click goes on: for a few seconds.
    function showCaption() {
        captioned = true;
        caption.textContent = `seed ${link.seed}, ${link.width} x ${link.height}: click or tap to go on`;
        caption.hidden = false;  // it fades by itself (style.css)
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
            // A large carpet on its way: 1 its pattern, 2 its drawing (done:
            // 0..1); 0 shown or cancelled.
            progress(phase, done) {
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
            },
            // A link's carpet was left: the canvas takes the window's size.
            link(shown) {
                link.link = shown !== 0;
                caption.hidden = true;
                pageTitle = document.title = baseTitle;
                layoutCanvas();
            },
        },
        onRuntimeInitialized() {
            Module.host = createPageHost(Module, canvas, onTimer);
            // The help and the toolbar from the commands' table.
            const rows = JSON.parse(Module.UTF8ToString(Module._weaver_help()));
            help = createHelp(document.getElementById("help-dialog"), rows);
            createToolbar(toolbar, rows, run);
            const toggle = document.getElementById("toolbar-toggle");
            toggle.addEventListener("click", () => {
                toggle.setAttribute("aria-expanded", String(toolbar.classList.toggle("open")));
            });
            fadeToolbar(toolbar, () => document.fullscreenElement || (started && !Module._weaver_info_shown()));
            // The address goes to the engine as it stands; it reads it with weaver-render's rules.
            // What the page may take: a quarter of the device's memory, where the browser says.
            const memory = navigator.deviceMemory ? navigator.deviceMemory * 2 ** 30 / 4 : 0;
            const reduced = matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
            link = JSON.parse(Module.ccall("weaver_read", "string", ["string", "number", "number"],
                                           [location.hash, reduced, memory]));
            if (link.link) pageTitle = document.title = `${baseTitle} - seed ${link.seed}`;
            for (const e of link.errors) say(e, true);
            let size = null;
            const begin = () => {
                Module.startedAt = performance.now();
                Module._weaver_start(size[0], size[1]);
                started = true;
                // The first fill, at once; a large carpet shows its progress instead.
                if (!link.large) Module._weaver_snapshot();
            };
            watchDeviceSize(stage, (w, h) => {
                layoutCanvas();
                const first = !size;
                size = [w, h];
                if (started) {
                    Module._weaver_resize(w, h);
                } else if (first && link.large) {
                    // Its surface takes a while to set up: the progress is shown first.
                    Module.page.progress(1, 0);
                    requestAnimationFrame(() => setTimeout(begin, 0));
                } else if (first) {
                    begin();
                }
            });
        },
    });

    const pointer = (which) => { if (started) carryOutAction(Module._weaver_pointer(which), actions); };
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
        return { blob: await encodePng(rgba, w, h, texts), name: fileName("png") };
    }

    function fileName(ext) {
        const seed = Module._weaver_image_seed();
        return `MORVA-${fileStamp(new Date())}${seed >= 0 ? "-seed" + seed : ""}.${ext}`;
    }

    async function save() {
        if (!Module._weaver_has_carpet()) return say("no carpet on screen yet");
        try {
            const p = await picture();
            downloadBlob(p.blob, p.name);
            say("saved " + p.name);
        } catch (e) {
            say("cannot save: " + e.message);
        }
    }

    async function copy() {
        if (!Module._weaver_has_carpet()) return say("no carpet on screen yet");
        try {
            const p = await picture();
            await navigator.clipboard.write([new ClipboardItem({ "image/png": p.blob })]);
            say("copied the picture");
        } catch (e) {
            say("cannot copy: " + e.message);
        }
    }

    // The address that makes the carpet on screen again.
    function address() {
        const made = Module.UTF8ToString(Module._weaver_address());
        return made ? shareableAddress(made) : null;
    }

    // Starts the page again from the address the engine gives (a cancelled large carpet).
    function restart() {
        location.hash = Module.UTF8ToString(Module._weaver_restart_address());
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

    // Recording what the canvas shows (host/web/record.js), with the toolbar's button.
    let recorder = null;
    function record() {
        if (!recorder)
            recorder = createRecorder({
                source: () => ({ canvas, width: canvas.width, height: canvas.height }),
                changes: () => Module.host.presents,
                name: fileName,
                comment: () => (address() || { address: "" }).address,
                say,
                button: document.getElementById("record"),
            });
        recorder.toggle();
    }

    // What the commands ask of the page.
    const actions = { [hostActions.savePicture]: save, [hostActions.copyPicture]: copy,
                      [hostActions.copyAddress]: copyAddress, [hostActions.record]: record,
                      [hostActions.restart]: restart, [hostActions.showHelp]: () => help && help.open(),
                      [hostActions.share]: share, [hostActions.leaveFullScreen]: () => help !== null && help.close() };
    forwardKeys((key, mods, repeat, focus) => (started ? Module._weaver_key(key, mods, repeat, focus) : 0), actions);
    // A toolbar's button: its named command (carpet::Command).
    function run(command) {
        if (started) carryOutAction(Module._weaver_do(command), actions);
    }

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => location.reload());

    loadEngine(document.currentScript, say);
})();
