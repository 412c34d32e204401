#include "ZEKPluginSettings.h"

#include "framework/SpecialFolders.h"
#include "framework/XmlFileReader.h"

ZEKPluginSettings::ZEKPluginSettings (const juce::File& settingsFile) : file (settingsFile)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    if (auto xml = ZEK::XmlFileReader::parse (file))
        tree = juce::ValueTree::fromXml (*xml);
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
    return getGuiChild().getProperty (juce::Identifier (sizeKey), 2);
}

bool ZEKPluginSettings::save() const
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    const auto xml = tree.createXml();

    if (xml == nullptr || ! file.getParentDirectory().createDirectory())
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat()); // declaration, 60 columns, CR LF

    // Written beside the file, then renamed over it: the rename replaces the old
    // file whole or not at all. A failed write deletes the temporary file.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The stream does not report a short write (a full disk), so the size is checked.
    if (temporary.getFile().getSize() != (juce::int64) text.getDataSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
