// The Zembrano page: builds the control panel from the design the engine
// carries (zembrano_page.cpp), forwards the controls, keys, taps and the
// drawing area's size to it, shows the axis labels, the readout and the info
// text, keeps the address in step with the panel and saves the frame as PNG
// or SVG. The address is the lesson: every setting named as zembrano-render
// names its options; runs=N (and steps=K) stops where the tool stops.
// Two halves (host/web/worker.js): the engine's, which runs the module, its
// ticks and drawing and makes the saved files, in a worker that owns the
// canvas where the browser can; and the page's, with the panel, the labels,
// the info text, the address and the input.
"use strict";

(function () {
    // A saved file's date and time, as the window's saves name them (both halves).
    function fileStamp(d) {
        const p = (n) => String(n).padStart(2, "0");
        return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}_${p(d.getHours())}-${p(d.getMinutes())}-${p(d.getSeconds())}`;
    }

    // Axis labels drawn onto g at their device pixels as the window's save
    // does: labels [{ text, colour, x, y }], font the CSS font of the page's.
    function paintLabels(g, labels, font) {
        g.textBaseline = "top";
        g.font = font;
        for (const l of labels) {
            g.fillStyle = l.colour;
            g.fillText(l.text, l.x, l.y);
        }
    }

    // The engine's half: the page's messages in, what the page shows out.
    function engineSide(canvas, post) {
        let design = null, ready = false, started = false, ended = false, posting = false;
        // The page's messages taken so far: a state tells which it has seen.
        let heard = 0;
        const waiting = [];
        // Where the engine last placed each axis label: what a saved frame draws.
        const placed = [];
        const text = (ptr) => Module.UTF8ToString(ptr);
        const json = (ptr) => JSON.parse(text(ptr));

        // The window's state, for the page's panel, readout and address, with
        // the tag its files are named by.
        function postState() {
            posting = false;
            const state = json(Module._zembrano_state());
            state.tag = json(Module._zembrano_settings()).tag;
            state.heard = heard;
            post({ type: "state", state });
        }
        // Out of the engine's call first: the state is read between its calls,
        // once for all that one call changed.
        function changed() {
            if (posting) return;
            posting = true;
            Promise.resolve().then(postState);
        }

        const onTimer = startTicks(() => Module.ccall("zembrano_tick", null, [], [], { async: true }), () => !ended);
        // A recording's frames: the drawing with its labels, as a saved frame has them.
        const recorder = createEngineRecorder(canvas, (g, start) => paintLabels(g, shownLabels(), start.font), post);

        var Module = engineModule(canvas, post, {
            caption(which, t) { post({ type: "caption", which, text: t }); },
            // In device pixels of the drawing.
            label(which, x, y, visible) {
                placed[which] = { x, y, visible: visible !== 0 };
                post({ type: "label", which, x, y, visible: visible !== 0 });
            },
            infoButton(caption, tip) { post({ type: "infoButton", caption, tip }); },
            info(visible, t) {
                post({ type: "info", visible: visible !== 0, text: t === null ? null : t.replace(/\r\n/g, "\n") });
            },
            changed,
            ended() {
                ended = true;
                Module.host.stopTimers();
                post({ type: "ended" });
            },
        }, () => {
            Module.host = createPageHost(Module, canvas, onTimer, {
                beep: () => post({ type: "beep" }),
                presented: (n) => {
                    post({ type: "presents", presents: n });
                    recorder.presented();
                },
            });
            ready = true;
            for (const m of waiting.splice(0)) onEvent(m);
        });

        // A canvas to compose a saved frame on, where the half runs.
        const scratch = (w, h) => (typeof OffscreenCanvas === "function" ? new OffscreenCanvas(w, h)
                                                                        : Object.assign(document.createElement("canvas"), { width: w, height: h }));

        // The axis labels where the engine last placed them.
        function shownLabels() {
            return design.axes.map((a, i) => ({ text: a.caption, colour: a.colour, ...placed[i] })).filter((l) => l.visible);
        }

        // The drawing area as shown, the labels drawn on it as the window's save does.
        function frameImage(font) {
            const ptr = Module._zembrano_snapshot();
            const s = json(Module._zembrano_state());
            const w = s.drawingWidth, h = s.height;
            const rgba = new Uint8ClampedArray(w * h * 4);
            for (let y = 0; y < h; y++)
                rgba.set(Module.HEAPU8.subarray(ptr + y * s.width * 4, ptr + (y * s.width + w) * 4), y * w * 4);
            const g = scratch(w, h).getContext("2d");
            g.putImageData(new ImageData(rgba, w, h), 0, 0);
            paintLabels(g, shownLabels(), font);
            return { rgba: g.getImageData(0, 0, w, h).data, w, h };
        }

        // The frame as PNG with every setting, as the window's save and copy make it.
        async function framePng(font) {
            const frame = frameImage(font);
            const s = json(Module._zembrano_settings());
            const texts = [["Software", s.program], ["Creation Time", pngCreationTime()], ...s.settings];
            return { blob: await encodePng(frame.rgba, frame.w, frame.h, texts), tag: s.tag };
        }

        function onEvent(m) {
            if (!ready) return waiting.push(m);
            heard++;
            if (m.type === "read") {
                // The address goes to the engine as it stands; the engine reads
                // it with zembrano-render's rules. (No tick runs yet: ccall may take the stack.)
                const reading = JSON.parse(Module.ccall("zembrano_read", "string", ["string", "number"], [m.hash, m.still]));
                design = json(Module._zembrano_design());
                // The panel, the help, the toolbar and what keys and commands answer, from the engine's tables.
                post({ type: "ready", reading, design, help: json(Module._zembrano_help()), keys: json(Module._zembrano_keys()) });
            } else if (m.type === "size") {
                if (started) return Module._zembrano_resize(m.width, m.height);
                started = true;
                Module.startedAt = performance.now();
                Module._zembrano_start(m.width, m.height);
                Module._zembrano_snapshot();  // the first fill, at once
                // On the page's clock, whose origin a worker's does not share.
                post({ type: "started", at: performance.timeOrigin + Module.startedAt });
                postState();
            } else if (!started) {
                return;
            } else if (m.type === "scroll") {
                Module._zembrano_scroll(m.which, m.value);
            } else if (m.type === "option") {
                Module._zembrano_option(m.which);
            } else if (m.type === "check") {
                Module._zembrano_check(m.which);
            } else if (m.type === "button") {
                Module._zembrano_command(m.which);
            } else if (m.type === "close-info") {
                Module._zembrano_close_info();
            } else if (m.type === "key") {
                Module._zembrano_key(m.key, m.modifiers, m.repeat, m.focus);  // the page has its answer from the table
            } else if (m.type === "pointer") {
                Module._zembrano_pointer(m.which);
            } else if (m.type === "do") {
                Module._zembrano_do(m.command);  // the page has its answer from the table
            } else if (m.type === "projector") {
                post({ type: "projector", address: text(Module._zembrano_projector(m.lineWidth, m.fontScale)) });
            } else if (m.type === "picture") {
                framePng(m.font).then((p) => post({ type: "file", id: m.id, blob: p.blob, tag: p.tag }),
                                      (e) => post({ type: "file", id: m.id, error: e.message }));
            } else if (m.type === "record") {
                recorder.take(m);
            } else if (m.type === "svg") {
                // The frame as zembrano-render --out FILE.svg writes it.
                const blob = new Blob([text(Module._zembrano_svg())], { type: "image/svg+xml" });
                post({ type: "file", id: m.id, blob, tag: json(Module._zembrano_settings()).tag });
            }
        }
        return onEvent;
    }

    if (engineInWorker) return serveEngine(engineSide);

    // The page's half.
    const stage = document.getElementById("stage");
    const drawing = document.getElementById("drawing");
    const canvas = document.getElementById("canvas");
    const labelLayer = document.getElementById("labels");
    const panel = document.getElementById("panel");
    const info = document.getElementById("info");
    const infoText = document.getElementById("info-text");
    const title = document.title;

    let design = null, reading = null, state = null, started = false, ended = false, keys = null;
    const controls = { scrolls: [], captions: [], options: [], checks: [], buttons: {} };
    const labels = [];
    let readout = null, problems = null;
    let helpTable = null, help = null;
    // Files asked of the engine's half, by number.
    const files = new Map();
    let asked = 0;
    // Messages posted to the engine's half, and as of which the panel's last change went.
    let sent = 0, changedAt = 0;
    const send = (m) => { sent++; engine.post(m); };
    // A change on the panel, which the engine's states show only once it has
    // taken it: until then the panel keeps what the user set.
    const change = (m) => { send(m); changedAt = sent; };

    const say = createSay(document.getElementById("message"), " \u2013 ", showTitle);
    const mirror = engineMirror(say);

    function showTitle() {
        document.title = title + (state && state.paused ? " (paused)" : "");
    }

    // The panel, in the design's order: the four scroll bars with their
    // captions, the two frames of options, the check boxes, the buttons, the
    // readout; then what only a page has.
    function buildPanel(design) {
        // What was wrong with the address comes first, where it is seen.
        problems = document.createElement("div");
        problems.id = "problems";
        problems.setAttribute("role", "alert");
        panel.appendChild(problems);
        design.scrolls.forEach((d, i) => {
            const box = document.createElement("div");
            box.className = "scroll";
            const input = document.createElement("input");
            Object.assign(input, { type: "range", id: d.name, min: d.min, max: d.max, step: d.step, value: d.value });
            input.dataset.key = d.key;
            input.dataset.page = d.page;
            const caption = document.createElement("output");
            caption.id = design.captions[i].name;
            caption.htmlFor = d.name;
            caption.textContent = design.captions[i].caption;
            input.setAttribute("aria-labelledby", caption.id);
            input.addEventListener("change", () => scrolled(i));
            input.addEventListener("keydown", (e) => scrollKey(e, i));
            box.append(input, caption);
            panel.appendChild(box);
            controls.scrolls.push(input);
            controls.captions.push(caption);
        });
        let option = 0;
        for (const f of design.frames) {
            const set = document.createElement("fieldset");
            set.id = f.name;
            const legend = document.createElement("legend");
            legend.textContent = f.caption;
            set.appendChild(legend);
            for (const o of f.options) {
                const which = ++option;
                const label = document.createElement("label");
                const input = document.createElement("input");
                Object.assign(input, { type: "radio", name: f.key, id: o.name, value: o.value, checked: o.selected });
                input.addEventListener("change", () => { if (input.checked) change({ type: "option", which }); });
                label.append(input, o.caption);
                set.appendChild(label);
                controls.options.push(input);
            }
            panel.appendChild(set);
        }
        design.checks.forEach((c, i) => {
            const label = document.createElement("label");
            const input = document.createElement("input");
            Object.assign(input, { type: "checkbox", id: c.name });
            input.dataset.key = c.key;
            const key = /&(.)/.exec(c.caption);
            if (key) input.accessKey = key[1].toLowerCase();
            input.addEventListener("change", () => change({ type: "check", which: i + 3 }));
            label.append(input, c.caption.replace("&", ""));
            panel.appendChild(label);
            controls.checks.push(input);
        });
        for (const b of design.buttons) {
            const button = document.createElement("button");
            button.type = "button";
            button.id = b.name;
            button.textContent = b.caption.replace("&", "");
            if (b.toolTip) button.title = b.toolTip;
            const which = Number(b.name.replace(/\D/g, ""));
            button.addEventListener("click", () => change({ type: "button", which }));
            panel.appendChild(button);
            controls.buttons[b.name] = button;
        }
        readout = document.createElement("pre");
        readout.id = "readout";
        readout.setAttribute("aria-label", "readout");
        panel.appendChild(readout);

        // The toolbar: the playback's named commands, then the projector's settings.
        const toolbar = document.createElement("div");
        Object.assign(toolbar, { id: "toolbar" });
        toolbar.setAttribute("role", "toolbar");
        toolbar.setAttribute("aria-label", "commands");
        panel.appendChild(toolbar);
        const buttons = createToolbar(toolbar, helpTable.rows, command);
        const recordCommand = 7;  // viewer::Command::Record
        controls.pause = buttons[0];
        controls.record = buttons[recordCommand];
        controls.record.setAttribute("aria-pressed", "false");
        fadeToolbar(toolbar, () => document.fullscreenElement);
        projectorChoice(toolbar, "line-width", helpTable.lineWidthCaption, helpTable.lineWidths, reading.lineWidth,
                        (v) => projector(v, reading.fontScale));
        projectorChoice(toolbar, "font-scale", helpTable.fontScaleCaption, helpTable.fontScales, reading.fontScale,
                        (v) => projector(reading.lineWidth, v));

        for (const a of design.axes) {
            const span = document.createElement("span");
            span.id = a.name;
            span.textContent = a.caption;
            span.style.color = a.colour;
            span.hidden = true;
            labelLayer.appendChild(span);
            labels.push(span);
        }
    }

    // A list of the values a projector setting takes, the address's own among them.
    function projectorChoice(parent, id, caption, values, value, onChange) {
        const label = document.createElement("label");
        const select = document.createElement("select");
        select.id = id;
        for (const v of values.includes(value) ? values : [...values, value].sort((a, b) => a - b))
            select.appendChild(Object.assign(document.createElement("option"), { value: v, textContent: v, selected: v === value }));
        select.addEventListener("change", () => onChange(Number(select.value)));
        label.append(caption, select);
        parent.appendChild(label);
    }

    // The projector's settings are the address's: the page opens it anew with
    // them, as the engine writes it (the answer comes as "projector").
    function projector(lineWidth, fontScale) {
        send({ type: "projector", lineWidth, fontScale });
    }

    function scrolled(i) {
        change({ type: "scroll", which: i + 1, value: Number(controls.scrolls[i].value) });
    }

    // As on the window's scroll bar: left, up and page up towards the
    // minimum, right, down and page down towards the maximum.
    function scrollKey(e, i) {
        const input = controls.scrolls[i];
        const step = Number(input.step), page = Number(input.dataset.page);
        const min = Number(input.min), max = Number(input.max), value = Number(input.value);
        const to = { ArrowLeft: value - step, ArrowUp: value - step, ArrowRight: value + step, ArrowDown: value + step,
                     PageUp: value - page, PageDown: value + page, Home: min, End: max }[e.key];
        if (to === undefined || e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return;
        e.preventDefault();
        const next = Math.min(max, Math.max(min, to));
        if (next === value) return;
        input.value = next;
        scrolled(i);
    }

    // The window's state onto the panel, the readout, the labels' layer and
    // the address.
    function sync(s) {
        state = s;
        // The controls take the engine's values only once it has taken every
        // change sent (a state made before shows them as they were).
        if (state.heard >= changedAt && state.waiting === 0) {
            state.scrolls.forEach((v, i) => {
                const input = controls.scrolls[i];
                if (document.activeElement !== input || Number(input.value) !== v) input.value = v;
            });
            controls.options[state.options[0] - 1].checked = true;
            controls.options[state.options[1] - 1].checked = true;
            state.checks.forEach((on, i) => { controls.checks[i].checked = on; });
            showInfo(state.infoShown);
        }
        state.captions.forEach((c, i) => {
            controls.captions[i].textContent = c;
            controls.scrolls[i].setAttribute("aria-valuetext", c);
        });
        readout.textContent = state.readout;
        const said = reading.errors.concat(state.notice ? [state.notice] : []).join("\n");
        if (problems.textContent !== said) problems.textContent = said;
        controls.pause.setAttribute("aria-pressed", String(state.paused));
        const body = document.body.dataset;
        body.ticks = state.ticks;
        body.paused = state.paused;
        body.held = state.held;
        const address = "#" + state.address;
        if (location.hash !== address) history.replaceState(null, "", address);
        showTitle();
        layout();
    }

    // A named command (viewer::Command: 0 pause or resume), as the toolbar's
    // button sends it; what it asks of the page comes from the engine's table
    // at once, in the button's gesture.
    function command(which) {
        if (!started || ended) return;
        send({ type: "do", command: which });
        carryOutAction(keys.commands[which], actions);
    }

    // The drawing area at its device pixels; a larger one than the page has
    // room for (a link's size, the window's smallest) is shown smaller.
    function layout() {
        if (!state) return;
        const w = state.drawingWidth / devicePixelRatio, h = state.height / devicePixelRatio;
        canvas.style.width = state.width / devicePixelRatio + "px";
        canvas.style.height = h + "px";
        drawing.style.width = w + "px";
        drawing.style.height = h + "px";
        const k = Math.min(1, stage.clientWidth / w, stage.clientHeight / h);
        drawing.style.transform = k < 1 ? `scale(${k})` : "";
    }

    // In device pixels of the drawing; the window puts the label's corner on that pixel.
    function placeLabel(m) {
        const span = labels[m.which];
        span.style.left = Math.floor(m.x / devicePixelRatio) + "px";
        span.style.top = Math.floor(m.y / devicePixelRatio) + "px";
        span.dataset.x = m.x;
        span.dataset.y = m.y;
        span.hidden = !m.visible;
    }

    // The lesson has ended: the page offers it again, as its address describes it.
    function showEnded() {
        ended = true;
        say("The clocks have stopped.", true);
        const again = document.createElement("button");
        Object.assign(again, { type: "button", id: "start-again", textContent: "start again" });
        again.addEventListener("click", () => location.reload());
        controls.buttons.Command1.after(again);
        again.focus();
    }

    // The engine's tables are here: the panel, the help, the toolbar, the
    // keys; then the drawing area's size starts it.
    function ready(m) {
        ({ design, reading, keys } = m);
        helpTable = m.help;
        help = createHelp(document.getElementById("help-dialog"), helpTable.rows);
        buildPanel(design);
        document.body.style.setProperty("--scale", reading.fontScale);
        labelLayer.style.fontSize = design.labelPixels * reading.fontScale + "px";
        problems.textContent = reading.errors.join("\n");
        if (reading.errors.length) problems.setAttribute("aria-label", "bad settings in the address");
        // The panel's place first: the drawing takes what it leaves.
        const place = () => placePanel(document.body, panel, reading.fontScale);
        place();
        window.addEventListener("resize", place);
        watchDeviceSize(stage, (w, h) => {
            send({ type: "size", width: w, height: h });
            layout();
        });
    }

    function onMessage(m) {
        mirror.take(m, engine);
        if (m.type === "state") {
            sync(m.state);
        } else if (m.type === "label") {
            placeLabel(m);
        } else if (m.type === "caption") {
            if (controls.captions[m.which]) controls.captions[m.which].textContent = m.text;
        } else if (m.type === "info") {
            if (m.text !== null) infoText.textContent = m.text;
            showInfo(m.visible);
        } else if (m.type === "infoButton") {
            controls.buttons.Command2.textContent = m.caption;
            controls.buttons.Command2.title = m.tip;
        } else if (m.type === "file") {
            files.get(m.id)(m);
            files.delete(m.id);
        } else if (m.type === "projector") {
            if (m.address) location.hash = m.address;
        } else if (m.type === "ended") {
            showEnded();
        } else if (m.type === "ready") {
            ready(m);
        } else if (m.type === "started") {
            started = true;
        }
    }

    const engine = startEngine({ canvas, engine: document.currentScript.dataset.engine, engineSide, onMessage });
    send({ type: "read", hash: location.hash,
                  still: window.matchMedia && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0 });

    // On a touch screen a tap on the drawing pauses and resumes.
    let press = null;
    stage.addEventListener("pointerdown", (e) => {
        if (e.pointerType !== "mouse") press = { x: e.clientX, y: e.clientY };
    });
    stage.addEventListener("pointerup", (e) => {
        if (press && e.pointerType !== "mouse" && Math.hypot(e.clientX - press.x, e.clientY - press.y) < 12 && started)
            send({ type: "pointer", which: 8 });  // a tap
        press = null;
    });
    stage.addEventListener("pointercancel", () => { press = null; });
    // The info panel takes the focus while it is open and gives it back to
    // its button when it closes.
    function showInfo(visible) {
        if (info.hidden === !visible) return;
        info.hidden = !visible;
        if (visible) infoText.focus();
        else if (!document.activeElement || document.activeElement === document.body || info.contains(document.activeElement))
            controls.buttons.Command2.focus();
    }
    // The info window's close box, and Esc as a dialog takes it: it goes at
    // once, the engine hears of it as of the window's.
    function closeInfo() {
        showInfo(false);
        change({ type: "close-info" });
    }
    document.getElementById("info-close").addEventListener("click", closeInfo);
    info.addEventListener("keydown", (e) => {
        if (e.key !== "Escape") return;
        e.preventDefault();
        e.stopPropagation();
        closeInfo();
    });

    // The axis labels shown, drawn onto g as the engine's half draws them on a saved frame.
    function drawLabels(g) {
        paintLabels(g, labels.filter((span) => !span.hidden).map((span) => ({
            text: span.textContent, colour: span.style.color, x: Number(span.dataset.x), y: Number(span.dataset.y) })), labelFont());
    }

    // The labels' font at device pixels, as the page shows them.
    function labelFont() {
        return `bold ${design.labelPixels * reading.fontScale * devicePixelRatio}px ${getComputedStyle(labels[0]).fontFamily}`;
    }

    // A file made by the engine's half: { blob, tag } or { error }.
    function file(type) {
        return new Promise((resolve) => {
            files.set(++asked, resolve);
            send({ type, id: asked, font: labelFont() });
        });
    }

    async function saveFile(type, ext) {
        if (!started) return;
        const f = await file(type);
        if (f.error) return say("not saved: " + f.error);
        const name = `zembrano_${fileStamp(new Date())}_${f.tag}.${ext}`;
        downloadBlob(f.blob, name);
        say("saved " + name);
    }

    function copyPng() {
        if (!started) return;
        // The clipboard takes the picture to come, while the key's gesture still counts.
        const blob = file("picture").then((f) => (f.blob ? f.blob : Promise.reject(new Error(f.error))));
        navigator.clipboard.write([new ClipboardItem({ "image/png": blob })])
            .then(() => say("copied to the clipboard"), (e) => say("not copied: " + e.message));
    }

    // Recording what the drawing shows, its labels on it (host/web/record.js);
    // the button is made with the panel. The page's canvas shows what the worker draws.
    let recorder = null;
    function record() {
        if (!recorder)
            recorder = createRecorder({
                source: () => ({ canvas, width: state.drawingWidth, height: state.height }),
                draw: drawLabels,
                changes: () => mirror.host.presents,
                name: (ext) => `zembrano_${fileStamp(new Date())}_${state.tag}.${ext}`,
                comment: () => location.href,
                say,
                button: controls.record,
                engine,
                engineStart: () => ({ font: labelFont() }),
            });
        mirror.recorder = recorder;
        recorder.toggle();
    }

    // The lesson's link (from a file, the part after '#', which works anywhere the page does).
    function share() {
        const { address, note } = shareableAddress(location.hash.replace(/^#/, ""));
        shareLink(address, title, (said, sticky) => say(note + said, sticky));
    }

    // What the playback's commands ask of the page.
    const actions = { [hostActions.savePicture]: () => saveFile("picture", "png"), [hostActions.saveSvg]: () => saveFile("svg", "svg"),
                      [hostActions.copyPicture]: copyPng, [hostActions.record]: record,
                      [hostActions.showHelp]: () => help && help.open(), [hostActions.share]: share,
                      [hostActions.leaveFullScreen]: () => help !== null && help.close() };
    // Whether the page takes a key it must know at once: the engine's table
    // says, by whether the clocks are paused (Right and '.' step only then);
    // the engine hears the key too.
    forwardKeys((key, modifiers, repeat, focus) => {
        if (!started) return 0;
        send({ type: "key", key, modifiers, repeat, focus });
        return keyTableAnswer(state && state.paused ? keys.paused : keys.running, key, modifiers, repeat, focus);
    }, actions);

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => {
        if (state && location.hash !== "#" + state.address) location.reload();
    });
})();
