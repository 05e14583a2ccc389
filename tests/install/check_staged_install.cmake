# Installs the build into a staging folder (DESTDIR) and checks what it put
# there: every file and nothing else, desktop entries that
# desktop-file-validate passes and that name the installed program and
# icons, the settings files' type for shared-mime-info, software-centre
# data that appstreamcli passes, for the entry and
# the version, with the README's pictures; the manual pages and changelogs
# compressed the same on every run, the copyright files with the licences'
# texts, the icons as PNG of their sizes, the udev rule for Keyflash's ids
# and the settings file.
# Expects BUILD, STAGE, PREFIX, SOURCE, BINDIR, DATADIR, MANDIR, UDEVDIR,
# VALIDATE, UPDATE_MIME, APPSTREAMCLI, GZIP, EDITOR_VERSION and KEYFLASH_VERSION.
include("${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake")

file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}"
                        "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

set(expected "")
foreach(program IN ITEMS qz61-editor keyflash)
    qz61_installed_files(files "${STAGE}" "${PREFIX}" ${program})
    list(APPEND expected ${files})
endforeach()

file(GLOB_RECURSE found LIST_DIRECTORIES false "${STAGE}/*")
qz61_expect_same_files("the staged install" "${expected}" "${found}")

qz61_join(data "${STAGE}" "${PREFIX}" "${DATADIR}")
qz61_join(man "${STAGE}" "${PREFIX}" "${MANDIR}")
qz61_join(udev "${STAGE}" "${PREFIX}" "${UDEVDIR}")

# The desktop entries.
foreach(entry IN ITEMS "qz61-editor|Varnholt QZ61 Editor" "keyflash|Keyflash")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 name)
    qz61_app_id(id ${program})
    set(desktop "${data}/applications/${id}.desktop")

    execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate ${desktop} (${status}):\n${said}")
    endif()

    foreach(key_value IN ITEMS "Name=${name}" "Exec=${program}( %f)?" "Icon=${program}" "Type=Application")
        file(STRINGS "${desktop}" lines REGEX "^${key_value}$")
        if(NOT lines)
            message(FATAL_ERROR "${desktop} has no line ${key_value}")
        endif()
    endforeach()

    file(READ "${desktop}" text)
    set(categories "")
    if(text MATCHES "\nCategories=([^\n]*)\n")
        set(categories ";${CMAKE_MATCH_1}")
    endif()
    if(NOT categories MATCHES ";Audio;" OR NOT categories MATCHES ";Midi;")
        message(FATAL_ERROR "${desktop}: not in the audio and MIDI categories")
    endif()
endforeach()

# The settings files' type: what shared-mime-info makes of it, and the
# editor's entry, which opens such a file named on its command line.
file(COPY "${data}/mime" DESTINATION "${STAGE}/mime-database")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${STAGE}/mime-database"
                        "${UPDATE_MIME}" "${STAGE}/mime-database/mime" RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "update-mime-database (${status}):\n${said}")
endif()
file(STRINGS "${STAGE}/mime-database/mime/globs2" globs REGEX ":application/x-qz61-settings:")
if(NOT globs MATCHES "^[0-9]+:application/x-qz61-settings:\\*\\.qz6$")
    message(FATAL_ERROR "the settings files' type is not known by *.qz6: ${globs}")
endif()
file(REMOVE_RECURSE "${STAGE}/mime-database")

qz61_app_id(id qz61-editor)
foreach(key_value IN ITEMS "MimeType=application/x-qz61-settings;" "Exec=qz61-editor %f")
    file(STRINGS "${data}/applications/${id}.desktop" lines REGEX "^${key_value}$")
    if(NOT lines)
        message(FATAL_ERROR "${id}.desktop has no line ${key_value}")
    endif()
endforeach()

