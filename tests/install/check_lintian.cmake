# Runs lintian on the packages that check_packages.cmake made, as a
# distribution would before taking them: every error, warning and
# information tag fails (pedantic and experimental ones are not asked for).
# Expects WORK and LINTIAN (NOTFOUND where lintian is not installed).
if(NOT LINTIAN)
    message("skipped: lintian is not installed")
    return()
endif()

file(GLOB debs "${WORK}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "expected the two packages in ${WORK}, found: ${debs}")
endif()

execute_process(COMMAND "${LINTIAN}" --display-info --tag-display-limit 0 --fail-on none ${debs}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian failed (${status}):\n${complaints}${said}")
endif()

string(REGEX MATCHALL "\n[EWI]: [^\n]*" tags "\n${said}")
if(tags)
    string(REPLACE ";" "" tags "${tags}")
    message(FATAL_ERROR "lintian's findings:${tags}")
endif()
message(STATUS "lintian: no error, warning or information on ${debs}")
