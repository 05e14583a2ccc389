# Installs the build into a staging folder (DESTDIR) and checks what it put
# there: every file and nothing else, desktop entries that
# desktop-file-validate passes and that name the installed program and
# icons, the icons as PNG of their sizes, the udev rule for Keyflash's ids,
# the settings file and the licences.
# Expects BUILD, STAGE, PREFIX, SOURCE, BINDIR, DATADIR, UDEVDIR and VALIDATE.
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
qz61_join(udev "${STAGE}" "${PREFIX}" "${UDEVDIR}")

# The desktop entries.
foreach(entry IN ITEMS "qz61-editor|Varnholt QZ61 Editor" "keyflash|Keyflash")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 name)
    set(desktop "${data}/applications/${program}.desktop")

    execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate ${desktop} (${status}):\n${said}")
    endif()

    foreach(key_value IN ITEMS "Name=${name}" "Exec=${program}" "Icon=${program}" "Type=Application")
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

# The settings file and the licences, as they stand in the source.
foreach(pair IN ITEMS "updater/Config.ini|keyflash/Config.ini"
                      "LICENSE|doc/qz61-editor/LICENSE"
                      "LICENSE|doc/keyflash/LICENSE"
                      "editor/resources/fonts/OFL.txt|doc/qz61-editor/OFL.txt")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(SHA256 "${SOURCE}/${from}" a)
    file(SHA256 "${data}/${to}" b)
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "${data}/${to} differs from ${from}")
    endif()
endforeach()

list(LENGTH found count)
message(STATUS "${count} files installed into ${STAGE}${PREFIX} as expected")