# The icons: PNG, RGBA, square of the size their folder names.
foreach(program IN ITEMS qz61-editor keyflash)
    foreach(size IN LISTS QZ61_ICON_SIZES)
        set(icon "${data}/icons/hicolor/${size}x${size}/apps/${program}.png")
        file(READ "${icon}" header LIMIT 26 HEX)
        string(SUBSTRING "${header}" 0 16 signature)
        string(SUBSTRING "${header}" 24 8 chunk)
        string(SUBSTRING "${header}" 32 8 width)
        string(SUBSTRING "${header}" 40 8 height)
        string(SUBSTRING "${header}" 50 2 colour_type)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")

        if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
            message(FATAL_ERROR "${icon} is not a PNG")
        endif()
        if(NOT width EQUAL size OR NOT height EQUAL size OR NOT colour_type STREQUAL "06")
            message(FATAL_ERROR "${icon}: ${width} x ${height}, colour type ${colour_type}; expected ${size} x ${size} RGBA")
        endif()
    endforeach()
endforeach()

# The udev rule: the project's one text, for the ids of Keyflash's defaults.
file(READ "${udev}/70-qz61-update.rules" rule)
file(READ "${SOURCE}/packaging/70-qz61-update.rules" source_rule)
if(NOT rule STREQUAL source_rule)
    message(FATAL_ERROR "the installed udev rule differs from packaging/70-qz61-update.rules")
endif()

file(READ "${data}/keyflash/Config.ini" config)
if(NOT config MATCHES "\nIDC_VID = 0x([0-9a-f]+)\n" OR NOT CMAKE_MATCH_1 STREQUAL "8f0a")
    message(FATAL_ERROR "Config.ini does not hold the vendor id 0x8f0a")
endif()
if(NOT config MATCHES "\nIDC_PID = 0x([0-9a-f]+)\n" OR NOT CMAKE_MATCH_1 STREQUAL "4702")
    message(FATAL_ERROR "Config.ini does not hold the product id 0x4702")
endif()

string(CONCAT rule_line "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"8f0a\", ATTRS{idProduct}==\"4702\", "
                        "MODE=\"0660\", TAG+=\"uaccess\"")
file(STRINGS "${udev}/70-qz61-update.rules" rules REGEX "^[^#]")
if(NOT rules STREQUAL rule_line)
    message(FATAL_ERROR "the udev rule is\n  ${rules}\nexpected\n  ${rule_line}")
endif()

# The settings file, as it stands in the source.
file(SHA256 "${SOURCE}/updater/Config.ini" a)
file(SHA256 "${data}/keyflash/Config.ini" b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "${data}/keyflash/Config.ini differs from updater/Config.ini")
endif()

