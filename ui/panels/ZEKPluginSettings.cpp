/*
 * Reads the settings file once into a value tree, hands out its "gui" child for the size id and
 * writes the whole tree back on save.
 */
#include "ui/panels/ZEKPluginSettings.h"

#include "framework/SpecialFolders.h"
#include "framework/UserDataFile.h"
#include "framework/XmlFileReader.h"

ZEKPluginSettings::ZEKPluginSettings (const juce::File& settingsFile) : file (settingsFile)
{
    // An empty path or an absent file leaves the tree as an empty "settings" node, and so does XML
    // that fails to parse.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    if (auto xml = ZEK::XmlFileReader::parse (file))
        tree = ZEK::XmlFileReader::toValueTree (*xml);
}

juce::File ZEKPluginSettings::getDefaultFile()
{
    const auto roaming = ZEK::SpecialFolders::getRoamingApplicationDataFolder();

    // Without the roaming folder there is no settings file at all, rather than
    // one below the root of the file system.
    if (roaming.getFullPathName().isEmpty())
        return {};

    return roaming.getChildFile ("Vantrel").getChildFile ("Vantrel Zirna").getChildFile ("plugin.settings");
}

juce::ValueTree ZEKPluginSettings::getGuiChild()
{
    return tree.getOrCreateChildWithName (juce::Identifier (guiKey), nullptr);
}

void ZEKPluginSettings::setGuiSize (int id)
{
    getGuiChild().setProperty (juce::Identifier (sizeKey), id, nullptr);
}

int ZEKPluginSettings::getGuiSize()
{
    // The default 2 applies only when the property is absent.
    return getGuiChild().getProperty (juce::Identifier (sizeKey), 2);
}

bool ZEKPluginSettings::save() const
{
    return ZEK::UserDataFile::write (tree, file);
}
