# What an install of the two programs holds, independent of how the build
# lists it. Expects BINDIR, DATADIR, MANDIR and UDEVDIR as the build
# configured them.

set(QZ61_ICON_SIZES 16 24 32 48 64 128 256 512)

# qz61_join(<out> <root> <prefix> <folder>): where a folder of the install
# lies below the root it was installed into (DESTDIR, or empty): under the
# prefix, unless the folder is absolute.
function(qz61_join out root prefix folder)
    if(IS_ABSOLUTE "${folder}")
        set(${out} "${root}${folder}" PARENT_SCOPE)
    else()
        set(${out} "${root}${prefix}/${folder}" PARENT_SCOPE)
    endif()
endfunction()

# qz61_app_id(<out> <program>): the name of the program's desktop entry and
# software-centre component.
function(qz61_app_id out program)
    if(program STREQUAL "qz61-editor")
        set(${out} example.varnholt.qz61editor PARENT_SCOPE)
    else()
        set(${out} example.varnholt.${program} PARENT_SCOPE)
    endif()
endfunction()

# qz61_installed_files(<out> <root> <prefix> <program>): the files of one
# program (qz61-editor or keyflash), as paths below the root.
function(qz61_installed_files out root prefix program)
    qz61_join(bin "${root}" "${prefix}" "${BINDIR}")
    qz61_join(data "${root}" "${prefix}" "${DATADIR}")
    qz61_join(man "${root}" "${prefix}" "${MANDIR}")
    qz61_join(udev "${root}" "${prefix}" "${UDEVDIR}")
    qz61_app_id(id ${program})

    set(files "${bin}/${program}" "${man}/man1/${program}.1.gz"
              "${data}/applications/${id}.desktop" "${data}/metainfo/${id}.metainfo.xml"
              "${data}/doc/${program}/copyright" "${data}/doc/${program}/changelog.gz")

    foreach(size IN LISTS QZ61_ICON_SIZES)
        list(APPEND files "${data}/icons/hicolor/${size}x${size}/apps/${program}.png")
    endforeach()

    if(program STREQUAL "keyflash")
        list(APPEND files "${data}/keyflash/Config.ini" "${udev}/70-qz61-update.rules")
    else()
        list(APPEND files "${data}/mime/packages/${program}.xml")
    endif()

    list(SORT files)
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

# qz61_expect_same_files(<what> <expected files> <found files>)
function(qz61_expect_same_files what expected found)
    set(missing ${expected})
    set(extra ${found})
    if(found)
        list(REMOVE_ITEM missing ${found})
    endif()
    if(expected)
        list(REMOVE_ITEM extra ${expected})
    endif()

    if(missing OR extra)
        list(JOIN missing "\n  " missing)
        list(JOIN extra "\n  " extra)
        message(FATAL_ERROR "${what}: missing:\n  ${missing}\nnot expected:\n  ${extra}")
    endif()
endfunction()
