# Tests that need a display run inside their own Xvfb server when xvfb-run is installed; without
# one they run as they are and skip themselves with a message if no window can be opened.
include_guard(GLOBAL)
find_program(XVFB_RUN xvfb-run)

function(yb_display_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    if(XVFB_RUN)
        set(runner ${XVFB_RUN} -a -s "-screen 0 1920x1440x24")
    endif()
    add_test(NAME ${name} COMMAND ${runner} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
