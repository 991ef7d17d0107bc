# The web build (the `web` preset, emscripten): one compile serves both the browser game and the
# test programs, which run in node; only their link options differ. The libraries come from
# scripts/web-deps.sh.

# The scene loader catches JSON parse errors, so exceptions must be caught, not only thrown.
# USE_SDL=0 keeps emscripten's old SDL 1 headers and JavaScript out: SDL 2 comes from the prefix.
set(YB_WEB_FLAGS -sDISABLE_EXCEPTION_CATCHING=0 -sUSE_SDL=0)
add_compile_options(${YB_WEB_FLAGS})
# The renderer draws with OpenGL ES 3.0, which is WebGL 2. SDL's JavaScript calls helpers that
# emscripten adds only for its own SDL port; a setting with `$` in it goes through a file, since
# a shell on the way would eat it.
set(YB_WEB_LINK_OPTIONS ${YB_WEB_FLAGS} -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web/sdl_library_funcs.json)

# Every program but the game is a test or a build-time tool run by node: real files (the checkout
# and the build's data, as in a native run), the exit code and every line of output at exit, no
# asynchronous start (node's fetch cannot load a file path), and a prelude with a #! line for the
# scenario scripts, the environment and the browser object SDL reads. Their link skips
# binaryen's optimiser: they are linked often and run once.
set(YB_WEB_NODE_LINK_OPTIONS ${YB_WEB_LINK_OPTIONS} -O0 -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0 --extern-pre-js ${CMAKE_CURRENT_LIST_DIR}/web/node_prelude.js)
add_link_options(${YB_WEB_NODE_LINK_OPTIONS})

# emscripten writes the program as a plain file; the scenario scripts run it like a native one.
foreach(lang C CXX)
    string(APPEND CMAKE_${lang}_LINK_EXECUTABLE " && chmod +x <TARGET>")
endforeach()
