# The browser build: orchard-chain.js, its .wasm and .data, and the page (web/index.html).
#
#   scripts/web-build        builds the libraries, a native build's assets and this
#   scripts/web-serve        serves build-web/game/page on 127.0.0.1

set(ORCHARD_NATIVE_ASSETS ${CMAKE_SOURCE_DIR}/build-web/assets-web
    CACHE PATH "The assets, made by a native build (the art and sound tools are native programs)")
if(NOT EXISTS ${ORCHARD_NATIVE_ASSETS}/atlas.json)
    message(FATAL_ERROR "No built assets in ${ORCHARD_NATIVE_ASSETS}: run scripts/web-build")
endif()

set(ORCHARD_LATE_ASSETS ${CMAKE_SOURCE_DIR}/build-web/assets-late
    CACHE PATH "Assets the page fetches after the start (the music), laid out as under assets/")
set(ORCHARD_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
# The game's code is optimised as one program at the link: what no caller reaches goes.
foreach(_orchard_lib orchard_rules orchard_runtime orchard_game orchard_sdl orchard_scenes
        orchard_version)
    target_compile_options(${_orchard_lib} PRIVATE -flto)
endforeach()
add_executable(orchard-chain ${ORCHARD_SRC}/front/main_web.cpp ${ORCHARD_SRC}/front/PageDaily.cpp
               ${ORCHARD_SRC}/front/WebDevice.cpp)
target_link_libraries(orchard-chain PRIVATE orchard_game orchard_scenes orchard_sdl orchard_version)
target_compile_options(orchard-chain PRIVATE -flto)
set_target_properties(orchard-chain PROPERTIES SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${ORCHARD_PAGE_DIR})
target_link_options(orchard-chain PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    # Less before the first frame: the smallest code, no code for a browserless run, and the
    # WebGL extensions SDL's renderer uses rather than every one the browser has (enabling all
    # costs the context's creation tens of milliseconds). SDL draws through WebGL 1.
    -Oz
    -sENVIRONMENT=web
    -sMALLOC=emmalloc
    -flto
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXPORTED_FUNCTIONS=_main,_orchard_storage_read,_orchard_flushed,_orchard_file_arrived,_orchard_back,_orchard_page_hidden,_orchard_page_state,_orchard_screen_buttons,_orchard_status,_orchard_report,_orchard_art_piece,_orchard_art_ready,_orchard_art_done,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # The pictures from their sources, rasterised by the page.
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/art.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/device_scale.js"
    -lidbfs.js
    "SHELL:--preload-file ${ORCHARD_NATIVE_ASSETS}@/assets")
# The link packs the assets into orchard-chain.data and copies the late ones: a changed asset
# links again.
file(GLOB_RECURSE _orchard_web_assets CONFIGURE_DEPENDS ${ORCHARD_NATIVE_ASSETS}/*
     ${ORCHARD_LATE_ASSETS}/*)
set_property(TARGET orchard-chain APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/art.js ${CMAKE_SOURCE_DIR}/web/device_scale.js
             ${_orchard_web_assets})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${ORCHARD_PAGE_DIR}/index.html COPYONLY)
# The page's icon is the installed app's smallest (icons/, below): a tab fetches it after the
# start, where the desktop's 48 KB icon would have come before the first frame.
file(REMOVE ${ORCHARD_PAGE_DIR}/icon.png)

# Installing: the manifest and its icons, drawn from the icon's SVG: the icon as it is (its
# rounded tile, transparent corners) at 192 pixels; and on a tile that bleeds to the edge (its
# frame left out, the apple well inside the middle 80% that every mask keeps) the maskable one at
# 512 and the touch icon at 180, opaque, as home screens that round it themselves want it. The
# install dialog's screenshots (tools/web/screenshots.mjs made them) go beside them.
# scripts/web-build writes the service worker (sw.js) once the page is complete.
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
               ${ORCHARD_PAGE_DIR}/manifest.webmanifest COPYONLY)
file(COPY ${CMAKE_SOURCE_DIR}/web/screenshots DESTINATION ${ORCHARD_PAGE_DIR})
find_program(ORCHARD_RSVG_CONVERT rsvg-convert)
if(NOT ORCHARD_RSVG_CONVERT)
    message(FATAL_ERROR
        "rsvg-convert not found: install the Debian package librsvg2-bin (scripts/setup installs it)")
endif()
set(_orchard_icon_svg ${CMAKE_SOURCE_DIR}/assets/art-standalone/icon.svg)
set(_orchard_icons ${ORCHARD_PAGE_DIR}/icons)
file(READ ${_orchard_icon_svg} _orchard_bleed)
string(REGEX REPLACE "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"56\" fill=\"([^\"]*)\"[^>]*>"
       "<rect width=\"256\" height=\"256\" fill=\"\\1\"/>" _orchard_bleed "${_orchard_bleed}")
set(_orchard_bleed_svg ${CMAKE_BINARY_DIR}/icon-bleed.svg)
file(WRITE ${_orchard_bleed_svg}.part "${_orchard_bleed}")
file(COPY_FILE ${_orchard_bleed_svg}.part ${_orchard_bleed_svg} ONLY_IF_DIFFERENT)
# As 8-bit palettes, undithered: dither noise on the icon's soft gradients costs half again the
# bytes, and the bands it hides are too faint to see at a home screen's size. Required: without
# it the icons ship at three times the bytes and the download budget fails on that machine only.
find_program(ORCHARD_PNGQUANT pngquant)
if(NOT ORCHARD_PNGQUANT)
    message(FATAL_ERROR
        "pngquant not found: install the Debian package pngquant (scripts/setup --web installs it)")
endif()
add_custom_command(
    OUTPUT ${_orchard_icons}/icon-192.png ${_orchard_icons}/icon-maskable-512.png
           ${_orchard_icons}/icon-touch-180.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_orchard_icons}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${_orchard_icons}/icon-512.png
    COMMAND ${ORCHARD_RSVG_CONVERT} -w 192 -h 192 -o ${_orchard_icons}/icon-192.png
            ${_orchard_icon_svg}
    COMMAND ${ORCHARD_RSVG_CONVERT} -w 512 -h 512 -o ${_orchard_icons}/icon-maskable-512.png
            ${_orchard_bleed_svg}
    COMMAND ${ORCHARD_RSVG_CONVERT} -w 180 -h 180 -o ${_orchard_icons}/icon-touch-180.png
            ${_orchard_bleed_svg}
    COMMAND ${ORCHARD_PNGQUANT} --nofs --quality=0-95 --speed 1 --force --ext .png
            ${_orchard_icons}/icon-192.png ${_orchard_icons}/icon-maskable-512.png
            ${_orchard_icons}/icon-touch-180.png
    DEPENDS ${_orchard_icon_svg} ${_orchard_bleed_svg}
    COMMENT "Rendering the page's icons"
    VERBATIM)
add_custom_target(orchard_web_icons ALL
    DEPENDS ${_orchard_icons}/icon-192.png ${_orchard_icons}/icon-maskable-512.png
            ${_orchard_icons}/icon-touch-180.png)
add_dependencies(orchard-chain orchard_web_icons)

# The late files beside the page, in late/.
add_custom_command(TARGET orchard-chain POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORCHARD_PAGE_DIR}/late
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORCHARD_LATE_ASSETS} ${ORCHARD_PAGE_DIR}/late
    VERBATIM)

# What a player downloads, compressed as a server would send it (kept in download-size.txt).
add_custom_command(TARGET orchard-chain POST_BUILD
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/web/download_size.sh ${ORCHARD_PAGE_DIR}
            ${CMAKE_BINARY_DIR}/download-size.txt
    VERBATIM)

# The smallest SDL2 page of this toolchain, the baseline of the time to the first frame.
add_executable(baseline ${CMAKE_SOURCE_DIR}/tools/web/baseline/baseline.cpp)
target_link_libraries(baseline PRIVATE PkgConfig::SDL2)
set_target_properties(baseline PROPERTIES SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${ORCHARD_PAGE_DIR}/baseline)
configure_file(${CMAKE_SOURCE_DIR}/tools/web/baseline/index.html
               ${ORCHARD_PAGE_DIR}/baseline/index.html COPYONLY)
