# SPDX-License-Identifier: GPL-3.0-or-later
# hytrace_add_test(NAME SOURCES file... LIBS lib... [LABELS label...])
# The one way to add a test: builds it, registers it with ctest, runs it headless with the
# examples folder at hand.
function(hytrace_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE HYTRACE_EXAMPLES_DIR="${HYTRACE_EXAMPLES_DIR}"
                                               HYTRACE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    hytrace_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} ${HYTRACE_TEST_ARGUMENTS})
    # (On Windows, with what a program of the build needs to run under Wine.)
    set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "QT_LOGGING_RULES=qt.qpa.*=false" ${HYTRACE_RUN_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        LABELS "${T_LABELS}"
        TIMEOUT 300)
endfunction()
