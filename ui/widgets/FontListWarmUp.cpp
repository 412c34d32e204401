#include "ui/widgets/FontListWarmUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ZEK
{
void FontListWarmUp::readSoon()
{
    static std::atomic<bool> posted { false };

    if (posted.exchange (true))
        return;

    // Asking for the families builds the list; a list built already costs nothing.
    juce::MessageManager::callAsync ([] { juce::Font::findAllTypefaceNames(); });
}
} // namespace ZEK
