// The page's side of the browser host (host/web/page_host.cpp calls these as
// Module.host): the canvas that shows the raster, the frames and turns a
// suspended tick waits for, the timers, the beep, and full screen. Shared by
// both programs' pages. The canvas may be an offscreen one in a worker
// (host/web/worker.js), which hands the beep to the page: onBeep.
"use strict";

function createPageHost(Module, canvas, onTimer, onBeep) {
    const context = canvas.getContext("2d", { alpha: false });
    let image = null, imageBuffer = null, imagePtr = 0;
    const timers = new Map();
    const turn = new MessageChannel();
    const turnWaiters = [];
    turn.port1.onmessage = () => { const resolve = turnWaiters.shift(); if (resolve) resolve(); };
    const sound = onBeep ? null : createSound();

    const host = {
        // rgba: the raster's pixels as bytes R, G, B, A; rects: x, y, width,
        // height for each painted rectangle.
        present(rgba, width, height, rects, count) {
            if (canvas.width !== width || canvas.height !== height) {
                canvas.width = width;
                canvas.height = height;
                image = null;
            }
            if (width === 0 || height === 0) return;
            const buffer = Module.HEAPU8.buffer;
            if (!image || imageBuffer !== buffer || imagePtr !== rgba) {
                image = new ImageData(new Uint8ClampedArray(buffer, rgba, width * height * 4), width, height);
                imageBuffer = buffer;
                imagePtr = rgba;
            }
            const r = Module.HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count);
            // Many small rectangles cost more as separate copies than their
            // bounding box as one.
            if (count > 24) {
                let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
                for (let i = 0; i < 4 * count; i += 4) {
                    x0 = Math.min(x0, r[i]); y0 = Math.min(y0, r[i + 1]);
                    x1 = Math.max(x1, r[i] + r[i + 2]); y1 = Math.max(y1, r[i + 1] + r[i + 3]);
                }
                context.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
            } else {
                for (let i = 0; i < 4 * count; i += 4) context.putImageData(image, 0, 0, r[i], r[i + 1], r[i + 2], r[i + 3]);
            }
            host.presents++;
        },
        presents: 0,
        nextFrame() { return new Promise((resolve) => requestAnimationFrame(() => resolve())); },
        // One turn of the event loop: input and timers run, no frame waited for.
        nextTurn() {
            return new Promise((resolve) => { turnWaiters.push(resolve); turn.port2.postMessage(0); });
        },
        // Restarts timer id: a tick every ms milliseconds while enabled.
        timer(id, enabled, ms) {
            clearTimeout(timers.get(id));
            timers.delete(id);
            if (!enabled) return;
            const fire = () => {
                timers.set(id, setTimeout(fire, Math.max(ms, 1)));
                onTimer(id);
            };
            timers.set(id, setTimeout(fire, Math.max(ms, 1)));
        },
        stopTimers() {
            for (const t of timers.values()) clearTimeout(t);
            timers.clear();
        },
        beep() {
            host.beeps++;
            if (sound) sound.beep();
            else onBeep();
        },
        beeps: 0,
    };
    return host;
}

// The page's speaker: a short tone; a burst of beeps sounds as one.
function createSound() {
    let audio = null, lastBeep = -1e9;
    // Browsers let a page make sound only after a user gesture.
    const unlockAudio = () => {
        if (!audio && (window.AudioContext || window.webkitAudioContext))
            audio = new (window.AudioContext || window.webkitAudioContext)();
        if (audio && audio.state === "suspended") audio.resume();
    };
    for (const type of ["pointerdown", "keydown", "touchend"])
        window.addEventListener(type, unlockAudio, { capture: true, passive: true });
    const sound = {
        beep() {
            sound.beeps++;
            const now = performance.now();
            if (!audio || audio.state !== "running" || now - lastBeep < 150) return;
            lastBeep = now;
            const tone = audio.createOscillator(), gain = audio.createGain();
            tone.frequency.value = 880;
            const t = audio.currentTime;
            gain.gain.setValueAtTime(0.0001, t);
            gain.gain.exponentialRampToValueAtTime(0.25, t + 0.01);
            gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.12);
            tone.connect(gain).connect(audio.destination);
            tone.start(t);
            tone.stop(t + 0.13);
        },
        beeps: 0,
    };
    return sound;
}

// F11 or F switches full screen through the browser; Esc leaves it (the
// browser does that itself). True when the key was one of these.
function fullScreenKey(event) {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (!(plain && (event.key === "F11" || event.key === "f" || event.key === "F"))) return false;
    event.preventDefault();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    return true;
}

// Watches an element's size in device pixels: exactly, where the browser
// reports the device-pixel box, else from its CSS size and devicePixelRatio.
function watchDeviceSize(element, onSize) {
    const report = (entry) => {
        let width, height;
        const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (box) {
            width = box.inlineSize;
            height = box.blockSize;
        } else {
            const rect = element.getBoundingClientRect();
            width = Math.round(rect.width * devicePixelRatio);
            height = Math.round(rect.height * devicePixelRatio);
        }
        onSize(Math.max(1, width), Math.max(1, height));
    };
    const observer = new ResizeObserver((entries) => report(entries[entries.length - 1]));
    try {
        observer.observe(element, { box: "device-pixel-content-box" });
    } catch (e) {
        observer.observe(element);
    }
    return observer;
}
