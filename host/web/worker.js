// The engine off the page's thread. A page is two halves that speak only in
// messages: the page's half keeps the controls and the input and posts raw
// input events (keys, buttons, taps, sizes, the address, named commands); the
// engine's half runs the module and posts back what only a page can do
// (download a file, full screen, beep, show a message, the state its panel
// shows). Where the browser can, the engine's half runs in a worker that owns
// the canvas, so that no computing or drawing ever holds up the page;
// elsewhere, or with ?host=page in the address, both halves run on the page's
// thread as before and the messages are plain calls. No shared memory: this
// works from any static server and from the self-contained file, whose worker
// is started from the page's own text.
"use strict";

const engineInWorker = typeof document === "undefined";

// The page's half. engineSide(canvas, post) is the page script's engine half
// (it returns the function that takes the events); onAction takes what it
// posts. Returns { post(event), inWorker, pixels() }.
function startEngine({ canvas, engine, engineSide, onAction }) {
    const forced = new URLSearchParams(location.search).get("host") === "page";
    const able = !!(window.Worker && window.OffscreenCanvas && canvas.transferControlToOffscreen && window.Blob);
    const inline = document.querySelector("script[type='text/x-engine']");
    if (forced || !able || !(engine || inline)) return startOnPage(canvas, engine, engineSide, onAction);

    // The worker runs this page's scripts (by address where served, else
    // their text), each then knowing it is in the worker; then the engine.
    const parts = [`self.engineStart = ${JSON.stringify({ page: location.href })};`];
    for (const s of document.querySelectorAll("script:not([type])")) {
        if (s.src) parts.push(`importScripts(${JSON.stringify(new URL(s.src, location.href).href)});`);
        else parts.push(s.textContent);
    }
    const worker = new Worker(URL.createObjectURL(new Blob([parts.join("\n;\n")], { type: "text/javascript" })));
    const offscreen = canvas.transferControlToOffscreen();
    const waiting = new Map();
    let asked = 0;
    worker.onmessage = (e) => {
        const a = e.data;
        if (a.type === "pixels") {
            waiting.get(a.id)(a);
            waiting.delete(a.id);
        } else {
            onAction(a);
        }
    };
    worker.onerror = (e) => onAction({ type: "message", text: "the page stopped: " + e.message, sticky: true });
    // A page opened from a file has an opaque origin: its worker can take
    // the engine's text, not a blob's address.
    worker.postMessage({ type: "start", canvas: offscreen, engine: engine && new URL(engine, location.href).href,
                         engineText: engine ? null : inline.textContent }, [offscreen]);
    return {
        inWorker: true,
        post(event) { worker.postMessage(event); },
        // The canvas's pixels as shown: width, height, and RGBA bytes.
        pixels() {
            return new Promise((resolve) => {
                waiting.set(++asked, resolve);
                worker.postMessage({ type: "pixels", id: asked });
            });
        },
    };
}

// Both halves on the page's thread: today's host.
function startOnPage(canvas, engine, engineSide, onAction) {
    const onEvent = engineSide(canvas, (action) => onAction(action));
    loadEngineOnPage(engine, (src) => onAction({ type: "message", text: `cannot load the engine (${src})`, sticky: true }));
    return {
        inWorker: false,
        post(event) { onEvent(event); },
        pixels() { return Promise.resolve(canvasPixels(canvas)); },
    };
}

// Runs the engine's script (a file's address, or none for the self-contained
// page's own) on the page's thread; onError(address) if it cannot load.
// The self-contained page keeps the engine's text in an inert script element.
function loadEngineOnPage(engine, onError) {
    const inline = document.querySelector("script[type='text/x-engine']");
    if (!engine && !inline) return;
    const s = document.createElement("script");
    if (engine) s.src = engine;
    else s.textContent = inline.textContent;
    s.onerror = () => onError(engine);
    document.body.appendChild(s);
}

// Read through a copy: a canvas read back is kept in memory for reading, and
// the shown one is for drawing.
function canvasPixels(canvas) {
    const { width, height } = canvas;
    const copy = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(width, height)
                                                       : Object.assign(document.createElement("canvas"), { width, height });
    const g = copy.getContext("2d", { willReadFrequently: true });
    g.drawImage(canvas, 0, 0);
    return { width, height, data: g.getImageData(0, 0, width, height).data };
}

// The worker's half: waits for the canvas, then runs the page script's
// engine half on it and loads the engine.
function serveEngine(engineSide) {
    let onEvent = null, canvas = null;
    const held = [];
    self.onmessage = (e) => {
        const m = e.data;
        if (m.type === "start") {
            canvas = m.canvas;
            onEvent = engineSide(canvas, (action, transfer) => self.postMessage(action, transfer || []));
            // The module's files lie beside the page, not beside this worker's script.
            self.Module.locateFile = (file) => new URL(file, self.engineStart.page).href;
            if (m.engine) importScripts(m.engine);
            else (0, eval)(m.engineText);  // at the worker's global scope, as a script
            for (const h of held.splice(0)) onEvent(h);
        } else if (m.type === "pixels") {
            const p = canvasPixels(canvas);
            self.postMessage({ type: "pixels", id: m.id, width: p.width, height: p.height, data: p.data }, [p.data.buffer]);
        } else if (onEvent) {
            onEvent(m);
        } else {
            held.push(m);
        }
    };
}
