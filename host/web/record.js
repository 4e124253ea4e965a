// Recording what a page shows to a video download, for both pages. The
// commands decide when (R and the record button answer Action::Record); this
// carries it out: WebCodecs' encoder with Mediabunny's muxer (WebM with VP9
// or VP8, else MP4), or the browser's MediaRecorder where WebCodecs is
// missing. The muxer is loaded at the first recording (data-muxer on this
// script's tag names it; the self-contained page has it inline already).
// Where the engine runs in a worker, the worker composes and encodes the
// frames from the canvas it draws on, so that recording costs the page's
// thread nothing; the page keeps the button, the indicator and the download.
"use strict";

const recordLimitSeconds = 60;
const recordMuxerSrc = typeof document !== "undefined" && document.currentScript && document.currentScript.dataset.muxer
    ? new URL(document.currentScript.dataset.muxer, location.href).href : null;

// In a worker, muxer says where the muxer's script comes from: { url } or { text }.
function loadRecordMuxer(muxer) {
    if (self.Mediabunny) return Promise.resolve(self.Mediabunny);
    if (typeof document === "undefined") {
        if (muxer && muxer.url) importScripts(muxer.url);
        // At the worker's global scope; the script is strict, so its var stays in the eval's own.
        else if (muxer && muxer.text) (0, eval)(muxer.text + "\n;self.Mediabunny = Mediabunny;");
        return self.Mediabunny ? Promise.resolve(self.Mediabunny) : Promise.reject(new Error("no muxer"));
    }
    if (!recordMuxerSrc) return Promise.reject(new Error("no muxer"));
    return new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = recordMuxerSrc;
        script.onload = () => (window.Mediabunny ? resolve(window.Mediabunny) : reject(new Error("no muxer")));
        script.onerror = () => reject(new Error("cannot load " + recordMuxerSrc));
        document.head.appendChild(script);
    });
}

// Where a worker takes this page's muxer from.
function recordMuxerSource() {
    if (recordMuxerSrc) return { url: recordMuxerSrc };
    const inline = document.querySelector("script[data-muxer-text]");
    return inline ? { text: inline.textContent } : null;
}

// H.264 and the media recorder's formats want even sides (4:2:0 halves the
// colour planes); VP9 and VP8 take the picture as it is.
const recordEvenSize = (width, height) => ({ width: width + (width & 1), height: height + (height & 1) });

// A frame of the recording: the shown part of s.canvas ({ canvas, width,
// height }) and what draw(g) lays over it, at the frame's size.
function composeFrame(frame, s, draw) {
    const g = frame.getContext("2d", { alpha: false });
    g.fillStyle = "#000";
    g.fillRect(0, 0, frame.width, frame.height);
    const w = Math.min(s.width, frame.width), h = Math.min(s.height, frame.height);
    g.drawImage(s.canvas, 0, 0, w, h, 0, 0, w, h);
    if (draw) draw(g);
}

// WebCodecs: a frame whenever the picture may have changed, stamped with the
// time it was shown; the encoder's backlog drops frames, never delays. In a
// window or a worker: frame is a canvas or an offscreen one, compose(frame)
// draws on it; title and comment go into the file's metadata.
async function startVideoEncoder(frame, width, height, { compose, title, comment, muxer }) {
    const M = await loadRecordMuxer(muxer);
    let format = new M.WebMOutputFormat(), ext = "webm", mime = "video/webm";
    let codec = await M.getFirstEncodableVideoCodec(["vp9", "vp8"], { width, height });
    if (!codec) {
        ({ width, height } = recordEvenSize(width, height));
        codec = await M.getFirstEncodableVideoCodec(["avc", "hevc", "av1"], { width, height });
        format = new M.Mp4OutputFormat({ fastStart: "in-memory" });
        ext = "mp4";
        mime = "video/mp4";
    }
    if (!codec) throw new Error("this browser encodes no video at this size");
    frame.width = width;
    frame.height = height;
    const output = new M.Output({ format, target: new M.BufferTarget() });
    const video = new M.CanvasSource(frame, { codec, bitrate: M.QUALITY_HIGH, latencyMode: "realtime" });
    output.addVideoTrack(video, { frameRate: 60 });
    output.setMetadataTags({ title, comment });
    await output.start();
    let busy = false, failed = null, last = -1, pending = Promise.resolve();
    return {
        ext,
        add(seconds) {
            if (busy || failed) return;
            // At most one frame in a 60th of a second.
            const at = Math.round(seconds * 60) / 60;
            if (at <= last) return;
            last = at;
            busy = true;
            compose(frame);
            pending = video.add(at, 1 / 60).then(() => { busy = false; }, (e) => { failed = e; });
        },
        async finish(seconds) {
            await pending;
            if (failed) throw failed;
            // The last picture lasts until the recording stopped.
            const at = Math.max(last + 1 / 60, Math.round(seconds * 60) / 60);
            compose(frame);
            await video.add(at, 1 / 60);
            video.close();
            await output.finalize();
            return new Blob([output.target.buffer], { type: mime });
        },
        cancel() { output.cancel().catch(() => {}); },
    };
}

