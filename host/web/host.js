// The page's side of the browser host, shared by both programs' pages:
//   createPageHost   what host/web/platform.cpp calls as Module.host: the
//                    canvas that shows the raster, the frames and turns a
//                    suspended tick waits for, the timers, the beep; on the
//                    page's thread or in a worker (host/web/worker.js)
//   createSound      the page's speaker, for the beep
//   forwardKeys      raw keys to the engine's commands (host/input.h)
//   carryOutAction   the platform actions a command answers with; full screen
//   startTicks       Timer1's ticks into the engine, one at a time
//   createSay        a short message on the page and in its title
//   shareableAddress what to pass on for the page at an address
//   loadEngine       the engine's script, named by the page script's tag
//   watchDeviceSize  an element's size in device pixels
// Every call from the page into the engine's input goes through the
// functions the pages pass to forwardKeys and startTicks, or their pointer
// and control handlers: where a worker carries them across.
"use strict";

// canvas: an element, or an offscreen canvas in a worker, which has no
// speaker: there tell.beep() has the page sound it, and tell.presented(n)
// tells it of each present.
function createPageHost(Module, canvas, onTimer, tell = {}) {
    const context = canvas.getContext("2d", { alpha: false });
    let image = null, imageBuffer = null, imagePtr = 0;
    const timers = new Map();
    const turn = new MessageChannel();
    const turnWaiters = [];
    turn.port1.onmessage = () => { const resolve = turnWaiters.shift(); if (resolve) resolve(); };
    const sound = tell.beep ? null : createSound();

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
            if (tell.presented) tell.presented(host.presents);
        },
        presents: 0,
        // A worker may lack animation frames: then a 60th of a second.
        nextFrame() {
            return new Promise((resolve) => (typeof requestAnimationFrame === "function" ? requestAnimationFrame(() => resolve())
                                                                                          : setTimeout(resolve, 1000 / 60)));
        },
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
            else tell.beep();
        },
        beeps: 0,
    };
    return host;
}

// The page's speaker: a short tone; a burst of beeps sounds as one.
function createSound() {
    let audio = null, lastBeep = -1e9;

    // Browsers let a page make sound only after a user gesture. Opening the
    // audio device can take a second: after the gesture's own handlers, which
    // pass the input on first (the gesture still counts then).
    const unlock = () => {
        if (!audio && (window.AudioContext || window.webkitAudioContext))
            audio = new (window.AudioContext || window.webkitAudioContext)();
        if (audio && audio.state === "suspended") audio.resume();
    };
    const unlockAudio = () => { if (!audio || audio.state === "suspended") setTimeout(unlock, 0); };
    for (const type of ["pointerdown", "keydown", "touchend"])
        window.addEventListener(type, unlockAudio, { capture: true, passive: true });
    return {
        beep() {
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
    };
}

// The actions a command answers with, and the keys it knows (host/input.h).
const hostActions = { none: 0, savePicture: 1, saveSvg: 2, copyPicture: 3, copyAddress: 4, toggleFullScreen: 5,
                      leaveFullScreen: 6, record: 8, showHelp: 9, share: 10, restart: 11 };
const hostKeys = { " ": 1, ArrowRight: 2, ".": 3, c: 4, C: 4, f: 5, F: 5, l: 6, L: 6, s: 7, S: 7, F11: 8, Escape: 9,
                   Enter: 11, p: 12, P: 12, h: 13, H: 13, "?": 14, r: 15, R: 15, w: 16, W: 16 };

// What has the focus: 2 a slider (it keeps its arrows), 1 another control
// (it keeps its letters), 0 the page.
function inputFocus(target) {
    if (target instanceof HTMLInputElement && target.type === "range") return 2;
    if (target instanceof HTMLInputElement || target instanceof HTMLButtonElement ||
        target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement) return 1;
    return 0;
}

// What a command's answer (taken + 2 x action) asks of the page: actions maps
// the page's own actions to what does them; false when the page has none.
function carryOutAction(answer, actions) {
    const action = answer >> 1;
    if (action === hostActions.none) return true;
    if (action === hostActions.toggleFullScreen) {
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
        return true;
    }
    // The browser leaves full screen by itself; the page may close what is open over it.
    if (action === hostActions.leaveFullScreen) return actions[action] ? actions[action]() : false;
    if (!actions[action]) return false;
    actions[action]();
    return true;
}

// Every key goes to send(key, modifiers, repeat, focus) as host/input.h
// numbers them; its answer says whether the page stops the browser's own use
// of the key and what it carries out (carryOutAction).
function forwardKeys(send, actions) {
    window.addEventListener("keydown", (e) => {
        // Other keys go as Key::Other (some commands take any key); a
        // modifier alone is no key.
        if (["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"].includes(e.key)) return;
        const key = hostKeys[e.key] || 0;
        const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey || e.metaKey ? 2 : 0) | (e.altKey ? 4 : 0);
        const answer = send(key, mods, e.repeat ? 1 : 0, inputFocus(e.target));
        if ((answer & 1) && carryOutAction(answer, actions)) e.preventDefault();
    }, { capture: true });
    // A check box or button takes Space on its release.
    window.addEventListener("keyup", (e) => { if (e.key === " ") e.preventDefault(); }, { capture: true });
}

// Timer1's ticks: tick() is the engine's asynchronous tick, entered again
// only once the last has returned, and not while may() is false; after()
// runs when one has.
function startTicks(tick, may, after) {
    let ticking = false;
    return () => {
        if (ticking || !may()) return;
        ticking = true;
        tick().then(() => {
            ticking = false;
            if (after) after();
        });
    };
}

// What to pass on for the page with this address part (after '#'): the whole
// address where the page is served; from a file, whose address works only on
// this computer, the part after '#' alone, with a note that says so.
function shareableAddress(fragment) {
    if (location.protocol === "file:")
        return { address: "#" + fragment, note: "this page is a file, whose address works only on this computer: " };
    return { address: location.href.replace(/#.*$/, "") + "#" + fragment, note: "" };
}

// say(text, sticky): the text in the message element and the title, for
// four seconds unless sticky; restore() puts the title back.
function createSay(message, separator, restore) {
    const title = document.title;
    let saying = null;
    return (text, sticky) => {
        message.textContent = text;
        message.hidden = false;
        document.title = title + separator + text;
        clearTimeout(saying);
        if (!sticky) saying = setTimeout(() => { message.hidden = true; restore ? restore() : (document.title = title); }, 4000);
    };
}

// The engine's script, named by data-engine on the page script's tag; the
// self-contained page holds its text in an inert script element instead.
function loadEngine(pageScript, say) {
    const src = pageScript.dataset.engine;
    const inline = document.querySelector("script[type='text/x-engine']");
    if (!src && !inline) return;
    const script = document.createElement("script");
    if (src) script.src = src;
    else script.textContent = inline.textContent;
    script.onerror = () => say("cannot load the engine (" + script.src + ")", true);
    document.body.appendChild(script);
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
