# JUCE's GUI module is built from a copy of JUCE 7.0.5's juce_gui_basics.cpp that
# includes a mended copy of its component-peer source, and every other source from
# the module's folder, as before. Every program here that compiles the module gets
# the copy (the plug-in's shared code and the VST3 host test). As with the VST3
# wrapper, a copy without the text that a mend replaces (or with it more than
# once) stops the configuration.
# 1. When a window got the keyboard back from the window system, JUCE handed it to
#    the component that had it when the window last lost it, taking it from a
#    component that had taken it since, without telling that one. A press in a
#    window that does not have the keyboard (a plug-in's editor in a host's window,
#    after a menu or another editor had it) asks the window system for it, and the
#    press itself gives the keyboard to the field under it at once; the window
#    system's answer arrives a moment later. The field went on looking as if it had
#    the keyboard while what was typed went to the old component (in the NEW PRESET
#    dialog, the bank box, whose Return opened its list). A component of the window
#    that has the keyboard now keeps it.
set(zirna_gui_basics "${JUCE_MODULES_DIR}/juce_gui_basics")
set(zirna_gui_basics_copy_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_gui_basics")
set(zirna_component_peer_source "${zirna_gui_basics}/windows/juce_ComponentPeer.cpp")
file(READ "${zirna_gui_basics}/juce_gui_basics.cpp" zirna_gui_basics_module)
file(READ "${zirna_component_peer_source}" zirna_component_peer)

# 1.
zirna_mend(zirna_component_peer "ComponentPeer::handleFocusGain (juce_ComponentPeer.cpp)"
    "void ComponentPeer::handleFocusGain()\n{\n"
    "void ComponentPeer::handleFocusGain()\n{\n    // A component of this window that has taken the keyboard since keeps it.\n    if (auto* focused = Component::getCurrentlyFocusedComponent();\n        focused != nullptr && component.hasKeyboardFocus (true) && focused->isShowing())\n        return;\n\n")

# The copy names each file of the module's folder that it includes by its full path,
# and the mended one by its copy's name, found beside it.
string(REGEX MATCHALL "#include \"[^\"]+\"" zirna_gui_basics_includes "${zirna_gui_basics_module}")
list(REMOVE_DUPLICATES zirna_gui_basics_includes)
foreach(zirna_include IN LISTS zirna_gui_basics_includes)
    string(REGEX REPLACE "^#include \"(.+)\"$" "\\1" zirna_included "${zirna_include}")
    if(EXISTS "${zirna_gui_basics}/${zirna_included}")
        string(REPLACE "${zirna_include}" "#include \"${zirna_gui_basics}/${zirna_included}\""
               zirna_gui_basics_module "${zirna_gui_basics_module}")
    endif()
endforeach()
zirna_mend(zirna_gui_basics_module "include of the component peer (juce_gui_basics.cpp)"
    "#include \"${zirna_component_peer_source}\""
    "#include \"juce_ComponentPeer.cpp\"")

zirna_write_copies("${zirna_gui_basics_copy_dir}"
    "juce_gui_basics.cpp:zirna_gui_basics_module" "juce_ComponentPeer.cpp:zirna_component_peer")

set(zirna_gui_basics_copy "${zirna_gui_basics_copy_dir}/juce_gui_basics.cpp")
get_target_property(zirna_gui_basics_sources juce_gui_basics INTERFACE_SOURCES)
list(TRANSFORM zirna_gui_basics_sources REPLACE "^.*/juce_gui_basics/juce_gui_basics\\.cpp$" "${zirna_gui_basics_copy}")
if(NOT zirna_gui_basics_copy IN_LIST zirna_gui_basics_sources)
    zirna_wrapper_mend_failed("juce_gui_basics.cpp among the sources of its CMake target")
endif()
set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES "${zirna_gui_basics_sources}")
# Like the module's own sources, the copy sets the module up before its headers.
if(ZIRNA_PRECOMPILE_HEADERS)
    set_source_files_properties("${zirna_gui_basics_copy}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${zirna_gui_basics}/juce_gui_basics.cpp" "${zirna_component_peer_source}")
