# Art pipeline: SVG sources rasterised and packed into atlas pages, the window icon, the fonts.
#
#   assets/art/**/*.svg        every file becomes one sprite named after its file stem
#                              (assets/art/showcase/apple.svg -> "apple"); stems must be unique.
#                              Sources are drawn at their size on the 720 x 1280 design screen
#                              (128 px per world unit) and rasterised at zoom 2 (256 px per unit).
#   assets/art/**/backdrops/   full-screen pictures, rasterised at zoom 1.5 (1080 x 1920 for a
#                              screen-sized backdrop): that is a 1080p phone's own resolution, it
#                              stays within 2048-pixel texture limits, and it loads in a third
#                              of the time of zoom 2.
#   assets/art-standalone/     pictures that are not sprites and are never packed:
#     icon.svg                 the window / app icon, rendered to ${ORCHARD_ASSET_DIR}/icon.png
#                              at 256 x 256 whatever its own size.
#
# Outputs (build tree only, never committed):
#   ${CMAKE_BINARY_DIR}/art/raster/<stem>.png   one per SVG, one custom command each
#   ${ORCHARD_ASSET_DIR}/atlas-N.png            atlas pages (tools/atlas, orchard-atlas)
#   ${ORCHARD_ASSET_DIR}/atlas.json             the manifest (src/engine/runtime/AtlasManifest.h reads it)
#   ${ORCHARD_ASSET_DIR}/icon.png
#   ${ORCHARD_ASSET_DIR}/fonts/*.ttf            Quicksand Regular/Medium/Bold, Leckerli One
# All of it is made by the target orchard_art, part of ALL.

