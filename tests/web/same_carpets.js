// The same carpets natively and in WebAssembly: every picture and grid of a
// few hundred seeds at three sizes, and the maths functions' results on
// millions of arguments, by checksum (carpet_checksums.cpp).
//   node same_carpets.js NATIVE_PROGRAM WASM_PROGRAM.js
"use strict";

const { execFileSync } = require("child_process");
const [native, wasm] = process.argv.slice(2);
const runs = [["320", "200", "0", "300"], ["1280", "720", "1000", "12"], ["641", "401", "77777", "40"]];
let failures = 0, carpets = 0;
// The maths functions first: a difference there shows up in few carpets.
const mathsHere = execFileSync(native, ["maths"], { encoding: "utf8" });
const mathsThere = execFileSync("node", ["--no-experimental-fetch", wasm, "maths"], { encoding: "utf8" });
if (mathsHere !== mathsThere) {
    failures++;
    console.error(`the maths functions differ:\nnative\n${mathsHere}WebAssembly\n${mathsThere}`);
}
for (const args of runs) {
    const a = execFileSync(native, args, { encoding: "utf8" }).trim().split("\n");
    const b = execFileSync("node", ["--no-experimental-fetch", wasm, ...args], { encoding: "utf8" }).trim().split("\n");
    if (a.length !== Number(args[3]) || b.length !== a.length) {
        console.error(`${args.join(" ")}: ${a.length} native lines, ${b.length} in WebAssembly`);
        failures++;
        continue;
    }
    for (let i = 0; i < a.length; i++) {
        carpets++;
        if (a[i] !== b[i]) {
            failures++;
            console.error(`${args[0]}x${args[1]}: native "${a[i]}", WebAssembly "${b[i]}"`);
        }
    }
}
console.log(`${carpets} carpets compared, ${failures} differ`);
process.exit(failures ? 1 : 0);
