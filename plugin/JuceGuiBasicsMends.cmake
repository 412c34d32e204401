# The shared code (and so the module, the test suite and the tools) compiles
# JUCE 7.0.5's juce_gui_basics from a copy of the module's source file. Mended
# copies of some of the module's files lie beside that copy, in the folder that
# its includes search first; every other file is read from JUCE itself. Programs
# that host the plug-in (the VST3 host test) keep JUCE's own module. As for the
# wrapper, each mend replaces an exact text found exactly once, or configuration
# stops. Included from plugin/CMakeLists.txt, after its mend functions.
#
# G1. When a window gets the keyboard back from the window system, JUCE handed it
#     to the component that had it when the window last lost it, taking it from a
#     component that had taken it since. A press in a window that does not have
#     the keyboard (a plug-in's editor in a host's window, after a menu or another
#     editor had it) asks the window system for it, and the press itself gives the
#     keyboard to the field under it at once; the window system's answer arrives a
#     moment later and handed the keyboard back to the old component, without
#     telling the field, which went on looking as if it had it. What was typed then
#     went elsewhere (into a box whose Return opens its list). The copy leaves the
#     keyboard with a component of the window that has it.
set(zirna_gui_basics "${JUCE_MODULES_DIR}/juce_gui_basics")
set(zirna_gui_basics_copy "${CMAKE_CURRENT_BINARY_DIR}/juce_gui_basics")
set(zirna_component_peer_source "${zirna_gui_basics}/windows/juce_ComponentPeer.cpp")
file(READ "${zirna_component_peer_source}" zirna_component_peer)

# G1.
zirna_mend(zirna_component_peer "ComponentPeer::handleFocusGain"
    "void ComponentPeer::handleFocusGain()\n{\n"
    "void ComponentPeer::handleFocusGain()\n{\n    // A component of this window that has taken the keyboard since keeps it.\n    if (auto* focused = Component::getCurrentlyFocusedComponent();\n        focused != nullptr && component.hasKeyboardFocus (true) && focused->isShowing())\n        return;\n\n")

# Written through a scratch file so that the copy changes only when its text does.
file(WRITE "${zirna_gui_basics_copy}/windows/juce_ComponentPeer.cpp.new" "${zirna_component_peer}")
configure_file("${zirna_gui_basics_copy}/windows/juce_ComponentPeer.cpp.new"
               "${zirna_gui_basics_copy}/windows/juce_ComponentPeer.cpp" COPYONLY)
configure_file("${zirna_gui_basics}/juce_gui_basics.cpp" "${zirna_gui_basics_copy}/juce_gui_basics.cpp" COPYONLY)

# The module's own source is not compiled here (targets of other folders still
# compile it); the copy is, finding JUCE's files through the module's folder.
set_source_files_properties("${zirna_gui_basics}/juce_gui_basics.cpp" PROPERTIES HEADER_FILE_ONLY ON)
target_sources(VantrelZirna PRIVATE "${zirna_gui_basics_copy}/juce_gui_basics.cpp")
set_source_files_properties("${zirna_gui_basics_copy}/juce_gui_basics.cpp" PROPERTIES
    INCLUDE_DIRECTORIES "${zirna_gui_basics}"
    SKIP_PRECOMPILE_HEADERS ON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zirna_component_peer_source}")
