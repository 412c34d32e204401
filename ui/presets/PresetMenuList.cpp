/*
 * Fills a popup menu from a walked preset folder tree, turning each folder into a nested sub-menu
 * and passing each preset file to the caller's callback.
 */
#include "ui/presets/PresetMenuList.h"

#include "framework/PresetManagerModel.h"

namespace ZEK
{
void PresetMenuList::addFolder (const std::vector<juce::PresetFolderWalk::Entry>& entries, juce::PopupMenu& menu,
                                const juce::File& currentPreset, const AddPreset& addPreset)
{
    for (const auto& entry : entries)
    {
        if (entry.isFolder)
        {
            juce::PopupMenu subMenu;
            addFolder (entry.children, subMenu, currentPreset, addPreset);
            // The folder shows without its order prefix, ticked when the current preset lies
            // anywhere below it.
            menu.addSubMenu (juce::PresetManagerModel::getNameWithoutOrder (entry.file.getFileName()), std::move (subMenu),
                             true, nullptr, currentPreset.isAChildOf (entry.file));
        }
        else
        {
            addPreset (entry.file, menu);
        }
    }
}
} // namespace ZEK
