# The hardening a distribution builds its programs with: the checked forms of
# the C library's string and memory functions (they need optimisation), and
# relocations made read-only and bound at start. Applied to every target, the
# framework library included, since its calls end up in the programs too.
# The sanitizer builds do their own checking and leave it out.
if(NOT QZ61_SANITIZE)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
                        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro,-z,now)
endif()
