# Most of a build's time goes into the framework's headers, which nearly
# every file includes. Two ways to parse them less often, applied to each of
# our targets that uses the framework by qz61_build_fast(<target> [TESTS]):
# - a precompiled header of the framework (and, for the tests, GoogleTest),
#   made once per build and reused by every such target;
# - a unity build (QZ61_UNITY_BUILD, on unless turned off): the target's
#   files compiled a few at a time, each batch as one translation unit. Turn
#   it off for quicker rebuilds of a single changed file.

option(QZ61_UNITY_BUILD "Compile each target's files in batches (unity build)" ON)
set(QZ61_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build")

set(_qz61_pch_headers
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_devices/juce_audio_devices.h>
    <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring>
    <functional> <memory> <mutex> <optional> <string> <thread> <vector>)

# A precompiled header is taken only with the flags it was made with; were it
# refused, the build would silently parse the headers again, so say so.
set(_qz61_pch_options -Winvalid-pch)

set(_qz61_pch_source "${CMAKE_BINARY_DIR}/qz61_pch.cpp")
file(WRITE "${_qz61_pch_source}" "// The precompiled headers' own translation unit.\n")

function(_qz61_add_pch_base name)
    add_library(${name} OBJECT "${_qz61_pch_source}")
    target_link_libraries(${name} PRIVATE ${ARGN} qz61_juce qz61_warnings)
    target_compile_options(${name} PRIVATE ${_qz61_pch_options})
endfunction()

_qz61_add_pch_base(qz61_framework_pch)
target_precompile_headers(qz61_framework_pch PRIVATE ${_qz61_pch_headers})

# A sanitizer build's tests and their helpers are compiled unoptimised: they
# take half the time to compile, and the code under test keeps -O1.
function(_qz61_unoptimised_under_sanitizers target)
    if(QZ61_SANITIZE)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

function(qz61_build_fast target)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})

    set(base qz61_framework_pch)

    if(ARG_TESTS)
        set(base qz61_test_pch)

        if(NOT TARGET qz61_test_pch)
            _qz61_add_pch_base(qz61_test_pch GTest::gtest GTest::gmock)
            target_precompile_headers(qz61_test_pch PRIVATE ${_qz61_pch_headers} <gtest/gtest.h> <gmock/gmock.h>)
            _qz61_unoptimised_under_sanitizers(qz61_test_pch)
        endif()

        _qz61_unoptimised_under_sanitizers(${target})
    endif()

    target_precompile_headers(${target} REUSE_FROM ${base})
    target_compile_options(${target} PRIVATE ${_qz61_pch_options})

    if(QZ61_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QZ61_UNITY_BATCH_SIZE})
        # A batch includes its files, so GCC takes each for a header and warns
        # of every test fixture in an anonymous namespace.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
