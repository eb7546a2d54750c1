# The level-balance simulator: bots that play the real game through its input, on worker
# processes, and the tool that runs them over every level (scripts/balance draws the chart).
file(GLOB ORCHARD_BALANCE_SOURCES CONFIGURE_DEPENDS ${ORCHARD_SRC}/front/balance/*.cpp)
add_library(orchard_balance STATIC ${ORCHARD_BALANCE_SOURCES})
target_include_directories(orchard_balance PUBLIC ${ORCHARD_SRC}/front)
target_link_libraries(orchard_balance PUBLIC orchard_scenes orchard_game orchard_headless)

add_executable(orchard-balance ${CMAKE_SOURCE_DIR}/tools/balance/orchard_balance.cpp)
target_link_libraries(orchard-balance PRIVATE orchard_balance)

if(ORCHARD_TESTS)
    file(GLOB ORCHARD_BALANCE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/balance/*.cpp)
    add_executable(balance_tests ${ORCHARD_BALANCE_TEST_SOURCES})
    target_link_libraries(balance_tests PRIVATE orchard_balance GTest::gtest_main)
    target_include_directories(balance_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    # Each case in its own process: the game's statics start fresh.
    gtest_discover_tests(balance_tests TEST_PREFIX "balance." DISCOVERY_TIMEOUT 60)
    add_test(NAME balance_script
             COMMAND ${CMAKE_SOURCE_DIR}/tests/balance/balance_script.sh $<TARGET_FILE:orchard-balance>)
endif()
