# Checks and sheets over the built assets.
#
#   orchard-assetcheck     every picture, sound and font of src/content/scenes/AssetList.h must be built;
#                          runs after orchard_art and orchard_audio (target orchard_assetcheck_run)
#                          and fails the build, one line per missing name, unless
#                          ORCHARD_REQUIRE_ALL_ASSETS is OFF (then the lines are warnings).
#   orchard-contactsheet   ${CMAKE_BINARY_DIR}/contact-sheet.png and contact-sheet-grey.png:
#                          every named picture at its in-game size, redrawn when the atlas changes.
#   asset_tests            the same names checked by GoogleTest, the 8 MiB size budget, the tools.

if(CMAKE_CROSSCOMPILING)
    return() # the tools run on the build machine; a native configure checks the same sources
endif()

option(ORCHARD_REQUIRE_ALL_ASSETS
       "Fail the build when a picture, sound or font the scenes name was not built" ON)

set(_assetcheck_dir ${CMAKE_SOURCE_DIR}/tools/assetcheck)
add_library(orchard_assetcheck STATIC
    ${_assetcheck_dir}/AssetCheck.cpp
    ${_assetcheck_dir}/AssetCheckCli.cpp
    ${_assetcheck_dir}/AssetSizes.cpp)
target_include_directories(orchard_assetcheck PUBLIC ${_assetcheck_dir})
target_link_libraries(orchard_assetcheck PUBLIC orchard_scenes orchard_runtime)

add_executable(orchard-assetcheck ${_assetcheck_dir}/main.cpp)
target_link_libraries(orchard-assetcheck PRIVATE orchard_assetcheck)

if(ORCHARD_REQUIRE_ALL_ASSETS)
    set(_assetcheck_mode "")
else()
    set(_assetcheck_mode --warn-only)
endif()
add_custom_target(orchard_assetcheck_run ALL
    COMMAND orchard-assetcheck ${_assetcheck_mode} --sizes ${ORCHARD_ASSET_DIR}
    COMMENT "Checking the built assets against src/content/scenes/AssetNames.h"
    VERBATIM)
add_dependencies(orchard_assetcheck_run orchard_art orchard_audio)

set(_contactsheet_dir ${CMAKE_SOURCE_DIR}/tools/contactsheet)
add_library(orchard_contactsheet STATIC
    ${_contactsheet_dir}/Greyscale.cpp
    ${_contactsheet_dir}/SheetLayout.cpp
    ${_contactsheet_dir}/SheetScene.cpp)
target_include_directories(orchard_contactsheet PUBLIC ${_contactsheet_dir})
target_link_libraries(orchard_contactsheet PUBLIC orchard_runtime PkgConfig::SDL2)

add_executable(orchard-contactsheet ${_contactsheet_dir}/main.cpp)
target_link_libraries(orchard-contactsheet PRIVATE
    orchard_contactsheet orchard_scenes orchard_sdl orchard_headless)

set(ORCHARD_CONTACT_SHEET ${CMAKE_BINARY_DIR}/contact-sheet.png)
set(ORCHARD_CONTACT_SHEET_GREY ${CMAKE_BINARY_DIR}/contact-sheet-grey.png)
add_custom_command(
    OUTPUT ${ORCHARD_CONTACT_SHEET} ${ORCHARD_CONTACT_SHEET_GREY}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
            $<TARGET_FILE:orchard-contactsheet> ${ORCHARD_ASSET_DIR}
            ${ORCHARD_CONTACT_SHEET} ${ORCHARD_CONTACT_SHEET_GREY}
    DEPENDS orchard-contactsheet ${ORCHARD_ATLAS_MANIFEST}
    COMMENT "Drawing the contact sheets"
    VERBATIM)
add_custom_target(orchard_contact_sheet ALL
    DEPENDS ${ORCHARD_CONTACT_SHEET} ${ORCHARD_CONTACT_SHEET_GREY})
add_dependencies(orchard_contact_sheet orchard_art)

if(ORCHARD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    file(GLOB _asset_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/assets/*.cpp)
    add_executable(asset_tests ${_asset_test_sources})
    target_link_libraries(asset_tests PRIVATE
        orchard_assetcheck orchard_contactsheet orchard_scenes orchard_runtime
        GTest::gtest GTest::gtest_main)
    target_include_directories(asset_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(asset_tests PRIVATE
        ORCHARD_ASSET_DIR="${ORCHARD_ASSET_DIR}"
        ORCHARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Some cases check the assets this build made, so the build makes them first.
    add_dependencies(asset_tests orchard_art orchard_audio)
    gtest_discover_tests(asset_tests DISCOVERY_TIMEOUT 60)
endif()