# A file compressed with gzip -9n: the best compression, no name and no time
# in its header, so that it is the same on every run; <out> its text.
function(expect_reproducible_gzip out file)
    file(READ "${file}" header LIMIT 10 HEX)
    string(SUBSTRING "${header}" 0 6 magic)
    string(SUBSTRING "${header}" 6 2 flags)
    string(SUBSTRING "${header}" 8 8 time)
    string(SUBSTRING "${header}" 16 2 compression)
    if(NOT magic STREQUAL "1f8b08" OR NOT flags STREQUAL "00" OR NOT time STREQUAL "00000000"
       OR NOT compression STREQUAL "02")
        message(FATAL_ERROR "${file} is not compressed as by gzip -9n (header ${header})")
    endif()
    execute_process(COMMAND "${GZIP}" -dc "${file}" OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text of a copyright file's License paragraph, as the licence file had
# it: one space of indent taken off, " ." as an empty line.
function(licence_text out copyright name)
    string(FIND "${copyright}" "\nLicense: ${name}\n " at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the copyright file has no License paragraph ${name} with its text")
    endif()
    string(LENGTH "\nLicense: ${name}\n" skip)
    math(EXPR at "${at} + ${skip}")
    string(SUBSTRING "${copyright}" ${at} -1 text)
    string(FIND "${text}" "\n\n" end)
    if(NOT end EQUAL -1)
        string(SUBSTRING "${text}" 0 ${end} text)
    endif()
    # Two rounds: one takes every other line of a run of empty lines.
    set(text "\n${text}\n")
    string(REGEX REPLACE "\n \\.\n" "\n\n" text "${text}")
    string(REGEX REPLACE "\n \\.\n" "\n\n" text "${text}")
    string(REPLACE "\n " "\n" text "${text}")
    string(REGEX REPLACE "\n+$" "\n" text "${text}")
    string(SUBSTRING "${text}" 1 -1 text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE}/README.md" readme)

foreach(entry IN ITEMS "qz61-editor|${EDITOR_VERSION}|AGPL-3+=LICENSE|OFL-1.1=editor/resources/fonts/OFL.txt"
                       "keyflash|${KEYFLASH_VERSION}|AGPL-3+=LICENSE")
    string(REPLACE "|" ";" entry "${entry}")
    list(POP_FRONT entry program version)
    qz61_app_id(id ${program})

    # The software-centre data: valid, for the desktop entry, the program and its version.
    set(metainfo "${data}/metainfo/${id}.metainfo.xml")
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR said MATCHES "(^|\n)[EW]: ")
        message(FATAL_ERROR "appstreamcli validate ${metainfo} (${status}):\n${said}")
    endif()
    file(READ "${metainfo}" xml)
    foreach(element IN ITEMS "<id>${id}</id>" "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
                             "<binary>${program}</binary>" "<release version=\"${version}\" ")
        string(FIND "${xml}" "${element}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${metainfo} lacks ${element}")
        endif()
    endforeach()

    # Its screenshots: the README's own pictures.
    string(REGEX MATCHALL "<image>[^<]*</image>" images "${xml}")
    if(program STREQUAL "qz61-editor" AND NOT images)
        message(FATAL_ERROR "${metainfo} has no screenshot")
    endif()
    foreach(image IN LISTS images)
        if(NOT image MATCHES "^<image>https://[^<]+/(docs/screenshots/[^/<]+\\.png)</image>$")
            message(FATAL_ERROR "${metainfo}: not an https address of a picture in docs/screenshots: ${image}")
        endif()
        set(picture "${CMAKE_MATCH_1}")
        string(FIND "${readme}" "](${picture})" at)
        if(NOT EXISTS "${SOURCE}/${picture}" OR at EQUAL -1)
            message(FATAL_ERROR "${metainfo}: ${picture} is not one of the README's pictures")
        endif()
    endforeach()

    # The manual page: of this version, with the command line's options.
    expect_reproducible_gzip(page "${man}/man1/${program}.1.gz")
    if(NOT page MATCHES "^\\.TH [^\n]* \"${program} ${version}\" ")
        message(FATAL_ERROR "${program}.1 is not the page of ${program} ${version}")
    endif()
    foreach(option IN ITEMS "\\-\\-help" "\\-\\-version")
        string(FIND "${page}" ".B ${option}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${program}.1 does not document ${option}")
        endif()
    endforeach()

    # The changelog, whose newest entry is of this version.
    expect_reproducible_gzip(changelog "${data}/doc/${program}/changelog.gz")
    file(READ "${SOURCE}/packaging/${program}/changelog" source_changelog)
    if(NOT changelog STREQUAL source_changelog OR NOT changelog MATCHES "^${program} \\(${version}\\) ")
        message(FATAL_ERROR "${program}'s changelog differs from its source or is not of version ${version}")
    endif()

    # The copyright file: machine-readable, with the full text of each licence.
    file(READ "${data}/doc/${program}/copyright" copyright)
    if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
        message(FATAL_ERROR "${program}'s copyright file is not in the machine-readable format")
    endif()
    foreach(licence IN LISTS entry)
        string(REPLACE "=" ";" licence "${licence}")
        list(GET licence 0 name)
        list(GET licence 1 from)
        licence_text(text "${copyright}" "${name}")
        file(READ "${SOURCE}/${from}" source_text)
        string(REGEX REPLACE "\n+$" "\n" source_text "${source_text}\n")
        if(NOT text STREQUAL source_text)
            message(FATAL_ERROR "${program}'s copyright file: the text of ${name} differs from ${from}")
        endif()
    endforeach()
endforeach()

list(LENGTH found count)
message(STATUS "${count} files installed into ${STAGE}${PREFIX} as expected")