// The engine's half of a recording, beside the engine (in its worker): it
// answers the page's "record" messages ({ start: { width, height, title,
// comment, muxer, ... } }, { stop: seconds or null }, { cancel }) with
// "recording" ({ ext } or { error }) and "recorded" ({ blob, ext } or
// { error }), and takes a frame at each picture the engine shows
// (presented()). canvas: the engine's; draw(g, start): what lies over it.
function createEngineRecorder(canvas, draw, post) {
    let run = null;
    const elapsed = () => (performance.now() - run.began) / 1000;
    async function start(m) {
        if (run) return post({ type: "recording", error: "already recording" });
        // Where the worker cannot encode, the page records as it would without one.
        if (typeof VideoEncoder !== "function" || typeof OffscreenCanvas !== "function")
            return post({ type: "recording", error: "no encoder here", elsewhere: true });
        const source = { canvas, width: m.width, height: m.height };
        const compose = (frame) => composeFrame(frame, source, draw && ((g) => draw(g, m)));
        const frame = new OffscreenCanvas(m.width, m.height);
        try {
            run = { sink: null, began: 0 };  // one recording at a time, from here on
            run.sink = await startVideoEncoder(frame, m.width, m.height, { compose, title: m.title, comment: m.comment, muxer: m.muxer });
            run.began = performance.now();
            run.sink.add(0);
            post({ type: "recording", ext: run.sink.ext });
        } catch (e) {
            run = null;
            post({ type: "recording", error: e.message });
        }
    }
    async function stop(at) {
        const { sink } = run;
        const seconds = at === null ? elapsed() : at;
        run = null;
        try {
            post({ type: "recorded", blob: await sink.finish(seconds), ext: sink.ext });
        } catch (e) {
            sink.cancel();
            post({ type: "recorded", error: e.message });
        }
    }
    return {
        presented() { if (run && run.sink) run.sink.add(elapsed()); },
        take(m) {
            if (m.start) start(m.start);
            else if (m.stop !== undefined && run && run.sink) stop(m.stop);
            else if (m.cancel && run && run.sink) {
                run.sink.cancel();
                run = null;
            }
        },
    };
}

