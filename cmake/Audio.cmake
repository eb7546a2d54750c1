# Audio pipeline: every recipe in assets/audio/ is synthesised by tools/synth into
# ${ORCHARD_ASSET_DIR}/audio (effects as WAV, music as Ogg Vorbis), plus audio.json listing them.

find_path(STK_INCLUDE_DIR stk/Stk.h)
find_library(STK_LIBRARY stk)
if(NOT STK_INCLUDE_DIR OR NOT STK_LIBRARY)
    message(FATAL_ERROR "The Synthesis ToolKit not found: install the Debian package libstk-dev (scripts/setup installs it)")
endif()
find_path(STK_RAWWAVE_DIR sinewave.raw PATHS /usr/share/stk/rawwaves NO_DEFAULT_PATH)
if(NOT STK_RAWWAVE_DIR)
    message(FATAL_ERROR "STK rawwaves not found: install the Debian package stk (scripts/setup installs it)")
endif()
find_program(OGGENC_EXECUTABLE oggenc)
if(NOT OGGENC_EXECUTABLE)
    message(FATAL_ERROR "oggenc not found: install the Debian package vorbis-tools (scripts/setup installs it)")
endif()

set(SYNTH_DIR ${CMAKE_SOURCE_DIR}/tools/synth)
add_library(orchard_synth STATIC
    ${SYNTH_DIR}/Clips.cpp
    ${SYNTH_DIR}/FieldReader.cpp
    ${SYNTH_DIR}/Filters.cpp
    ${SYNTH_DIR}/InstrumentCatalog.cpp
    ${SYNTH_DIR}/Limiter.cpp
    ${SYNTH_DIR}/NoteReader.cpp
    ${SYNTH_DIR}/OutputFiles.cpp
    ${SYNTH_DIR}/PartRenderer.cpp
    ${SYNTH_DIR}/Pitch.cpp
    ${SYNTH_DIR}/Recipe.cpp
    ${SYNTH_DIR}/Render.cpp
    ${SYNTH_DIR}/SynthCli.cpp
    ${SYNTH_DIR}/Voices.cpp)
target_include_directories(orchard_synth PUBLIC ${SYNTH_DIR})
target_include_directories(orchard_synth SYSTEM PUBLIC ${STK_INCLUDE_DIR})
target_link_libraries(orchard_synth PUBLIC ${STK_LIBRARY} nlohmann_json::nlohmann_json)

add_executable(orchard-synth ${SYNTH_DIR}/main.cpp)
target_link_libraries(orchard-synth PRIVATE orchard_synth)

# The outputs of each recipe are known at configure time (its type and variant names), so a
# recipe edit re-runs configure as well as its own render.
set(AUDIO_OUT ${ORCHARD_ASSET_DIR}/audio)
set(AUDIO_WORK ${CMAKE_BINARY_DIR}/audio-work)
file(GLOB AUDIO_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AUDIO_RECIPES})

set(audio_clip_lists)
set(audio_outputs)
set(audio_names)
foreach(recipe IN LISTS AUDIO_RECIPES)
    get_filename_component(stem ${recipe} NAME_WE)
    file(READ ${recipe} recipe_json)
    # A recipe CMake cannot read still gets a render step: the tool then says what is wrong.
    string(JSON recipe_type ERROR_VARIABLE json_error GET "${recipe_json}" type)
    set(is_music OFF)
    if(NOT json_error AND recipe_type STREQUAL "music")
        set(is_music ON)
    endif()
    set(names ${stem})
    string(JSON variant_count ERROR_VARIABLE json_error LENGTH "${recipe_json}" variants)
    if(NOT json_error AND variant_count GREATER 0)
        set(names)
        math(EXPR last "${variant_count} - 1")
        foreach(i RANGE ${last})
            string(JSON name ERROR_VARIABLE json_error GET "${recipe_json}" variants ${i} name)
            if(NOT json_error)
                list(APPEND names ${name})
            endif()
        endforeach()
    endif()

    set(clip_list ${AUDIO_WORK}/${stem}.clips.json)
    set(outputs ${clip_list})
    set(encode)
    foreach(name IN LISTS names)
        if(name IN_LIST audio_names)
            message(FATAL_ERROR "${recipe}: the sound \"${name}\" is also made by another recipe")
        endif()
        list(APPEND audio_names ${name})
        # Effects get a higher quality than the long music; a fixed serial number keeps each Ogg
        # file byte-identical between builds.
        if(is_music)
            set(quality 3)
        else()
            set(quality 6)
        endif()
        list(APPEND outputs ${AUDIO_OUT}/${name}.ogg)
        list(APPEND encode COMMAND ${OGGENC_EXECUTABLE} -Q -q ${quality} --serial 1
             -o ${AUDIO_OUT}/${name}.ogg ${AUDIO_WORK}/${name}.wav)
    endforeach()

    add_custom_command(
        OUTPUT ${outputs}
        COMMAND orchard-synth render ${recipe} --rawwaves ${STK_RAWWAVE_DIR}
                --out ${AUDIO_OUT} --work ${AUDIO_WORK} --clips ${clip_list}
        ${encode}
        DEPENDS ${recipe} orchard-synth
        COMMENT "Synthesising ${stem}"
        VERBATIM)
    list(APPEND audio_clip_lists ${clip_list})
    list(APPEND audio_outputs ${outputs})
