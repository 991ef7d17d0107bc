#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages with Debian's emscripten,
# into a prefix outside the checkout (YB_WEB_DEPS, default ~/.cache/yulebox/web-deps) that the
# `web` preset searches. Emscripten's own ports download from the internet, so none is used.
# Each library is rebuilt only when its source version or its recipe below changes.
# As root it installs what it needs; otherwise it prints the line to run and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

# The native packages too: the web build's data is made by the host's rsvg-convert and oggenc.
scripts/deps.sh emscripten node-acorn dpkg-dev tcl googletest
# apt-get source needs a deb-src entry; ours mirrors the Debian entries already there, less the
# security archive, whose mirror serves no sources.
src_list=/etc/apt/sources.list.d/yulebox-deb-src.sources
have_src() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if ! have_src; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The web build needs a deb-src entry for apt-get source. Run as root:"
        echo "  sudo $0"
        exit 1
    fi
    awk -v RS= -v ORS='\n\n' '!/-security/' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types: deb$/Types: deb-src/' >"$src_list"
    apt-get update -qq
fi

export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
prefix=${YB_WEB_DEPS:-$HOME/.cache/yulebox/web-deps}
jobs=${YB_WEB_DEPS_JOBS:-$(nproc)}
started=$SECONDS
emcc_version=$(emcc --version | sed -n 1p)
# Optimised as the game's own code is, without debug information.
cflags="-O2"
# Code that throws or catches for the project (fmt, GoogleTest) keeps its catch blocks working.
cxxflags="-O2 -sDISABLE_EXCEPTION_CATCHING=0"
# emcmake's test runner passes node a flag that node 20 refuses, so the toolchain is named here.
toolchain="-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake -DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)"
mkdir -p "$prefix"/{include,lib/pkgconfig,lib/cmake,stamps}
scratch=$(mktemp -d "${prefix%/}.src.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Unpacks the named source package into the scratch folder; prints its folder.
fetch() {
    (cd "$scratch" && apt-get source -qq "$1" >/dev/null 2>&1) || {
        echo "apt-get source $1 failed" >&2
        return 1
    }
    find "$scratch" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1
}

# Configures, builds and installs a CMake project into the prefix.
cmake_install() {
    local src=$1; shift
    cmake -S "$src" -B "$src/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release $toolchain \
        -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$src/_configure.log" 2>&1 || { tail -30 "$src/_configure.log"; return 1; }
    cmake --build "$src/_build" -j "$jobs" >"$src/_build.log" 2>&1 || { tail -30 "$src/_build.log"; return 1; }
    cmake --install "$src/_build" >/dev/null
}

# Compiles the given C or C++ sources in parallel into lib<name>.a in the prefix.
archive() {
    local name=$1 flags=$2; shift 2
    local objs=$scratch/obj-$name
    mkdir -p "$objs"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
        'case "$1" in *.c) c=emcc;; *) c=em++;; esac; $c $2 -c "$1" -o "$3/$(echo "$1" | tr / _).o"' _ {} "$flags" "$objs"
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "$objs"/*.o
}

# Writes a pkg-config file: name, version, extra cflags after the include dir, libs.
pc() {
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $1
Description: $1 for the Yulebox web build
Version: $2
Requires: ${5:-}
Cflags: -I\${includedir}$3
Libs: -L\${libdir} $4
EOF
}

build_zlib() {
    local s=$1
    archive z "$cflags -DHAVE_UNISTD_H" "$s"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
    cp "$s"/zlib.h "$s"/zconf.h "$prefix/include/"
    pc zlib "$2" "" "-lz"
}

build_libpng1.6() {
    local s=$1
    cp "$s/scripts/pnglibconf.h.prebuilt" "$s/pnglibconf.h"
    archive png16 "$cflags -I$prefix/include" "$s"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
    ln -sf libpng16.a "$prefix/lib/libpng.a"
    mkdir -p "$prefix/include/libpng16"
    cp "$s"/png.h "$s"/pngconf.h "$s"/pnglibconf.h "$prefix/include/libpng16/"
    cp "$s"/png.h "$s"/pngconf.h "$s"/pnglibconf.h "$prefix/include/"
    pc libpng "$2" "/libpng16" "-lpng16" zlib
}

build_libogg() {
    local s=$1
    # The header configure would write, for wasm32's fixed-width types.
    sed 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/;
         s/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/;
         s/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' "$s/include/ogg/config_types.h.in" >"$s/include/ogg/config_types.h"
    archive ogg "$cflags -I$s/include" "$s"/src/{bitwise,framing}.c
    mkdir -p "$prefix/include/ogg"
    cp "$s"/include/ogg/{ogg,os_types,config_types}.h "$prefix/include/ogg/"
    pc ogg "$2" "" "-logg"
}

build_libvorbis() {
    local s=$1 f
    local core=(mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0
                mapping0 registry codebook sharedbook lookup bitrate)
    archive vorbis "$cflags -I$s/include -I$s/lib -I$prefix/include" $(printf "$s/lib/%s.c " "${core[@]}")
    for f in vorbisfile vorbisenc; do
        archive "$f" "$cflags -I$s/include -I$s/lib -I$prefix/include" "$s/lib/$f.c"
    done
    mkdir -p "$prefix/include/vorbis"
    cp "$s"/include/vorbis/{codec,vorbisfile,vorbisenc}.h "$prefix/include/vorbis/"
    pc vorbis "$2" "" "-lvorbis -lm" ogg
    pc vorbisfile "$2" "" "-lvorbisfile" vorbis
    pc vorbisenc "$2" "" "-lvorbisenc" vorbis
}

build_sqlite3() {
    local s=$1
    # Debian's source is the canonical tree; its configure makes the one-file amalgamation.
    (cd "$s" && ./configure --disable-tcl >/dev/null 2>&1 && make -s sqlite3.c >/dev/null 2>&1) ||
        { echo "the SQLite amalgamation failed" >&2; return 1; }
    # The browser has no threads and no loadable extensions.
    archive sqlite3 "$cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION" "$s/sqlite3.c"
    cp "$s"/sqlite3.h "$s"/sqlite3ext.h "$prefix/include/"
    pc sqlite3 "$2" "" "-lsqlite3"
}

build_pugixml() {
    local s=$1
    archive pugixml "$cxxflags" "$s/src/pugixml.cpp"
    cp "$s"/src/pugixml.hpp "$s"/src/pugiconfig.hpp "$prefix/include/"
    pc pugixml "$2" "" "-lpugixml"
}

build_fmtlib() {
    cmake_install "$1" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
}

build_glm() {
    local s=$1
    rm -rf "$prefix/include/glm"
    cp -r "$s/glm" "$prefix/include/glm"
    find "$prefix/include/glm" -type f ! -name '*.h' ! -name '*.hpp' ! -name '*.inl' -delete
    mkdir -p "$prefix/lib/cmake/glm"
    cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<EOF
if(NOT TARGET glm::glm)
    add_library(glm::glm INTERFACE IMPORTED)
    set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
    pc glm "$2" "" ""
}

build_nlohmann-json3() {
    cmake_install "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_libstb() {
    local s=$1 objs=$scratch/stb
    mkdir -p "$prefix/include/stb" "$objs"
    cp "$s"/stb_image.h "$s"/stb_image_write.h "$s"/stb_truetype.h "$s"/stb_rect_pack.h "$prefix/include/stb/"
    # The parts the game and ImGui use, each implemented once as in Debian's library.
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' >"$objs/stb_image.c"
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$objs/stb_image_write.c"
    archive stb "$cflags -I$s" "$objs/stb_image.c" "$objs/stb_image_write.c" "$s/stb_rect_pack_truetype.c"
    pc stb "$2" "/stb" "-lstb"
}

build_libsdl2() {
    local s=$1 d sources=()
    # SDL's own configuration for emscripten (include/SDL_config_emscripten.h) instead of its CMake
    # run, whose 300 checks take minutes: the common code and the browser's backends; no threads
    # (the page runs on the browser's main thread), haptics or HID devices.
    for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten \
             haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen locale locale/emscripten \
             misc misc/emscripten power power/emscripten render render/opengles2 render/software sensor \
             sensor/dummy stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb; do
        sources+=("$s/src/$d"/*.c)
    done
    archive SDL2 "$cflags -I$s/include" "${sources[@]}"
    mkdir -p "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
    cp "$s"/include/*.h "$prefix/include/SDL2/"
    cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CONFIG
if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 STATIC IMPORTED)
    set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
        INTERFACE_INCLUDE_DIRECTORIES "$prefix/include;$prefix/include/SDL2")
endif()
CONFIG
    pc sdl2 "$2" " -I\${includedir}/SDL2" "-lSDL2"
}

build_imgui() {
    local s=$1
    # As Debian builds it: ImGui's font code comes from stb. Only the SDL2 and OpenGL 3 backends.
    archive imgui "$cxxflags -I$s -I$prefix/include/SDL2 -I$prefix/include \
        -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h> \
        -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>" \
        "$s"/{imgui,imgui_draw,imgui_tables,imgui_widgets,imgui_demo}.cpp \
        "$s"/backends/imgui_impl_sdl.cpp "$s"/backends/imgui_impl_opengl3.cpp
    mkdir -p "$prefix/include/imgui/backends"
    cp "$s"/*.h "$prefix/include/imgui/"
    cp "$s"/backends/imgui_impl_sdl.h "$s"/backends/imgui_impl_opengl3.h "$s"/backends/imgui_impl_opengl3_loader.h \
        "$prefix/include/imgui/backends/"
    pc imgui "$2" "/imgui" "-limgui" "stb sdl2"
}

build_bullet() {
    local s=$1
    # The three libraries the physics module links; no demos, extras or Bullet 3.
    cmake -S "$s" -B "$s/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release $toolchain -DCMAKE_CXX_FLAGS="$cflags" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
        -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
        >"$s/_configure.log" 2>&1 || { tail -30 "$s/_configure.log"; return 1; }
    cmake --build "$s/_build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
        >"$s/_build.log" 2>&1 || { tail -30 "$s/_build.log"; return 1; }
    local lib
    for lib in BulletDynamics BulletCollision LinearMath; do
        cp "$(find "$s/_build" -name "lib$lib.a" | head -n1)" "$prefix/lib/"
    done
    mkdir -p "$prefix/include/bullet"
    (cd "$s/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    pc bullet "$2" "/bullet" "-lBulletDynamics -lBulletCollision -lLinearMath"
}

build_googletest() {
    # Debian ships GoogleTest as source; no threads in the browser.
    cp -r /usr/src/googletest "$1"
    cmake_install "$1" -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
}

# The source version a library would be built from now.
version_of() {
    if [ "$1" = googletest ]; then
        dpkg-query -W -f='${Version}' googletest
    else
        # The version apt-get source would fetch, from the name of its .dsc.
        apt-get source --print-uris -qq "$1" 2>/dev/null | grep -o "[^/' ]*\.dsc" | head -n1 |
            sed 's/^[^_]*_//; s/\.dsc$//; s/%2[bB]/+/g; s/%7[eE]/~/g; s/%3[aA]/:/g'
    fi
}

# A library's stamp: its source version, its recipe and the shared helpers and flags.
stamp_of() {
    { echo "$2 $cflags $cxxflags"; echo "$emcc_version"; declare -f "build_$1" fetch cmake_install archive pc; } |
        sha256sum | cut -d' ' -f1
}

# In link order of dependence: what a later one builds against comes first.
for lib in zlib libpng1.6 libogg libvorbis sqlite3 pugixml fmtlib glm nlohmann-json3 libstb libsdl2 imgui bullet googletest; do
    version=$(version_of "$lib")
    [ -n "$version" ] || { echo "no source version for $lib" >&2; exit 1; }
    stamp=$(stamp_of "$lib" "$version")
    if [ "$(cat "$prefix/stamps/$lib" 2>/dev/null)" = "$stamp" ]; then
        continue
    fi
    t=$SECONDS
    if [ "$lib" = googletest ]; then
        src=$scratch/googletest
    else
        src=$(fetch "$lib")
    fi
    "build_$lib" "$src" "$version"
    echo "$stamp" >"$prefix/stamps/$lib"
    echo "built $lib $version in $((SECONDS - t)) s"
done
echo "web dependencies in $prefix ready in $((SECONDS - started)) s"
