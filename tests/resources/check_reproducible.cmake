# Runs every resource generator twice and compares the outputs byte for byte.
# Expects ART_TOOL, DECODED_TOOL, WINDOW_ICON_TOOL, PAD_TOOL, PYTHON, MANUAL_TOOL, MANUAL_TEXT, FACTORY_TOOL and WORK;
# ICON_TOOL when the programs' icons are built too.
file(REMOVE_RECURSE "${WORK}")

foreach(run IN ITEMS first second)
    set(out "${WORK}/${run}")
    file(MAKE_DIRECTORY "${out}")
    execute_process(COMMAND "${ART_TOOL}" "${out}/art" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB pictures "${out}/art/*.png")
    list(REMOVE_ITEM pictures "${out}/art/BG.png" "${out}/art/icon.png")
    execute_process(COMMAND "${DECODED_TOOL}" "${out}/DecodedArtPictures.cpp" "${out}/art/BG.png" ${pictures}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${WINDOW_ICON_TOOL}" "${out}/EditorIcon.cpp" "icon.h" "editorIcon" "png:${out}/art/icon.png"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${WINDOW_ICON_TOOL}" "${out}/KeyflashIcon.cpp" "icon.h" "keyflashIcon" "art:keyflash"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${PAD_TOOL}" "${out}/PadPositionTable.cpp" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${PYTHON}" "${MANUAL_TOOL}" "${MANUAL_TEXT}" "${out}/manual.pdf" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${PYTHON}" "${FACTORY_TOOL}" "${out}/factory.bin" COMMAND_ERROR_IS_FATAL ANY)
    if(ICON_TOOL)
        execute_process(COMMAND "${ICON_TOOL}" "${out}/icons" 16 48 512 COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

file(GLOB_RECURSE outputs RELATIVE "${WORK}/first" "${WORK}/first/*")
list(LENGTH outputs count)
if(count LESS 59)
    message(FATAL_ERROR "only ${count} generated files")
endif()

foreach(name IN LISTS outputs)
    file(SHA256 "${WORK}/first/${name}" a)
    file(SHA256 "${WORK}/second/${name}" b)
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "${name} differs between two runs")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
message(STATUS "${count} generated files are reproducible")