endforeach()

add_custom_command(
    OUTPUT ${AUDIO_OUT}/audio.json
    COMMAND orchard-synth manifest ${AUDIO_OUT}/audio.json ${audio_clip_lists}
    DEPENDS ${audio_clip_lists} orchard-synth
    COMMENT "Listing the sounds in audio.json"
    VERBATIM)
add_custom_target(orchard_audio ALL DEPENDS ${AUDIO_OUT}/audio.json ${audio_outputs})

if(ORCHARD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(synth_tests
        ${CMAKE_SOURCE_DIR}/tests/tools/synth_cli_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/tools/synth_recipe_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/tools/synth_render_test.cpp)
    target_link_libraries(synth_tests PRIVATE orchard_synth GTest::gtest GTest::gtest_main)
    target_include_directories(synth_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(synth_tests PRIVATE STK_RAWWAVE_DIR="${STK_RAWWAVE_DIR}/")
    gtest_discover_tests(synth_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endif()

# The sound report: a table of every built clip (length, peak, loudness, chain-note pitch) and
# the checks that keep the mix even. `cmake --build . --target sound_report` prints it; the
# sound_report test fails on a clip that clips, stands out in loudness or breaks the climb.
find_path(STB_VORBIS_INCLUDE_DIR stb_vorbis.h PATH_SUFFIXES stb)
find_library(STB_LIBRARY stb)
if(NOT STB_VORBIS_INCLUDE_DIR OR NOT STB_LIBRARY)
    message(FATAL_ERROR "stb_vorbis not found: install the Debian package libstb-dev (scripts/setup installs it)")
endif()
set(SOUNDREPORT_DIR ${CMAKE_SOURCE_DIR}/tools/soundreport)
add_library(orchard_soundreport STATIC ${SOUNDREPORT_DIR}/Analysis.cpp ${SOUNDREPORT_DIR}/Report.cpp)
target_include_directories(orchard_soundreport PUBLIC ${SOUNDREPORT_DIR} PRIVATE ${ORCHARD_SRC}/content)
target_include_directories(orchard_soundreport SYSTEM PRIVATE ${STB_VORBIS_INCLUDE_DIR})
target_link_libraries(orchard_soundreport PUBLIC orchard_synth ${STB_LIBRARY})

add_executable(orchard-soundreport ${SOUNDREPORT_DIR}/main.cpp)
target_link_libraries(orchard-soundreport PRIVATE orchard_soundreport)

add_custom_target(sound_report
    COMMAND orchard-soundreport ${AUDIO_OUT}/audio.json
    DEPENDS orchard_audio orchard-soundreport
    COMMENT "Reporting on the built sounds"
    VERBATIM)

if(ORCHARD_TESTS)
    add_test(NAME sound_report COMMAND orchard-soundreport ${AUDIO_OUT}/audio.json)
    add_executable(soundreport_tests ${SOUNDREPORT_DIR}/SoundReportTest.cpp)
    target_link_libraries(soundreport_tests PRIVATE orchard_soundreport GTest::gtest GTest::gtest_main)
    gtest_discover_tests(soundreport_tests TEST_PREFIX "sound_report." DISCOVERY_TIMEOUT 60)
endif()
