#!/usr/bin/env node
// Put before every node program of the web build, which runs like a native one.
// emscripten gives a program a made-up environment; the tests set variables for it to read.
var Module = { preRun: [function () { Object.assign(ENV, process.env); }] };
// node 20 has no navigator, which SDL's locale query reads: an empty one answers "no preferred
// languages", as a desktop without a locale does.
if (typeof navigator === "undefined") globalThis.navigator = {};
