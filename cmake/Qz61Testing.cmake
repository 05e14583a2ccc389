include(GoogleTest)

# qz61_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [LABELS <labels...>])
#
# One GoogleTest executable on the shared test main (JUCE GUI initialiser,
# private data folder). Labels: "gui" needs a display (the test command runs
# everything under Xvfb), "threaded" also runs in the ThreadSanitizer build.
# A test that finds no hardware to talk to exits with 77 and counts as skipped.
function(qz61_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qz61_test_support ${ARG_LIBRARIES} qz61_warnings)

    set(properties SKIP_RETURN_CODE 77)
    if(ARG_LABELS)
        list(JOIN ARG_LABELS "\\;" labels)
        list(APPEND properties LABELS "${labels}")
    endif()

    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()
