// The presets listed in a preset bar's menus: building the menus from the
// scanned folders, and finding and stepping through the listed presets.
#pragma once

#include "framework/PresetFolderWalk.h"
#include "ui/presets/PresetMenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iterator>
#include <vector>

namespace ZEK
{
/**
    What both preset bars do with their list of presets (PresetMenuItem, in menu
    order, item IDs counting from 1). Message thread.
*/
class PresetMenuList
{
public:
    /** Adds one preset to a menu (and to the bar's list). */
    using AddPreset = std::function<void (const juce::File& preset, juce::PopupMenu& menu)>;

    /** Adds a scanned folder's entries to menu in their order: a folder as a
        sub-menu named without its order prefix (ticked when it holds
        currentPreset), a preset through addPreset. The presets of a sub-folder
        come before the entries after it. */
    static void addFolder (const std::vector<juce::PresetFolderWalk::Entry>& entries, juce::PopupMenu& menu,
                           const juce::File& currentPreset, const AddPreset& addPreset);

    /** The item ID of the last item whose preset has the full path, or -1. */
    template <typename Items>
    static int findItemId (const Items& items, const juce::String& path)
    {
        auto found = -1;

        for (const auto& item : items)
            if (item.presetFile.getFullPathName() == path)
                found = item.itemId;

        return found;
    }

    /** The item step places (-1 or 1) from the one of currentPath, kept within the
        list (no wrap-around: at an end it is the current one again); null when the
        current preset is not listed. */
    template <typename Items>
    static const juce::PresetMenuItem* neighbour (const Items& items, const juce::String& currentPath, int step)
    {
        const auto id = findItemId (items, currentPath);
        const auto size = (int) std::size (items);

        if (id == -1 || size == 0)
            return nullptr;

        return &*(std::begin (items) + juce::jlimit (0, size - 1, id - 1 + step));
    }
};
} // namespace ZEK
