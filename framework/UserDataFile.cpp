#include "UserDataFile.h"
#include "XmlFileReader.h"

#include "SpecialFolders.h"

namespace ZEK
{
juce::File UserDataFile::getFolder (const juce::String& company, const juce::String& product, const juce::String& leaf)
{
    const auto base = SpecialFolders::getRoamingApplicationDataFolder();

    if (base == juce::File())
        return {};

    return base.getChildFile (company).getChildFile (product).getChildFile (leaf);
}

juce::File UserDataFile::getDefaultFile (const juce::File& folder, const juce::String& extension)
{
    if (folder == juce::File())
        return {};

    return folder.getChildFile ("Default." + extension);
}

std::unique_ptr<juce::XmlElement> UserDataFile::read (const juce::File& file, const juce::String& extension)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! file.hasFileExtension (extension))
        return nullptr;

    return ZEK::XmlFileReader::parse (file);
}

bool UserDataFile::write (const juce::ValueTree& tree, const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    const auto xml = tree.createXml();

    if (xml == nullptr || ! file.getParentDirectory().createDirectory())
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat()); // declaration, 60 columns, CR LF

    // Written beside the file, then renamed over it: the rename replaces the old
    // file whole or not at all, and a failed write leaves no file behind (the
    // temporary one is deleted).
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
} // namespace ZEK