set(ORCHARD_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
set(ORCHARD_ART_STANDALONE_DIR ${CMAKE_SOURCE_DIR}/assets/art-standalone)
set(ORCHARD_ART_RASTER_DIR ${CMAKE_BINARY_DIR}/art/raster)
# "half" rasterises every picture at half the detail, for a download that has to be small (the
# browser build); the game draws the same, a little softer.
set(ORCHARD_ART_DETAIL full CACHE STRING "Texture detail of the pictures: full or half")
set_property(CACHE ORCHARD_ART_DETAIL PROPERTY STRINGS full half)
if(ORCHARD_ART_DETAIL STREQUAL "half")
    set(ORCHARD_ART_ZOOM 1)
    set(ORCHARD_ART_BACKDROP_ZOOM 0.75)
    set(ORCHARD_ART_PIXELS_PER_UNIT 128)
    # Smaller pages load one at a time without a long frame, and the first screen waits only
    # for the ones it shows.
    set(ORCHARD_ATLAS_MAX_PAGE 1024)
    set(ORCHARD_ATLAS_JPEG_QUALITY 80)
else()
    set(ORCHARD_ART_ZOOM 2)                 # design px (128 per unit) -> texture px
    set(ORCHARD_ART_BACKDROP_ZOOM 1.5)      # must match the @0.75 density below
    set(ORCHARD_ART_PIXELS_PER_UNIT 256)
    set(ORCHARD_ATLAS_MAX_PAGE 2048)
    set(ORCHARD_ATLAS_JPEG_QUALITY 90)
endif()
set(ORCHARD_ATLAS_PADDING 2)
set(ORCHARD_ATLAS_MANIFEST ${ORCHARD_ASSET_DIR}/atlas.json)
set(ORCHARD_FONT_DIR ${ORCHARD_ASSET_DIR}/fonts)

# --- Tools -----------------------------------------------------------------------------------

find_program(ORCHARD_RSVG_CONVERT rsvg-convert)
if(NOT ORCHARD_RSVG_CONVERT)
    message(FATAL_ERROR
        "rsvg-convert not found: install the Debian package librsvg2-bin (scripts/setup installs it)")
endif()

if(CMAKE_CROSSCOMPILING)
    # The packer runs on the build machine: point at one built by a native configure.
    set(ORCHARD_HOST_ATLAS_TOOL "" CACHE FILEPATH
        "orchard-atlas built for the build machine (needed when cross-compiling)")
    if(NOT ORCHARD_HOST_ATLAS_TOOL)
        message(FATAL_ERROR "Cross-compiling: set ORCHARD_HOST_ATLAS_TOOL to a native orchard-atlas")
    endif()
    set(_orchard_atlas_tool ${ORCHARD_HOST_ATLAS_TOOL})
    set(_orchard_atlas_tool_dep ${ORCHARD_HOST_ATLAS_TOOL})
else()
    find_path(ORCHARD_STB_INCLUDE_DIR stb_rect_pack.h PATH_SUFFIXES stb)
    find_library(ORCHARD_STB_LIBRARY stb)
    if(NOT ORCHARD_STB_INCLUDE_DIR OR NOT ORCHARD_STB_LIBRARY
       OR NOT EXISTS ${ORCHARD_STB_INCLUDE_DIR}/stb_image.h
       OR NOT EXISTS ${ORCHARD_STB_INCLUDE_DIR}/stb_image_write.h)
        message(FATAL_ERROR
            "stb (stb_rect_pack.h, stb_image.h, stb_image_write.h, libstb) not found: "
            "install the Debian package libstb-dev (scripts/setup installs it)")
    endif()

    add_library(orchard_atlas_packer STATIC ${CMAKE_SOURCE_DIR}/tools/atlas/AtlasPacker.cpp)
    target_include_directories(orchard_atlas_packer PUBLIC ${CMAKE_SOURCE_DIR}/tools/atlas)
    target_include_directories(orchard_atlas_packer SYSTEM PUBLIC ${ORCHARD_STB_INCLUDE_DIR})
    target_link_libraries(orchard_atlas_packer PUBLIC ${ORCHARD_STB_LIBRARY}
                                               PRIVATE nlohmann_json::nlohmann_json)

    add_executable(orchard-atlas ${CMAKE_SOURCE_DIR}/tools/atlas/main.cpp)
    target_link_libraries(orchard-atlas PRIVATE orchard_atlas_packer)
    set(_orchard_atlas_tool $<TARGET_FILE:orchard-atlas>)
    set(_orchard_atlas_tool_dep orchard-atlas)
endif()

# --- Rasterising -----------------------------------------------------------------------------

file(GLOB_RECURSE _orchard_svgs CONFIGURE_DEPENDS ${ORCHARD_ART_DIR}/*.svg)
list(SORT _orchard_svgs)
file(MAKE_DIRECTORY ${ORCHARD_ART_RASTER_DIR})

set(_orchard_stems "")
set(_orchard_stem_files "")
set(_orchard_rasters "")
foreach(_svg IN LISTS _orchard_svgs)
    get_filename_component(_stem ${_svg} NAME_WLE)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_svg})
    list(FIND _orchard_stems "${_stem}" _seen)
    if(NOT _seen EQUAL -1)
        list(GET _orchard_stem_files ${_seen} _first)
        message(FATAL_ERROR
            "Two art sources would both be the sprite '${_stem}': ${_first} and ${_rel}. "
            "Sprite names are file stems and must be unique; rename one of them.")
    endif()
    list(APPEND _orchard_stems "${_stem}")
    list(APPEND _orchard_stem_files "${_rel}")

    # The raster's name carries its density for the packer: <stem>@0.75.png for backdrops.
    get_filename_component(_folder ${_svg} DIRECTORY)
    get_filename_component(_folder ${_folder} NAME)
    if(_folder STREQUAL "backdrops")
        set(_zoom ${ORCHARD_ART_BACKDROP_ZOOM})
        set(_png ${ORCHARD_ART_RASTER_DIR}/${_stem}@0.75.png)
    else()
        set(_zoom ${ORCHARD_ART_ZOOM})
        set(_png ${ORCHARD_ART_RASTER_DIR}/${_stem}.png)
    endif()
    add_custom_command(
        OUTPUT ${_png}
        COMMAND ${ORCHARD_RSVG_CONVERT} --zoom ${_zoom} --format png --output ${_png} ${_svg}
        DEPENDS ${_svg}
        COMMENT "Rasterising ${_rel}"
        VERBATIM)
    list(APPEND _orchard_rasters ${_png})
endforeach()

# --- Packing ---------------------------------------------------------------------------------

# What the atlas is made of, rewritten only when it changes: a removed or renamed source, or other
# packing options, re-pack even with generators that do not track command lines.
list(LENGTH _orchard_rasters _orchard_raster_count)
string(REPLACE ";" "\n" _orchard_stem_lines "${_orchard_stem_files}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/art/atlas-inputs.txt
     CONTENT "pixels-per-unit ${ORCHARD_ART_PIXELS_PER_UNIT}\nmax-page ${ORCHARD_ATLAS_MAX_PAGE}\npadding ${ORCHARD_ATLAS_PADDING}\njpeg-quality ${ORCHARD_ATLAS_JPEG_QUALITY}\n${_orchard_stem_lines}\n"
     @ONLY)
add_custom_command(
    OUTPUT ${ORCHARD_ATLAS_MANIFEST}
    COMMAND ${_orchard_atlas_tool}
            --out-dir ${ORCHARD_ASSET_DIR} --name atlas
            --pixels-per-unit ${ORCHARD_ART_PIXELS_PER_UNIT}
            --max-page ${ORCHARD_ATLAS_MAX_PAGE} --padding ${ORCHARD_ATLAS_PADDING}
            --jpeg-quality ${ORCHARD_ATLAS_JPEG_QUALITY}
            ${_orchard_rasters}
    DEPENDS ${_orchard_atlas_tool_dep} ${_orchard_rasters} ${CMAKE_BINARY_DIR}/art/atlas-inputs.txt
    COMMENT "Packing ${_orchard_raster_count} pictures into the atlas"
    VERBATIM)

# --- The half-detail set ----------------------------------------------------------------------

# A full-detail build also packs every picture at half detail into ${ORCHARD_ASSET_DIR}/half: a
# window whose game screen is at most 720 pixels wide (the design screen) shows each picture at
# its own pixels from those pages, and decodes and holds a quarter of the texture bytes.
option(ORCHARD_ART_HALF_SET "Also pack a half-detail atlas for small windows" ON)
set(_orchard_half_outputs "")
if(ORCHARD_ART_DETAIL STREQUAL "full" AND ORCHARD_ART_HALF_SET)
    set(_half_dir ${ORCHARD_ASSET_DIR}/half)
    set(_half_raster_dir ${CMAKE_BINARY_DIR}/art/raster-half)
    file(MAKE_DIRECTORY ${_half_raster_dir})
    set(_half_rasters "")
    foreach(_svg IN LISTS _orchard_svgs)
        get_filename_component(_stem ${_svg} NAME_WLE)
        file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_svg})
        get_filename_component(_folder ${_svg} DIRECTORY)
        get_filename_component(_folder ${_folder} NAME)
        if(_folder STREQUAL "backdrops")
            set(_zoom 0.75)
            set(_png ${_half_raster_dir}/${_stem}@0.75.png)
        else()
            set(_zoom 1)
            set(_png ${_half_raster_dir}/${_stem}.png)
        endif()
        add_custom_command(
            OUTPUT ${_png}
            COMMAND ${ORCHARD_RSVG_CONVERT} --zoom ${_zoom} --format png --output ${_png} ${_svg}
            DEPENDS ${_svg}
            COMMENT "Rasterising ${_rel} at half detail"
            VERBATIM)
        list(APPEND _half_rasters ${_png})
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/art/atlas-half-inputs.txt
         CONTENT "pixels-per-unit 128\nmax-page 1024\npadding ${ORCHARD_ATLAS_PADDING}\njpeg-quality ${ORCHARD_ATLAS_JPEG_QUALITY}\n${_orchard_stem_lines}\n"
         @ONLY)
    add_custom_command(
        OUTPUT ${_half_dir}/atlas.json
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_half_dir}
        COMMAND ${_orchard_atlas_tool}
                --out-dir ${_half_dir} --name atlas --pixels-per-unit 128
                --max-page 1024 --padding ${ORCHARD_ATLAS_PADDING}
                --jpeg-quality ${ORCHARD_ATLAS_JPEG_QUALITY}
                ${_half_rasters}
        DEPENDS ${_orchard_atlas_tool_dep} ${_half_rasters}
                ${CMAKE_BINARY_DIR}/art/atlas-half-inputs.txt
        COMMENT "Packing ${_orchard_raster_count} pictures into the half-detail atlas"
        VERBATIM)
    list(APPEND _orchard_half_outputs ${_half_dir}/atlas.json)
endif()

# --- Icon ------------------------------------------------------------------------------------

set(_orchard_icon_svg ${ORCHARD_ART_STANDALONE_DIR}/icon.svg)
if(NOT EXISTS ${_orchard_icon_svg})
    message(FATAL_ERROR "The icon source ${_orchard_icon_svg} is missing")
endif()
set(_orchard_icon_png ${ORCHARD_ASSET_DIR}/icon.png)
add_custom_command(
    OUTPUT ${_orchard_icon_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORCHARD_ASSET_DIR}
    COMMAND ${ORCHARD_RSVG_CONVERT} --width 256 --height 256 --format png
            --output ${_orchard_icon_png} ${_orchard_icon_svg}
    DEPENDS ${_orchard_icon_svg}
    COMMENT "Rendering the icon"
    VERBATIM)

# --- Fonts -----------------------------------------------------------------------------------

set(_orchard_font_outputs "")
foreach(_font IN ITEMS
        "quicksand|Quicksand-Regular.ttf|fonts-quicksand"
        "quicksand|Quicksand-Medium.ttf|fonts-quicksand"
        "quicksand|Quicksand-Bold.ttf|fonts-quicksand"
        "leckerli-one|LeckerliOne-Regular.ttf|fonts-leckerli-one")
    string(REPLACE "|" ";" _font ${_font})
    list(GET _font 0 _folder)
    list(GET _font 1 _file)
    list(GET _font 2 _package)
    string(MAKE_C_IDENTIFIER "ORCHARD_FONT_${_file}" _var)
    find_file(${_var} ${_file} PATHS /usr/share/fonts/truetype/${_folder} NO_DEFAULT_PATH)
    if(NOT ${_var})
        message(FATAL_ERROR
            "Font ${_file} not found in /usr/share/fonts/truetype/${_folder}: "
            "install the Debian package ${_package} (scripts/setup installs it)")
    endif()
    add_custom_command(
        OUTPUT ${ORCHARD_FONT_DIR}/${_file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORCHARD_FONT_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${${_var}} ${ORCHARD_FONT_DIR}/${_file}
        DEPENDS ${${_var}}
        COMMENT "Copying font ${_file}"
        VERBATIM)
    list(APPEND _orchard_font_outputs ${ORCHARD_FONT_DIR}/${_file})
endforeach()

add_custom_target(orchard_art ALL
    DEPENDS ${ORCHARD_ATLAS_MANIFEST} ${_orchard_half_outputs} ${_orchard_icon_png}
            ${_orchard_font_outputs})

# --- Tests of the packer ---------------------------------------------------------------------

if(ORCHARD_TESTS AND NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    enable_testing()
    add_executable(atlas_packer_tests ${CMAKE_SOURCE_DIR}/tests/tools/atlas_packer_test.cpp)
    target_link_libraries(atlas_packer_tests PRIVATE
        orchard_atlas_packer orchard_runtime nlohmann_json::nlohmann_json
        GTest::gtest GTest::gtest_main)
    target_include_directories(atlas_packer_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    # One case checks the atlas this build made, so the build makes it first.
    target_compile_definitions(atlas_packer_tests PRIVATE
        ORCHARD_ATLAS_MANIFEST="${ORCHARD_ATLAS_MANIFEST}"
        ORCHARD_ATLAS_TOOL="$<TARGET_FILE:orchard-atlas>")
    add_dependencies(atlas_packer_tests orchard_art)
    gtest_discover_tests(atlas_packer_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endif()
