# The game's own scripts, built as one library that the game executable and game_tests link.

file(GLOB_RECURSE ORCHARD_GAME_SOURCES CONFIGURE_DEPENDS ${ORCHARD_SRC}/game/*.cpp)
# The rules: plain functions on a board value; nothing of the engine, the scenes or a platform.
file(GLOB ORCHARD_RULES_SOURCES CONFIGURE_DEPENDS ${ORCHARD_SRC}/core/rules/*.cpp)
add_library(orchard_rules STATIC ${ORCHARD_RULES_SOURCES})
target_include_directories(orchard_rules PUBLIC ${ORCHARD_SRC}/core)

add_library(orchard_game STATIC ${ORCHARD_GAME_SOURCES})
target_include_directories(orchard_game PUBLIC ${ORCHARD_SRC}/game)
target_link_libraries(orchard_game PUBLIC orchard_runtime orchard_rules)

if(ORCHARD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    # ctest runs each case in a process of its own (side by side); every engine starts with a fresh
    # game state, so the cases also run in one process.
    file(GLOB ORCHARD_GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/*.cpp)
    add_executable(game_tests ${ORCHARD_GAME_TEST_SOURCES})
    target_link_libraries(game_tests PRIVATE orchard_scenes orchard_game orchard_headless GTest::gtest_main GTest::gmock)
    target_include_directories(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(game_tests PRIVATE ORCHARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60)
    # The rules alone: table tests in one process, in milliseconds.
    file(GLOB ORCHARD_RULES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/rules/*.cpp)
    add_executable(rules_tests ${ORCHARD_RULES_TEST_SOURCES})
    target_link_libraries(rules_tests PRIVATE orchard_rules GTest::gtest_main)
    add_test(NAME rules_tests COMMAND rules_tests)
endif()

