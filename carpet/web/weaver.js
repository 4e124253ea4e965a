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
    const caption = document.getElementById("caption");
    // A link's carpet names its seed in the title while it stands.
    const linkTitle = () => (link && link.link && link.seed >= 0 ? "MORVA - seed " + link.seed : "MORVA");
    const say = createSay(document.getElementById("message"), " - ", () => { document.title = linkTitle(); });
    const toolbar = document.getElementById("toolbar");
    let help = null;

    let link = null, images = 0, started = false;

    function layoutCanvas() {
        const shared = Boolean(link && link.link);
        caption.hidden = !shared;
        document.title = linkTitle();
        if (shared) {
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
    });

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
            // A link's carpet was left: the canvas takes the window's size.
            link(shown) {
                link.link = shown !== 0;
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
            link = JSON.parse(Module.ccall("weaver_read", "string", ["string"], [location.hash]));
            if (link.link) caption.textContent = `seed ${link.seed}, ${link.width} x ${link.height}: click or tap to go on`;
            for (const e of link.errors) say(e, true);
            watchDeviceSize(stage, (w, h) => {
                layoutCanvas();
                if (!started) {
                    started = true;
                    Module.startedAt = performance.now();
                    Module._weaver_start(w, h);
                    Module._weaver_snapshot();  // the first fill, at once
                } else {
                    Module._weaver_resize(w, h);
                }
            });
        },
    });

    const pointer = (which) => { if (started) Module._weaver_pointer(which); };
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
        const seed = Module._weaver_image_seed();
        const name = `MORVA-${fileStamp(new Date())}${seed >= 0 ? "-seed" + seed : ""}.png`;
        return { blob: await encodePng(rgba, w, h, texts), name };
    }

    async function save() {
        Module._weaver_chunks();
        if (!started || Module._weaver_chunks_size() === 0) return say("no carpet on screen yet");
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
    function copyAddress() {
        const made = Module.UTF8ToString(Module._weaver_address());
        if (!made) return say("no carpet on screen yet");
        const address = location.href.replace(/#.*$/, "") + "#" + made;
        navigator.clipboard.writeText(address).then(() => say("copied " + address), () => say(address, true));
    }

    // The carpet's link, or the page's before there is one.
    function share() {
        const made = started ? Module.UTF8ToString(Module._weaver_address()) : "";
        shareLink(location.href.replace(/#.*$/, "") + (made ? "#" + made : ""), document.title, say);
    }

    // What the commands ask of the page.
    const actions = { [hostActions.savePicture]: save, [hostActions.copyPicture]: copy,
                      [hostActions.copyAddress]: copyAddress, [hostActions.showHelp]: () => help && help.open(),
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
