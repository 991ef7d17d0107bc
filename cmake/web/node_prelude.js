#!/usr/bin/env node
// Put before every node program of the web build. node 20 has no navigator, which SDL's locale
// query reads: an empty one answers "no preferred languages", as a desktop without a locale does.
if (typeof navigator === "undefined") globalThis.navigator = {};
