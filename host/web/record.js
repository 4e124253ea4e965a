// Recording what a page shows to a video download, for both pages. The
// commands decide when (R and the record button answer Action::Record); this
// carries it out: WebCodecs' encoder with Mediabunny's muxer (WebM with VP9
// or VP8, else MP4), or the browser's MediaRecorder where WebCodecs is
// missing. The muxer is loaded at the first recording (data-muxer on this
// script's tag names it; the self-contained page has it inline already).
"use strict";

const recordLimitSeconds = 60;
const recordMuxerSrc = document.currentScript && document.currentScript.dataset.muxer;

function loadRecordMuxer() {
    if (window.Mediabunny) return Promise.resolve(window.Mediabunny);
    if (!recordMuxerSrc) return Promise.reject(new Error("no muxer"));
    return new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = recordMuxerSrc;
        script.onload = () => (window.Mediabunny ? resolve(window.Mediabunny) : reject(new Error("no muxer")));
        script.onerror = () => reject(new Error("cannot load " + recordMuxerSrc));
        document.head.appendChild(script);
    });
}

// options:
//   source()      the canvas shown, and the part of it recorded: { canvas, width, height }
//   draw(g)       draws what the page shows over the canvas (labels) onto the frame, if any
//   changes()     a number that changes whenever the picture may have
//   name(ext)     the file's name, as the page names its PNG saves
//   comment()     what makes the picture again (the address), for the file's metadata
//   say(text)     the page's short message
//   button        the record button (element with id "record")
// Returns toggle(), which starts or stops a recording, and stop().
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

    // H.264 and the media recorder's formats want even sides (4:2:0 halves
    // the colour planes); VP9 and VP8 take the picture as it is.
    const evenSize = (width, height) => ({ width: width + (width & 1), height: height + (height & 1) });
    const minutes = (s) => `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, "0")}`;

    function show(on) {
        indicator.hidden = !on;
        button.setAttribute("aria-pressed", String(on));
        button.textContent = on ? "Stop" : caption;  // pressed: the same button stops it
        document.body.dataset.recording = on ? "on" : "off";
    }

    // A frame of the recording: the shown part of the canvas and what lies
    // over it, at the size the recording started with.
    function compose(frame) {
        const s = options.source();
        const g = frame.getContext("2d", { alpha: false });
        g.fillStyle = "#000";
        g.fillRect(0, 0, frame.width, frame.height);
        g.drawImage(s.canvas, 0, 0, Math.min(s.width, frame.width), Math.min(s.height, frame.height),
                    0, 0, Math.min(s.width, frame.width), Math.min(s.height, frame.height));
        if (options.draw) options.draw(g);
    }

    // WebCodecs: a frame whenever the picture may have changed, stamped with
    // the time it was shown; the encoder's backlog drops frames, never delays.
    async function startEncoder(frame, width, height) {
        const M = await loadRecordMuxer();
        let format = new M.WebMOutputFormat(), ext = "webm", mime = "video/webm";
        let codec = await M.getFirstEncodableVideoCodec(["vp9", "vp8"], { width, height });
        if (!codec) {
            ({ width, height } = evenSize(width, height));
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
        output.setMetadataTags({ title: document.title, comment: options.comment() });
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

    // MediaRecorder over the frame's own stream.
    function startMediaRecorder(frame, width, height) {
        ({ width: frame.width, height: frame.height } = evenSize(width, height));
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
            const sink = window.VideoEncoder ? await startEncoder(frame, s.width, s.height)
                                             : startMediaRecorder(frame, s.width, s.height);
            run = { sink, began: performance.now(), seen: NaN, tick: 0, shown: -1 };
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
        const changes = options.changes();
        if (changes !== run.seen) {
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
        const seconds = at !== undefined ? at : (performance.now() - began) / 1000;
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
    return { toggle: () => (run ? stop() : start()), stop: () => stop() };
}
