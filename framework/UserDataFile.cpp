/*
 * Works out where user data files live below the roaming application data folder, and reads and
 * writes them as XML. An empty File stands for an unknown location and is passed on, so each later
 * step refuses it. read hands accepted files to XmlFileReader::parse, and write turns a ValueTree
 * into XML for AtomicFileWriter.
 */
#include "UserDataFile.h"
#include "AtomicFileWriter.h"
#include "XmlFileReader.h"

#include "SpecialFolders.h"

namespace ZEK
{
juce::File UserDataFile::getFolder (const juce::String& company, const juce::String& product, const juce::String& leaf)
{
    const auto base = SpecialFolders::getRoamingApplicationDataFolder();

    // With no base folder, an empty File is returned instead of a path, and getDefaultFile, read
    // and write all refuse an empty File.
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

    return AtomicFileWriter::writeXml (*xml, file);
}
} // namespace ZEK
