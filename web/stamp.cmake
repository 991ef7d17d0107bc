# Puts the page beside the browser game and writes its offline worker, whose cache is named after
# a digest of every file it keeps: a build that changes any of them gets a new cache.
#   cmake -DSOURCE=<this folder> -DSITE=<folder of yulebox.js> -DICON=<icon.png> -P stamp.cmake
foreach(file index.html page.js manifest.webmanifest)
    configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
configure_file(${ICON} ${SITE}/icon.png COPYONLY)

set(files index.html page.js manifest.webmanifest icon.png yulebox.js yulebox.wasm yulebox.data)
set(digests "")
set(YB_WEB_FILES "'./'")
foreach(file IN LISTS files)
    if(NOT EXISTS ${SITE}/${file})
        message(FATAL_ERROR "The browser game has no ${file} in ${SITE}")
    endif()
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests ${digest})
    string(APPEND YB_WEB_FILES ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 YB_WEB_VERSION)
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
