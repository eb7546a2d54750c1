# The browser build's libraries: SDL2, SDL2_image, SDL2_mixer (with opusfile, opus and libogg),
# SDL2_ttf and FreeType, built for the web by scripts/web-deps into one prefix (Emscripten's own
# ports would download them).
# Exposed under the same target names as the native build's, so the libraries link unchanged.

set(ORCHARD_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build-web/deps/prefix
    CACHE PATH "Where scripts/web-deps installed the web libraries")
if(NOT EXISTS ${ORCHARD_WEB_PREFIX}/lib/libSDL2.a)
    message(FATAL_ERROR "No web SDL2 under ${ORCHARD_WEB_PREFIX}: run scripts/web-deps first")
endif()

# Tests, benchmarks and the asset tools are native programs.
set(ORCHARD_TESTS OFF CACHE BOOL "" FORCE)
set(ORCHARD_BENCH OFF CACHE BOOL "" FORCE)

# The store's loader catches what a bad file throws. WebAssembly's own exceptions: the older
# JavaScript ones send every call that may throw through JavaScript, which made start-up slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's library has only the experimental coroutine header (see runtime/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ORCHARD_WEB_PREFIX}/include/SDL2
                                                     ${ORCHARD_WEB_PREFIX}/include)
# Link order: each library before the ones it uses. SDL2_image is left out: the page rasterises
# the pictures itself (web/art.js), so the game decodes no image file in a browser.
foreach(lib SDL2_ttf freetype SDL2_mixer opusfile opus ogg SDL2)
    target_link_libraries(PkgConfig::SDL2 INTERFACE ${ORCHARD_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# The JSON library is header-only; its system copy is taken without the rest of /usr/include,
# which must not leak into a WebAssembly build.
set(_json_copy ${CMAKE_BINARY_DIR}/web-include)
file(COPY /usr/include/nlohmann DESTINATION ${_json_copy})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_json_copy})
