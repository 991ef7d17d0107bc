# Tests that need a display run inside their own Xvfb server when xvfb-run is installed (with
# -noreset: a server that resets when its last client leaves refuses the next test's window); without
# one they run as they are and skip themselves with a message if no window can be opened.
include_guard(GLOBAL)
find_program(XVFB_RUN xvfb-run)

function(yb_display_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    if(EMSCRIPTEN)
        # node has no screen, canvas or WebGL, and SDL's video fails there with a JavaScript error
        # instead of an answer: these tests are left out of the web build (the target stays for
        # the callers' settings, built only on demand).
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
        return()
    endif()
    if(XVFB_RUN)
        # Other test runs on the machine use xvfb-run -a too; starting the search for a free
        # display at a number drawn from the process id makes two of them rarely meet.
        add_test(NAME ${name} COMMAND sh -c "exec ${XVFB_RUN} -a -n $((100 + $$ % 800)) -s '-screen 0 1920x1440x24 -noreset' \"$0\""
                 $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>)
    endif()
    # The GL driver is unloaded at exit with allocations of its own still live, which the leak
    # checker cannot tell from ours; the non-GL tests keep leak checking for the engine's code.
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
                         RESOURCE_LOCK xvfb) # two xvfb-run -a at once can pick the same display
endfunction()
