# Packs the build with `cpack -G DEB` and checks the packages: one for each
# program, of the program's version, holding the files of an install under
# /usr and nothing else; the maintainer with an address;
# Depends computed from the libraries the programs link (a libc6 with a
# version, which only dpkg-shlibdeps writes) together with the X libraries and
# fonts they open at run time, each package once; Keyflash's maintainer scripts, which reload the
# udev rules only where udev runs and succeed where it does not. The
# packages stay in WORK for lintian (check_lintian.cmake).
# Expects BUILD, WORK, CPACK, DPKG_DEB, MAINTAINER, BINDIR, DATADIR, MANDIR,
# UDEVDIR, EDITOR_VERSION and KEYFLASH_VERSION.
include("${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake")

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed (${status}):\n${said}")
endif()

function(field out deb name)
    execute_process(COMMAND "${DPKG_DEB}" -f "${deb}" ${name} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_depends deb depends)
    foreach(pattern IN LISTS ARGN)
        if(NOT depends MATCHES "(^|, )${pattern}(,|$)")
            message(FATAL_ERROR "${deb}: Depends lacks ${pattern}:\n  ${depends}")
        endif()
    endforeach()
endfunction()

file(GLOB debs "${WORK}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "expected two packages, found: ${debs}")
endif()

set(x_libraries libx11-6 libxext6 libxcursor1 libxinerama1 libxrandr2 libxrender1)
set(seen "")

foreach(deb IN LISTS debs)
    field(package "${deb}" Package)
    field(depends "${deb}" Depends)
    field(version "${deb}" Version)
    field(maintainer "${deb}" Maintainer)
    list(APPEND seen ${package})

    if(package STREQUAL "qz61-editor")
        set(expected_version "${EDITOR_VERSION}")
    else()
        set(expected_version "${KEYFLASH_VERSION}")
    endif()
    if(NOT version STREQUAL expected_version)
        message(FATAL_ERROR "${deb}: version ${version}, the program's is ${expected_version}")
    endif()
    if(NOT maintainer STREQUAL MAINTAINER OR NOT maintainer MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
        message(FATAL_ERROR "${deb}: Maintainer \"${maintainer}\", expected a name and an address: \"${MAINTAINER}\"")
    endif()

    # The files: regular files only, and exactly those of an install.
    execute_process(COMMAND "${DPKG_DEB}" -c "${deb}" OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\n[^d\n][^\n]*" entries "\n${listing}")
    set(files "")
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^\n-[^\n]* \\.(/[^\n]*)$")
            message(FATAL_ERROR "${deb}: not a regular file:${entry}")
        endif()
        list(APPEND files "${CMAKE_MATCH_1}")
    endforeach()

    qz61_installed_files(expected "" "/usr" ${package})
    qz61_expect_same_files("${deb}" "${expected}" "${files}")

    # Each package named once: dpkg-shlibdeps's and the build's own lists meet here.
    string(REGEX REPLACE " \\([^)]*\\)" "" names "${depends}")
    string(REPLACE ", " ";" names "${names}")
    set(once ${names})
    list(REMOVE_DUPLICATES once)
    if(NOT names STREQUAL once)
        message(FATAL_ERROR "${deb}: Depends names a package twice:\n  ${depends}")
    endif()

    # Computed: dpkg-shlibdeps names libc6 with the least version the program needs.
    expect_depends("${deb}" "${depends}" "libc6 \\(>= [^)]+\\)" "libstdc\\+\\+6 \\(>= [^)]+\\)" ${x_libraries})

    set(control "${WORK}/control-${package}")
    execute_process(COMMAND "${DPKG_DEB}" -e "${deb}" "${control}" COMMAND_ERROR_IS_FATAL ANY)

    if(package STREQUAL "qz61-editor")
        expect_depends("${deb}" "${depends}" "libasound2 \\(>= [^)]+\\)")
        if(depends MATCHES "hidapi")
            message(FATAL_ERROR "${deb}: the editor does not use hidapi:\n  ${depends}")
        endif()
        if(EXISTS "${control}/postinst" OR EXISTS "${control}/postrm")
            message(FATAL_ERROR "${deb}: the editor has no maintainer scripts")
        endif()
    elseif(package STREQUAL "keyflash")
        expect_depends("${deb}" "${depends}" "libhidapi-hidraw0 \\(>= [^)]+\\)" fontconfig-config fonts-dejavu-core)

        # The scripts run with a udevadm that only notes how it was called.
        set(stub "${WORK}/stub")
        file(WRITE "${stub}/udevadm" "#!/bin/sh\necho \"$*\" >> '${WORK}/udevadm-calls'\n")
        file(CHMOD "${stub}/udevadm" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

        foreach(call IN ITEMS "postinst;configure" "postrm;remove" "postrm;purge")
            list(GET call 0 script)
            list(GET call 1 argument)
            execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${stub}:$ENV{PATH}" "${control}/${script}" ${argument}
                            RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "${script} ${argument} failed (${status}): ${said}")
            endif()
        endforeach()

        if(EXISTS /run/udev/control)
            file(READ "${WORK}/udevadm-calls" calls)
            set(expected_calls "control --reload-rules\ntrigger --subsystem-match=hidraw --action=change\n"
                               "control --reload-rules\ncontrol --reload-rules\n")
            string(CONCAT expected_calls ${expected_calls})
            if(NOT calls STREQUAL expected_calls)
                message(FATAL_ERROR "udev runs here; the scripts called udevadm as:\n${calls}")
            endif()
        elseif(EXISTS "${WORK}/udevadm-calls")
            message(FATAL_ERROR "udev does not run here, yet the scripts called udevadm")
        endif()
    else()
        message(FATAL_ERROR "an unexpected package: ${package} (${deb})")
    endif()

    message(STATUS "${package}: Depends: ${depends}")
endforeach()

list(SORT seen)
if(NOT seen STREQUAL "keyflash;qz61-editor")
    message(FATAL_ERROR "packages made: ${seen}")
endif()

# cpack's own staging copy of the install is not needed any more.
file(REMOVE_RECURSE "${WORK}/_CPack_Packages")
