# One test program: its sources, the libraries it tests, GoogleTest; every case is a CTest test.
# The tests folder is an include root, so shared fixtures are "support/<file>.h".
function(yb_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# One Google Benchmark program (run it from a release build).
function(yb_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The project's build helpers: a game-level library that publishes only its own folder, and
# the games list that every mini-game joins from its own CMakeLists.txt.

# Game-level folders keep their headers beside their sources and are included as
# "<folder>/<header>.h". Publishing the project root would let any library reach any other's
# files (or an engine module's src/), so each library gets a folder of its own in the build tree
# holding one link to its source folder, and publishes just that.
function(yb_publish_folder target)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A scenario test whose log carries physics results to the last bit: Bullet's and the maths
# library's floating point differ between x86-64 and wasm, so in the web build its two runs must
# agree with each other, and with the expected log only natively.
function(yb_native_log test)
    if(EMSCRIPTEN)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT YB_SCENARIO_NATIVE_LOG=1)
    endif()
endfunction()

# yb_minigame(NAME whack KEY Whack SOURCES whack.cpp register.cpp [LIBS ...]
#             [TESTS tests/whack_test.cpp ...] [TEST_LIBS ...] [SCENARIOS scenarios/calendar ...]
#             [BENCH bench/round_bench.cpp] [NATIVE_LOG])
#
# Makes the library yb_<NAME> from the game's sources (linked to the game-mode frame and the
# toolkit, plus LIBS), its test program <NAME>_tests, one scenario test Scenario.<KEY>.<folder>
# per folder (input.txt, expected.txt and an args file with the runner options, run on the game
# with the round watcher of tests/scenarios) and its round benchmark
# <NAME>_round_bench. NATIVE_LOG marks its scenarios' logs as native only (yb_native_log).
# The game's register.h declares register<KEY>Components(), which the game
# binary calls through the generated list.
function(yb_minigame)
    cmake_parse_arguments(G "NATIVE_LOG" "NAME;KEY;BENCH"
                          "SOURCES;LIBS;TESTS;TEST_LIBS;SCENARIOS" ${ARGN})
    set(lib yb_${G_NAME})
    add_library(${lib} ${G_SOURCES})
    yb_publish_folder(${lib})
    target_link_libraries(${lib} PUBLIC yb_gamemode yb_toolkit PRIVATE ${G_LIBS} fmt::fmt)
    # A game's spawn sequence ends by starting a fresh copy of itself, as its rules say. Clang takes
    # creating that coroutine for a call that recurses on every path, which it is not; g++, the
    # compiler of CI, still checks the games for real endless recursion.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${lib} PRIVATE -Wno-infinite-recursion)
    endif()
    set_property(GLOBAL APPEND PROPERTY YB_MINIGAMES ${G_NAME})
    set_property(GLOBAL PROPERTY YB_MINIGAME_KEY_${G_NAME} ${G_KEY})

    if(G_TESTS)
        yb_test(${G_NAME}_tests SOURCES ${G_TESTS} LIBS ${lib} yb_game_scene_test ${G_LIBS} ${G_TEST_LIBS})
    endif()
    foreach(dir IN LISTS G_SCENARIOS)
        get_filename_component(label ${dir} NAME)
        add_test(NAME Scenario.${G_KEY}.${label}
            COMMAND ${PROJECT_SOURCE_DIR}/tests/scenarios/run_scenario.sh $<TARGET_FILE:yulebox_round_scenario>
                    ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
        if(G_NATIVE_LOG)
            yb_native_log(Scenario.${G_KEY}.${label})
        endif()
    endforeach()
    if(G_BENCH AND NOT EMSCRIPTEN)
        yb_bench(${G_NAME}_round_bench SOURCES ${G_BENCH} LIBS ${lib} yb_round_bench ${G_LIBS})
    endif()
endfunction()

# Writes the registration of every listed game's components: the game binary calls
# registerMinigameComponents() and needs no hand-kept list.
function(yb_write_minigame_registry out)
    get_property(games GLOBAL PROPERTY YB_MINIGAMES)
    set(includes "")
    set(calls "")
    foreach(game IN LISTS games)
        get_property(key GLOBAL PROPERTY YB_MINIGAME_KEY_${game})
        string(APPEND includes "#include \"minigames/${game}/register.h\"\n")
        string(APPEND calls "    register${key}Components();\n")
    endforeach()
    file(CONFIGURE OUTPUT ${out} CONTENT
"// Made by the build from the games list (cmake/yulebox.cmake); do not edit.
#include \"app/minigames.h\"

${includes}
namespace yb {

void registerMinigameComponents() {
${calls}}

} // namespace yb
")
endfunction()
