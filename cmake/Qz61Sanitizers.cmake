# Applies QZ61_SANITIZE to every target of the build, the JUCE library included.
if(QZ61_SANITIZE)
    set(_qz61_flags "")
    foreach(_sanitizer IN LISTS QZ61_SANITIZE)
        list(APPEND _qz61_flags "-fsanitize=${_sanitizer}")
    endforeach()
    list(APPEND _qz61_flags -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_qz61_flags})
    add_link_options(${_qz61_flags})
    message(STATUS "Sanitizers: ${QZ61_SANITIZE}")

    # These builds only run tests: -O1 keeps reports exact and line tables are
    # all a report needs. Both about halve the time the framework takes to build.
    foreach(_language IN ITEMS C CXX)
        set(CMAKE_${_language}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    endforeach()
endif()
