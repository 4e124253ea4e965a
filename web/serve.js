#!/usr/bin/env node
// Serves a built site on 127.0.0.1 only, for ./run web and the page tests.
//   node web/serve.js DIR [PORT]    prints the address, serves until Ctrl+C
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
                ".wasm": "application/wasm", ".png": "image/png", ".svg": "image/svg+xml", ".json": "application/json",
                ".webmanifest": "application/manifest+json" };

// Resolves to { url, port, close }; port 0 takes a free one.
function serve(dir, port = 0) {
    const root = path.resolve(dir);
    const server = http.createServer((req, res) => {
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
        } catch (e) {
            res.writeHead(400).end();
            return;
        }
        const file = path.join(root, path.normalize(name));
        // Nothing outside the site.
        if (file !== root && !file.startsWith(root + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        const target = name.endsWith("/") ? path.join(file, "index.html") : file;
        fs.readFile(target, (err, data) => {
            if (err) {
                res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
                return;
            }
            res.writeHead(200, { "Content-Type": types[path.extname(target)] || "application/octet-stream",
                                 "Cache-Control": "no-cache", "X-Content-Type-Options": "nosniff" });
            res.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => {
            const p = server.address().port;
            resolve({ url: `http://127.0.0.1:${p}/`, port: p, close: () => new Promise((r) => server.close(r)) });
        });
    });
}

module.exports = { serve };

if (require.main === module) {
    const [dir, port] = process.argv.slice(2);
    if (!dir || !fs.existsSync(dir)) {
        console.error("usage: serve.js DIR [PORT]");
        process.exit(2);
    }
    serve(dir, Number(port || 0)).then(
        (s) => {
            console.log(`Serving ${path.resolve(dir)} on ${s.url}`);
            console.log(`  weaver:   ${s.url}weaver.html`);
            if (fs.existsSync(path.join(dir, "zembrano.html"))) console.log(`  Zembrano: ${s.url}zembrano.html`);
            console.log("Ctrl+C stops it.");
        },
        (e) => {
            console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
            process.exit(1);
        });
}
