// The engine off the page's thread. A page is two halves that speak only in
// messages: the page's half keeps the elements and the input and posts what
// the engine needs (the address, sizes, raw keys, pointers, commands); the
// engine's half runs the module and posts back what the page shows or does.
// Where the browser can, the engine's half runs in a worker that owns the
// canvas, so that no computing or drawing holds up the page; elsewhere, or
// with ?host=page in the address, both halves run on the page's thread as
// before and a message is a plain call. No shared memory: this works from
// any static server and from the self-contained file, whose worker is
// started from the page's own text.
//   startEngine  the page's half: starts the engine's, in a worker or here
//   engineMirror the page's half: what it knows of the engine, and the
//                messages every engine sends alike
//   serveEngine  the worker's half: runs the engine's half on the canvas
//   engineModule the engine's half: the module's settings every engine shares
"use strict";

const engineInWorker = typeof document === "undefined";

// Whether this page runs its engine in a worker.
function engineWorkerWanted(canvas) {
    if (new URLSearchParams(location.search).get("host") === "page") return false;
    return !!(window.Worker && window.OffscreenCanvas && canvas.transferControlToOffscreen && window.Blob &&
              window.URL && URL.createObjectURL);
}

// canvas: the page's canvas; engine: the engine script's address (none in
// the self-contained page, whose engine lies in an inert script element);
// engineSide(canvas, post): the page script's engine half, which returns the
// function that takes the page's messages; onMessage takes the engine's.
// Returns { inWorker, post(message, transfer) }.
function startEngine({ canvas, engine, engineSide, onMessage }) {
    const inline = document.querySelector("script[type='text/x-engine']");
    if (!engineWorkerWanted(canvas) || !(engine || inline)) return startOnPage(canvas, engine, inline, engineSide, onMessage);

    // The worker runs the scripts the engine's half needs (data-worker on
    // their tags): by address where served, else their text.
    const parts = [`self.engineStart = ${JSON.stringify({ page: location.href })};`];
    for (const s of document.querySelectorAll("script[data-worker]")) {
        if (s.src) parts.push(`importScripts(${JSON.stringify(new URL(s.src, location.href).href)});`);
        else parts.push(s.textContent);
    }
    const worker = new Worker(URL.createObjectURL(new Blob([parts.join("\n;\n")], { type: "text/javascript" })));
    const offscreen = canvas.transferControlToOffscreen();
    worker.onmessage = (e) => onMessage(e.data);
    worker.onerror = (e) => onMessage({ type: "say", text: "the page stopped: " + e.message, sticky: true });
    // A page opened from a file has an opaque origin: its worker takes the
    // engine's text rather than an address it may not load.
    worker.postMessage({ type: "start", canvas: offscreen, engine: engine && new URL(engine, location.href).href,
                         engineText: engine ? null : inline.textContent }, [offscreen]);
    return { inWorker: true, post(message, transfer) { worker.postMessage(message, transfer || []); } };
}

// Both halves on the page's thread: today's host.
function startOnPage(canvas, engine, inline, engineSide, onMessage) {
    const onEvent = engineSide(canvas, (message) => onMessage(message));
    if (engine || inline) {
        const s = document.createElement("script");
        if (engine) s.src = engine;
        else s.textContent = inline.textContent;
        s.onerror = () => onMessage({ type: "say", text: `cannot load the engine (${s.src})`, sticky: true });
        document.body.appendChild(s);
    }
    return { inWorker: false, post(message) { onEvent(message); } };
}

// What the page's half knows of the engine: its beeps (the page sounds them)
// and presents, as host.beeps and host.presents; once it has started, where
// it runs in a worker, the page's Module stands for it with them. take(m,
// engine) carries out what every engine's messages ask alike (beep, say,
// presents, started (an "enginestarted" event on the window), a recording's
// answers to the page's recorder, once it is set as recorder); the page's own
// handler may act on them too.
function engineMirror(say) {
    const host = { beeps: 0, presents: 0 };
    const sound = createSound();
    const mirror = {
        host,
        recorder: null,
        take(m, engine) {
            if (m.type === "beep") {
                host.beeps++;
                sound.beep();
            } else if (m.type === "say") {
                say(m.text, m.sticky);
            } else if (m.type === "presents") {
                host.presents = m.presents;
            } else if (m.type === "recording" || m.type === "recorded") {
                if (mirror.recorder) mirror.recorder.take(m);
            } else if (m.type === "started") {
                if (engine.inWorker) window.Module = { host };
                // For the benchmarks: loading ends here, on the page's clock.
                window.Module.startedAt = m.at - performance.timeOrigin;
                window.dispatchEvent(new Event("enginestarted"));
            }
        },
    };
    return mirror;
}

// The worker's half: waits for the canvas, then runs the page script's
// engine half on it and loads the engine; messages that come first wait.
function serveEngine(engineSide) {
    let onEvent = null;
    const held = [];
    self.onmessage = (e) => {
        const m = e.data;
        if (m.type !== "start") {
            if (onEvent) onEvent(m);
            else held.push(m);
            return;
        }
        onEvent = engineSide(m.canvas, (message, transfer) => self.postMessage(message, transfer || []));
        // The module's files lie beside the engine's script, not beside this worker's.
        const base = m.engine || self.engineStart.page;
        self.Module.locateFile = (file) => new URL(file, base).href;
        if (m.engine) importScripts(m.engine);
        else (0, eval)(m.engineText);  // at the worker's global scope, as a script
        for (const h of held.splice(0)) onEvent(h);
    };
}

// The engine's half: the module's settings (self.Module, which the engine's
// script reads as it loads). page: what the module calls on the page;
// onReady: once the runtime has started. The module's output goes to the
// console, and a stop is said on the page.
function engineModule(canvas, post, page, onReady) {
    return (self.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: (what) => post({ type: "say", text: "the page stopped: " + what, sticky: true }),
        canvas,
        page,
        onRuntimeInitialized: onReady,
    });
}

// A key's answer from the engine's table (host/web/input.h's KeyTableJson).
function keyTableAnswer(table, key, modifiers, repeat, focus) {
    return table[((key * 8 + modifiers) * 2 + repeat) * 3 + focus] || 0;
}
