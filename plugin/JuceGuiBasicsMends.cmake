# JUCE's GUI module is built from a copy of JUCE 7.0.5's juce_gui_basics.cpp that
# includes mended copies of its X11 windowing and component-peer sources, and every
# other source from the module's folder, as before. Every program here that
# compiles the module gets the copy (the plug-in's shared code and the VST3 host
# test). As with the VST3 wrapper, a copy without the text that a mend replaces (or
# with it more than once) stops the configuration.
# 1. JUCE kept one screen position for the parent of every window embedded in a
#    window of another program (an editor in a host's window): that of the window
#    whose geometry it had read last. With the editors of two instances open in one
#    host, both editors were placed on the screen at the host window of whichever
#    had been updated last. The editor in front in JUCE's window order then seemed
#    to cover the other, and the pointer over the other was mapped to it: a wheel
#    step over one editor turned the knob at the same place in the other (of the
#    other instance), the pointer at rest showed that knob's hint and value bubble
#    in the other editor, and a press read with the pointer's arrival (a quick
#    click after a menu, when JUCE reads the button from the server) went to the
#    other editor, where a dialog's cover swallowed it. Each window now keeps the
#    position of its own parent, read with its own geometry (when the window is
#    configured or reparented, the pointer enters it or a button is released in
#    it, as before). This mend changes only windows embedded in another program's
#    window, which only the plug-in's editor is.
# 2. When a window got the keyboard back from the window system, JUCE handed it to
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
set(zirna_linux_windowing_source "${zirna_gui_basics}/native/juce_linux_Windowing.cpp")
set(zirna_component_peer_source "${zirna_gui_basics}/windows/juce_ComponentPeer.cpp")
file(READ "${zirna_gui_basics}/juce_gui_basics.cpp" zirna_gui_basics_module)
file(READ "${zirna_linux_windowing_source}" zirna_linux_windowing)
file(READ "${zirna_component_peer_source}" zirna_component_peer)

# 1.
zirna_mend(zirna_linux_windowing "X11 peer's window handles (juce_linux_Windowing.cpp)"
    "    ::Window windowH = {}, parentWindow = {};\n"
    "    ::Window windowH = {}, parentWindow = {};\n    Point<int> parentScreenPosition; // of parentWindow, in physical pixels\n")
zirna_mend(zirna_linux_windowing "X11 peer's updateWindowBounds (juce_linux_Windowing.cpp)"
    "        auto physicalBounds = XWindowSystem::getInstance()->getWindowBounds (windowH, parentWindow);\n"
    "        auto physicalBounds = XWindowSystem::getInstance()->getWindowBounds (windowH, parentWindow);\n\n        // Set by that call for this window only; kept while it cannot be read.\n        if (parentWindow != 0 && ! physicalBounds.isEmpty())\n            parentScreenPosition = XWindowSystem::getInstance()->getPhysicalParentScreenPosition();\n")
zirna_mend(zirna_linux_windowing "X11 peer's getScreenPosition (juce_linux_Windowing.cpp)"
    "        auto physicalParentPosition = XWindowSystem::getInstance()->getPhysicalParentScreenPosition();\n"
    "        auto physicalParentPosition = parentScreenPosition;\n")

# 2.
zirna_mend(zirna_component_peer "ComponentPeer::handleFocusGain (juce_ComponentPeer.cpp)"
    "void ComponentPeer::handleFocusGain()\n{\n"
    "void ComponentPeer::handleFocusGain()\n{\n    // A component of this window that has taken the keyboard since keeps it.\n    if (auto* focused = Component::getCurrentlyFocusedComponent();\n        focused != nullptr && component.hasKeyboardFocus (true) && focused->isShowing())\n        return;\n\n")

# The copy names each file of the module's folder that it includes by its full path,
# and the mended ones by their copies' names, found beside it.
string(REGEX MATCHALL "#include \"[^\"]+\"" zirna_gui_basics_includes "${zirna_gui_basics_module}")
list(REMOVE_DUPLICATES zirna_gui_basics_includes)
foreach(zirna_include IN LISTS zirna_gui_basics_includes)
    string(REGEX REPLACE "^#include \"(.+)\"$" "\\1" zirna_included "${zirna_include}")
    if(EXISTS "${zirna_gui_basics}/${zirna_included}")
        string(REPLACE "${zirna_include}" "#include \"${zirna_gui_basics}/${zirna_included}\""
               zirna_gui_basics_module "${zirna_gui_basics_module}")
    endif()
endforeach()
zirna_mend(zirna_gui_basics_module "include of the X11 windowing (juce_gui_basics.cpp)"
    "#include \"${zirna_linux_windowing_source}\""
    "#include \"juce_linux_Windowing.cpp\"")
zirna_mend(zirna_gui_basics_module "include of the component peer (juce_gui_basics.cpp)"
    "#include \"${zirna_component_peer_source}\""
    "#include \"juce_ComponentPeer.cpp\"")

zirna_write_copies("${zirna_gui_basics_copy_dir}"
    "juce_gui_basics.cpp:zirna_gui_basics_module"
    "juce_linux_Windowing.cpp:zirna_linux_windowing"
    "juce_ComponentPeer.cpp:zirna_component_peer")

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
    "${zirna_gui_basics}/juce_gui_basics.cpp" "${zirna_linux_windowing_source}" "${zirna_component_peer_source}")