// The page's half. options:
//   source()      the canvas shown, and the part of it recorded: { canvas, width, height }
//   draw(g)       draws what the page shows over the canvas (labels) onto the frame, if any
//   changes()     a number that changes whenever the picture may have
//   name(ext)     the file's name, as the page names its PNG saves
//   comment()     what makes the picture again (the address), for the file's metadata
//   say(text)     the page's short message
//   button        the record button (element with id "record")
//   engine        startEngine's answer: where it runs in a worker, the worker records
//   engineStart() more for the worker's start message, if any
// Returns toggle(), which starts or stops a recording, stop(), and take(m),
// which takes the engine's "recording" and "recorded" messages.
function createRecorder(options) {
    const indicator = document.createElement("div");
    indicator.id = "recording";
    indicator.setAttribute("role", "status");
    indicator.setAttribute("aria-live", "polite");
    indicator.hidden = true;
    const label = document.createElement("span");
    const clock = document.createElement("span");
    clock.className = "clock";
    clock.setAttribute("aria-hidden", "true");  // read once at the start, not every second
    indicator.append(label, " ", clock);
    document.body.appendChild(indicator);

    const button = options.button;
    const caption = button.textContent;
    let run = null;  // the recording under way
    let starting = false;

    const minutes = (s) => `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, "0")}`;

    function show(on) {
        indicator.hidden = !on;
        button.setAttribute("aria-pressed", String(on));
        button.textContent = on ? "Stop" : caption;  // pressed: the same button stops it
        document.body.dataset.recording = on ? "on" : "off";
    }

    const compose = (frame) => composeFrame(frame, options.source(), options.draw);

    // The engine's worker records, where it can: its answers come to take(m).
    let answer = null, inEngine = !!(options.engine && options.engine.inWorker);
    const ask = (message) => new Promise((resolve) => {
        answer = resolve;
        options.engine.post(message);
    });
    async function startInEngine(s) {
        const m = await ask({ type: "record", start: { width: s.width, height: s.height, title: document.title,
                                                      comment: options.comment(), muxer: recordMuxerSource(),
                                                      ...(options.engineStart ? options.engineStart() : {}) } });
        if (m.elsewhere) {
            inEngine = false;
            return null;
        }
        if (m.error) throw new Error(m.error);
        return {
            ext: m.ext,
            inEngine: true,
            async finish(seconds) {
                const r = await ask({ type: "record", stop: seconds });
                if (r.error) throw new Error(r.error);
                return r.blob;
            },
            cancel() { options.engine.post({ type: "record", cancel: true }); },
        };
    }

    // MediaRecorder over the frame's own stream.
    function startMediaRecorder(frame, width, height) {
        ({ width: frame.width, height: frame.height } = recordEvenSize(width, height));
        const types = ["video/webm;codecs=vp9", "video/webm;codecs=vp8", "video/webm", "video/mp4"];
        const type = types.find((t) => MediaRecorder.isTypeSupported(t));
        if (!type) throw new Error("this browser records no video");
        compose(frame);
        const recorder = new MediaRecorder(frame.captureStream(60), { mimeType: type });
        const chunks = [];
        recorder.ondataavailable = (e) => { if (e.data.size) chunks.push(e.data); };
        recorder.start(1000);
        return {
            ext: type.startsWith("video/mp4") ? "mp4" : "webm",
            add() { compose(frame); },
            finish() {
                return new Promise((resolve, reject) => {
                    recorder.onstop = () => resolve(new Blob(chunks, { type: type.split(";")[0] }));
                    recorder.onerror = (e) => reject(e.error || new Error("the recorder failed"));
                    compose(frame);
                    recorder.stop();
                });
            },
            cancel() { if (recorder.state !== "inactive") recorder.stop(); },
        };
    }

    async function start() {
        if (run || starting) return;
        starting = true;
        try {
            const s = options.source();
            const frame = document.createElement("canvas");
            const sink = (inEngine && (await startInEngine(s))) ||
                         (window.VideoEncoder ? await startVideoEncoder(frame, s.width, s.height, {
                             compose, title: document.title, comment: options.comment() })
                                              : startMediaRecorder(frame, s.width, s.height));
            run = { sink, began: performance.now(), seen: NaN, shown: -1 };
            show(true);
            label.textContent = `recording, stops by itself after ${minutes(recordLimitSeconds)}`;
            clock.textContent = "";
            requestAnimationFrame(step);
        } catch (e) {
            options.say("cannot record: " + e.message);
        } finally {
            starting = false;
        }
    }

    function step(now) {
        if (!run) return;
        const seconds = Math.max(0, (now - run.began) / 1000);
        if (seconds >= recordLimitSeconds) {
            stop(recordLimitSeconds);
            return;
        }
        // The engine's worker takes its own frames.
        const changes = run.sink.inEngine ? null : options.changes();
        if (changes !== null && changes !== run.seen) {
            run.seen = changes;
            run.sink.add(seconds);
        }
        const shown = Math.floor(seconds);
        if (shown !== run.shown) {
            run.shown = shown;
            clock.textContent = `\u25cf ${minutes(shown)} / ${minutes(recordLimitSeconds)}`;
        }
        requestAnimationFrame(step);
    }

    async function stop(at) {
        if (!run) return;
        const { sink, began } = run;
        run = null;
        show(false);
        // The engine's worker times a recording it makes itself.
        const seconds = at !== undefined ? at : sink.inEngine ? null : (performance.now() - began) / 1000;
        try {
            const blob = await sink.finish(seconds);
            const name = options.name(sink.ext);
            downloadBlob(blob, name);
            options.say("saved " + name + (at !== undefined ? ` (the ${minutes(at)} limit)` : ""));
        } catch (e) {
            sink.cancel();
            options.say("cannot record: " + e.message);
        }
    }

    // The page is left or hidden: what was recorded is saved.
    document.addEventListener("visibilitychange", () => { if (document.hidden) stop(); });
    return {
        toggle: () => (run ? stop() : start()),
        stop: () => stop(),
        take(m) {
            const a = answer;
            answer = null;
            if (a) a(m);
        },
    };
}
