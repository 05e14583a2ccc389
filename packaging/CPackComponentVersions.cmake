# Read by cpack: gives each component's package its own version,
# CPACK_DEBIAN_<COMPONENT>_PACKAGE_VERSION, which CPack's DEB generator does
# not take by itself. cpack names the component it packs next in
# CPACK_DEB_PACKAGE_COMPONENT before it reads the generator's script.
function(qz61_component_version variable access value)
    if(access STREQUAL "MODIFIED_ACCESS")
        string(TOUPPER "${value}" component)
        if(DEFINED CPACK_DEBIAN_${component}_PACKAGE_VERSION)
            set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_DEBIAN_${component}_PACKAGE_VERSION}" PARENT_SCOPE)
        else()
            set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

variable_watch(CPACK_DEB_PACKAGE_COMPONENT qz61_component_version)
