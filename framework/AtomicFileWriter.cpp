#include "AtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEK
{
namespace
{
/** The file a write replaces: the file itself, or the one an existing link names. */
juce::File fileToReplace (const juce::File& file)
{
    if (! file.isSymbolicLink())
        return file;

    char resolved[PATH_MAX];

    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return file; // a broken link: the write puts a file in its place

    return juce::File (juce::String::fromUTF8 (resolved));
}

bool writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto written = ::write (fd, data, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        // A full disk or a size limit: the rest does not fit.
        if (written <= 0)
            return false;

        data += written;
        numBytes -= (size_t) written;
    }

    return true;
}
} // namespace

bool AtomicFileWriter::writeXml (const juce::XmlElement& xml, const juce::File& file)
{
    juce::MemoryOutputStream text;
    xml.writeTo (text, juce::XmlElement::TextFormat());
    return write (text.getData(), text.getDataSize(), file);
}

bool AtomicFileWriter::write (const void* data, size_t numBytes, const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    const auto target = fileToReplace (file);

    if (! target.getParentDirectory().isDirectory())
        return false;

    // Named after the file (its start, so a long name still fits) for whoever finds
    // one left by a crash.
    const auto temporary = target.getSiblingFile ("." + target.getFileName().substring (0, 32) + "."
                                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                  + ".tmp");
    const auto temporaryPath = temporary.getFullPathName();

    // A name that is taken (however unlikely) is never written into.
    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (fd < 0)
        return false;

    auto ok = writeAll (fd, static_cast<const char*> (data), numBytes);

    if (struct stat old {}; ok && ::stat (target.getFullPathName().toRawUTF8(), &old) == 0)
        ok = ::fchmod (fd, old.st_mode & 07777) == 0;

    ok = ok && ::fsync (fd) == 0;
    ok = ::close (fd) == 0 && ok;
    ok = ok && ::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! ok)
        ::unlink (temporaryPath.toRawUTF8());

    return ok;
}
} // namespace ZEK
