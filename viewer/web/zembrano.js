// The Zembrano page: builds the control panel from the design the engine
// carries (zembrano_page.cpp), forwards the controls, keys, taps and the
// drawing area's size to it, shows the axis labels, the readout and the info
// text, keeps the address in step with the panel and saves the frame as PNG
// or SVG. The address is the lesson: every setting named as zembrano-render
// names its options; runs=N (and steps=K) stops where the tool stops.
"use strict";

(function () {
    const stage = document.getElementById("stage");
    const drawing = document.getElementById("drawing");
    const canvas = document.getElementById("canvas");
    const labelLayer = document.getElementById("labels");
    const panel = document.getElementById("panel");
    const info = document.getElementById("info");
    const infoText = document.getElementById("info-text");
    const title = document.title;

    let design = null, reading = null, state = null, started = false, ended = false;
    let syncing = false;
    const controls = { scrolls: [], captions: [], options: [], checks: [], buttons: {} };
    const labels = [];
    let readout = null, problems = null;
    let helpTable = null, help = null;

    // Exports that return text give a pointer to UTF-8.
    const text = (ptr) => Module.UTF8ToString(ptr);
    const json = (ptr) => JSON.parse(text(ptr));

    const say = createSay(document.getElementById("message"), " \u2013 ", showTitle);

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
                input.addEventListener("change", () => { if (input.checked) Module._zembrano_option(which); });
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
            input.addEventListener("change", () => Module._zembrano_check(i + 3));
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
            button.addEventListener("click", () => Module._zembrano_command(which));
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

    // The projector's settings are the address's: the page opens it anew with them.
    function projector(lineWidth, fontScale) {
        const address = text(Module._zembrano_projector(lineWidth, fontScale));
        if (address) location.hash = address;
    }

    function scrolled(i) {
        Module._zembrano_scroll(i + 1, Number(controls.scrolls[i].value));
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
    function sync() {
        syncing = false;
        if (!started) return;
        state = json(Module._zembrano_state());
        state.scrolls.forEach((v, i) => {
            const input = controls.scrolls[i];
            if (document.activeElement !== input || Number(input.value) !== v) input.value = v;
            input.setAttribute("aria-valuetext", state.captions[i]);
        });
        state.captions.forEach((c, i) => { controls.captions[i].textContent = c; });
        controls.options[state.options[0] - 1].checked = true;
        controls.options[state.options[1] - 1].checked = true;
        state.checks.forEach((on, i) => { controls.checks[i].checked = on; });
        showInfo(state.infoShown);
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

    function changed() {
        if (syncing) return;
        syncing = true;
        // Out of the engine's call first: the state is read between its calls.
        Promise.resolve().then(sync);
    }

    // A named command (viewer::Command: 0 pause or resume), as the pause button sends it.
    function command(which) {
        if (started && !ended) carryOutAction(Module._zembrano_do(which), actions);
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

    var Module = (window.Module = {
        noInitialRun: true,
        print: (t) => console.log(t),
        printErr: (t) => console.warn(t),
        onAbort: (what) => say("the page stopped: " + what, true),
        page: {
            caption(which, t) { if (controls.captions[which]) controls.captions[which].textContent = t; },
            // In device pixels of the drawing; the window puts the label's
            // corner on that pixel.
            label(which, x, y, visible) {
                const span = labels[which];
                span.style.left = Math.floor(x / devicePixelRatio) + "px";
                span.style.top = Math.floor(y / devicePixelRatio) + "px";
                span.dataset.x = x;
                span.dataset.y = y;
                span.hidden = !visible;
            },
            infoButton(caption, tip) {
                controls.buttons.Command2.textContent = caption;
                controls.buttons.Command2.title = tip;
            },
            info(visible, t) {
                if (t !== null) infoText.textContent = t.replace(/\r\n/g, "\n");
                showInfo(visible);
            },
            changed,
            ended() {
                ended = true;
                Module.host.stopTimers();
                say("The clocks have stopped.", true);
                // The lesson again, as its address describes it.
                const again = document.createElement("button");
                Object.assign(again, { type: "button", id: "start-again", textContent: "start again" });
                again.addEventListener("click", () => location.reload());
                controls.buttons.Command1.after(again);
                again.focus();
            },
        },
        onRuntimeInitialized() {
            Module.host = createPageHost(Module, canvas, onTimer);
            design = json(Module._zembrano_design());
            helpTable = json(Module._zembrano_help());
            help = createHelp(document.getElementById("help-dialog"), helpTable.rows);
            reading = readAddress();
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
                if (!started) {
                    started = true;
                    Module._zembrano_start(w, h);
                    Module._zembrano_snapshot();  // the first fill, at once
                    sync();
                } else {
                    Module._zembrano_resize(w, h);
                    layout();
                }
            });
        },
    });

    // The address goes to the engine as it stands; the engine reads it with
    // zembrano-render's rules. (No tick runs yet: ccall may take the stack.)
    function readAddress() {
        const still = window.matchMedia && matchMedia("(prefers-reduced-motion: reduce)").matches;
        return JSON.parse(Module.ccall("zembrano_read", "string", ["string", "number"], [location.hash, still ? 1 : 0]));
    }

    const onTimer = startTicks(() => Module.ccall("zembrano_tick", null, [], [], { async: true }), () => !ended);

    // On a touch screen a tap on the drawing pauses and resumes.
    let press = null;
    stage.addEventListener("pointerdown", (e) => {
        if (e.pointerType !== "mouse") press = { x: e.clientX, y: e.clientY };
    });
    stage.addEventListener("pointerup", (e) => {
        if (press && e.pointerType !== "mouse" && Math.hypot(e.clientX - press.x, e.clientY - press.y) < 12 && started)
            Module._zembrano_pointer(8);  // a tap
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
        Module._zembrano_close_info();
    }
    document.getElementById("info-close").addEventListener("click", closeInfo);
    info.addEventListener("keydown", (e) => {
        if (e.key !== "Escape") return;
        e.preventDefault();
        e.stopPropagation();
        closeInfo();
    });

    function fileStamp(d) {
        const p = (n) => String(n).padStart(2, "0");
        return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}_${p(d.getHours())}-${p(d.getMinutes())}-${p(d.getSeconds())}`;
    }

    // The axis labels shown, drawn onto g at their device pixels as the window's save does.
    function drawLabels(g) {
        g.textBaseline = "top";
        for (const span of labels) {
            if (span.hidden) continue;
            g.font = `bold ${design.labelPixels * reading.fontScale * devicePixelRatio}px ${getComputedStyle(span).fontFamily}`;
            g.fillStyle = span.style.color;
            g.fillText(span.textContent, Number(span.dataset.x), Number(span.dataset.y));
        }
    }

    // The drawing area as shown, the labels drawn on it as the window's save does.
    function frameImage() {
        const ptr = Module._zembrano_snapshot();
        const s = json(Module._zembrano_state());
        const w = s.drawingWidth, h = s.height;
        const rgba = new Uint8ClampedArray(w * h * 4);
        for (let y = 0; y < h; y++)
            rgba.set(Module.HEAPU8.subarray(ptr + y * s.width * 4, ptr + (y * s.width + w) * 4), y * w * 4);
        const copy = document.createElement("canvas");
        copy.width = w;
        copy.height = h;
        const g = copy.getContext("2d");
        g.putImageData(new ImageData(rgba, w, h), 0, 0);
        drawLabels(g);
        return { rgba: g.getImageData(0, 0, w, h).data, w, h };
    }

    // The frame as PNG with every setting, as the window's save and copy make it.
    async function framePng() {
        const frame = frameImage();
        const s = json(Module._zembrano_settings());
        const texts = [["Software", s.program], ["Creation Time", pngCreationTime()], ...s.settings];
        return { blob: await encodePng(frame.rgba, frame.w, frame.h, texts), tag: s.tag };
    }

    async function savePng() {
        if (!started) return;
        try {
            const png = await framePng();
            const name = `zembrano_${fileStamp(new Date())}_${png.tag}.png`;
            downloadBlob(png.blob, name);
            say("saved " + name);
        } catch (e) {
            say("not saved: " + e.message);
        }
    }

    async function copyPng() {
        if (!started) return;
        try {
            await navigator.clipboard.write([new ClipboardItem({ "image/png": (await framePng()).blob })]);
            say("copied to the clipboard");
        } catch (e) {
            say("not copied: " + e.message);
        }
    }

    function saveSvg() {
        if (!started) return;
        const s = json(Module._zembrano_settings());
        const name = `zembrano_${fileStamp(new Date())}_${s.tag}.svg`;
        downloadBlob(new Blob([text(Module._zembrano_svg())], { type: "image/svg+xml" }), name);
        say("saved " + name);
    }

    // Recording what the drawing shows, its labels on it (host/web/record.js);
    // the button is made with the panel.
    let recorder = null;
    function record() {
        if (!recorder)
            recorder = createRecorder({
                source: () => ({ canvas, width: state.drawingWidth, height: state.height }),
                draw: drawLabels,
                changes: () => Module.host.presents,
                name: (ext) => `zembrano_${fileStamp(new Date())}_${json(Module._zembrano_settings()).tag}.${ext}`,
                comment: () => location.href,
                say,
                button: controls.record,
            });
        recorder.toggle();
    }

    // The lesson's link (from a file, the part after '#', which works anywhere the page does).
    function share() {
        const { address, note } = shareableAddress(location.hash.replace(/^#/, ""));
        shareLink(address, title, (said, sticky) => say(note + said, sticky));
    }

    // What the playback's commands ask of the page.
    const actions = { [hostActions.savePicture]: savePng, [hostActions.saveSvg]: saveSvg,
                      [hostActions.copyPicture]: copyPng, [hostActions.record]: record,
                      [hostActions.showHelp]: () => help && help.open(), [hostActions.share]: share,
                      [hostActions.leaveFullScreen]: () => help !== null && help.close() };
    forwardKeys((key, mods, repeat, focus) => (started ? Module._zembrano_key(key, mods, repeat, focus) : 0), actions);

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => {
        if (state && location.hash !== "#" + state.address) location.reload();
    });

    loadEngine(document.currentScript, say);
})();
