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
    const message = document.getElementById("message");
    const title = document.title;

    let reading = null, state = null, started = false, ticking = false, ended = false;
    let syncing = false, saying = null;
    const controls = { scrolls: [], captions: [], options: [], checks: [], buttons: {} };
    const labels = [];
    let readout = null, problems = null;

    // Exports that return text give a pointer to UTF-8.
    const text = (ptr) => Module.UTF8ToString(ptr);
    const json = (ptr) => JSON.parse(text(ptr));

    function say(what, sticky) {
        message.textContent = what;
        message.hidden = false;
        document.title = title + " \u2013 " + what;
        clearTimeout(saying);
        if (!sticky) saying = setTimeout(() => { message.hidden = true; showTitle(); }, 4000);
    }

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

        const pause = pageButton("pause", "Pause (Space)", () => setPaused(!state.paused));
        pageButton("save-png", "Save PNG (Ctrl+S)", savePng);
        pageButton("save-svg", "Save SVG (Ctrl+Shift+S)", saveSvg);
        controls.pause = pause;

        for (const a of design.axes) {
            const span = document.createElement("span");
            span.id = a.name;
            span.textContent = a.caption;
            span.style.color = a.moving ? "#00ffff" : "#ffffff";
            span.hidden = true;
            labelLayer.appendChild(span);
            labels.push(span);
        }
    }

    function pageButton(id, caption, onClick) {
        const button = document.createElement("button");
        Object.assign(button, { type: "button", id, textContent: caption, className: "plain" });
        button.addEventListener("click", onClick);
        panel.appendChild(button);
        return button;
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
        info.hidden = !state.infoShown;
        readout.textContent = state.readout;
        controls.pause.textContent = state.paused ? "Resume (Space)" : "Pause (Space)";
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

    function setPaused(paused) {
        if (!started || ended) return;
        Module._zembrano_pause(paused ? 1 : 0);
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
                info.hidden = !visible;
            },
            changed,
            ended() {
                ended = true;
                Module.host.stopTimers();
                say("The clocks have stopped. Reload the page (F5) to start them again with the same settings.", true);
            },
        },
        onRuntimeInitialized() {
            Module.host = createPageHost(Module, canvas, onTimer);
            buildPanel(json(Module._zembrano_design()));
            reading = readAddress();
            document.body.style.setProperty("--scale", reading.fontScale);
            labelLayer.style.fontSize = 11 * reading.fontScale + "px";
            problems.textContent = reading.errors.join("\n");
            if (reading.errors.length) problems.setAttribute("aria-label", "bad settings in the address");
            watchDeviceSize(stage, (w, h) => {
                if (!started) {
                    started = true;
                    Module.startedAt = performance.now();  // for the benchmarks: loading ends here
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
        return JSON.parse(Module.ccall("zembrano_read", "string", ["string"], [location.hash]));
    }

    function onTimer() {
        if (ticking || ended) return;
        ticking = true;
        Module.ccall("zembrano_tick", null, [], [], { async: true }).then(() => { ticking = false; });
    }

    // On a touch screen a tap on the drawing pauses and resumes.
    let press = null;
    stage.addEventListener("pointerdown", (e) => {
        if (e.pointerType !== "mouse") press = { x: e.clientX, y: e.clientY };
    });
    stage.addEventListener("pointerup", (e) => {
        if (press && e.pointerType !== "mouse" && Math.hypot(e.clientX - press.x, e.clientY - press.y) < 12)
            setPaused(!state.paused);
        press = null;
    });
    stage.addEventListener("pointercancel", () => { press = null; });
    // The info window's close box: it goes at once, the engine hears of it as of the window's.
    document.getElementById("info-close").addEventListener("click", () => {
        info.hidden = true;
        Module._zembrano_close_info();
    });

    function fileStamp(d) {
        const p = (n) => String(n).padStart(2, "0");
        return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}_${p(d.getHours())}-${p(d.getMinutes())}-${p(d.getSeconds())}`;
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
        g.textBaseline = "top";
        for (const span of labels) {
            if (span.hidden) continue;
            g.font = `bold ${11 * reading.fontScale * devicePixelRatio}px ${getComputedStyle(span).fontFamily}`;
            g.fillStyle = span.style.color;
            g.fillText(span.textContent, Number(span.dataset.x), Number(span.dataset.y));
        }
        return { rgba: g.getImageData(0, 0, w, h).data, w, h };
    }

    async function savePng() {
        if (!started) return;
        try {
            const frame = frameImage();
            const s = json(Module._zembrano_settings());
            const texts = [["Software", s.program], ["Creation Time", pngCreationTime()], ...s.settings];
            const name = `zembrano_${fileStamp(new Date())}_${s.tag}.png`;
            downloadBlob(await encodePng(frame.rgba, frame.w, frame.h, texts), name);
            say("saved " + name);
        } catch (e) {
            say("not saved: " + e.message);
        }
    }

    function saveSvg() {
        if (!started) return;
        const s = json(Module._zembrano_settings());
        const name = `zembrano_${fileStamp(new Date())}_${s.tag}.svg`;
        downloadBlob(new Blob([text(Module._zembrano_svg())], { type: "image/svg+xml" }), name);
        say("saved " + name);
    }

    const plain = (e) => !e.ctrlKey && !e.altKey && !e.metaKey;
    window.addEventListener("keydown", (e) => {
        if (!started) return;
        const key = e.key;
        if (key === " " && plain(e) && !e.shiftKey) {
            // Whichever control has the focus: a button or box would take it as a click.
            e.preventDefault();
            if (!e.repeat) setPaused(!state.paused);
            return;
        }
        if ((key === "s" || key === "S") && (e.ctrlKey || e.metaKey) && !e.altKey) {
            e.preventDefault();
            if (e.shiftKey) saveSvg();
            else savePng();
            return;
        }
        if (state && state.paused && plain(e)) {
            const onBar = e.target instanceof HTMLInputElement && e.target.type === "range";
            if (key === "." && !e.shiftKey) {
                e.preventDefault();
                Module._zembrano_step(1);
                return;
            }
            if (key === "ArrowRight" && !onBar) {
                e.preventDefault();
                Module._zembrano_step(e.shiftKey ? 10 : 1);
                return;
            }
        }
        if (e.target instanceof HTMLInputElement || e.target instanceof HTMLButtonElement) {
            if (key !== "F11") return;  // the controls keep their letters
        }
        fullScreenKey(e);
    }, { capture: true });
    // A check box or button takes Space on its release.
    window.addEventListener("keyup", (e) => { if (e.key === " ") e.preventDefault(); }, { capture: true });

    // A new address in the same page: start again from it.
    window.addEventListener("hashchange", () => {
        if (state && location.hash !== "#" + state.address) location.reload();
    });

    loadEngineOnPage(document.currentScript.dataset.engine, (src) => say("cannot load the engine (" + src + ")", true));
})();
