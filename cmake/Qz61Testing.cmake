include(GoogleTest)

set(QZ61_TEST_LABELS "" CACHE STRING
    "Build only the tests that carry one of these labels (empty: every test)")

# Every wanted test program: the sanitizer builds build this target alone,
# not the programs and benchmarks that they do not run.
add_custom_target(qz61_tests)

# qz61_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [LABELS <labels...>]
#               [TIMEOUT <seconds>] [PROPERTIES <property value>...] [OWN_MAIN])
#
# One GoogleTest executable on the shared test main (JUCE GUI initialiser,
# private data folder, the embedded typeface); with OWN_MAIN one of the
# sources holds the executable's main instead. Labels: "gui" opens real
# windows; each such test runs on an Xvfb display of its own
# (scripts/with-own-display, set as the target's emulator, which
# gtest_discover_tests puts before the test), since windows on one display
# race with other tests' pointer, focus and window-tree queries.
# "threaded"
# tests also run in the ThreadSanitizer build. A test that finds no hardware
# to talk to exits with 77 and counts as skipped; one that runs past its
# time-out (120 s unless given) fails instead of stalling the run.
# PROPERTIES are further test properties of each of its tests, such as a
# fixture they require; the discovery writes them out joined by blanks, so
# each value must be a single item.
function(qz61_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;LIBRARIES;LABELS;PROPERTIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()

    set(wanted TRUE)
    if(QZ61_TEST_LABELS)
        set(wanted FALSE)
        foreach(label IN LISTS ARG_LABELS)
            if(label IN_LIST QZ61_TEST_LABELS)
                set(wanted TRUE)
            endif()
        endforeach()
    endif()

    # An unwanted test is still defined, so that its CMakeLists can go on
    # configuring it, but it is neither built nor run.
    if(NOT wanted)
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    else()
        add_executable(${name} ${ARG_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE qz61_test_support ${ARG_LIBRARIES} qz61_warnings)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE qz61_test_main)
    endif()
    qz61_build_fast(${name} TESTS)
    if(NOT wanted)
        return()
    endif()
    add_dependencies(qz61_tests ${name})

    set(properties SKIP_RETURN_CODE 77 TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
    if("gui" IN_LIST ARG_LABELS)
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/with-own-display")
    endif()

    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})

    # The labels go on the discovered tests from a file of their own, read
    # after the discovery's: the discovery writes a list of labels as
    # separate words, so a test would keep only the first.
    if(ARG_LABELS)
        set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
        file(WRITE "${label_file}"
            "if(${name}_TESTS)\n"
            "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
    endif()
endfunction()
