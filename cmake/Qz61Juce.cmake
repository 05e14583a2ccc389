# The JUCE modules, compiled once into qz61_juce. The editor, the updater, the
# tools and every test link this library instead of the module targets.
add_library(qz61_juce STATIC)

target_link_libraries(qz61_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(qz61_juce
    PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_USE_LAME_AUDIO_FORMAT=0
        JUCE_USE_WINDOWS_MEDIA_FORMAT=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
    INTERFACE
        $<TARGET_PROPERTY:qz61_juce,COMPILE_DEFINITIONS>)

target_include_directories(qz61_juce
    INTERFACE $<TARGET_PROPERTY:qz61_juce,INCLUDE_DIRECTORIES>)

set_target_properties(qz61_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The undefined-behaviour checks are for our code: in the framework they
# would report only its own faults, and they cost a third of its build.
if("undefined" IN_LIST QZ61_SANITIZE)
    target_compile_options(qz61_juce PRIVATE -fno-sanitize=undefined)
endif()

# Our own code compiles with the framework's recommended warnings.
add_library(qz61_warnings INTERFACE)
target_link_libraries(qz61_warnings INTERFACE juce::juce_recommended_warning_flags)
