/*
 * Caches the model's factory-preset answer and reuses it while the same file keeps its size and
 * modification time; any difference asks the model again.
 */
#include "FactoryPresetCheck.h"

namespace juce
{
bool FactoryPresetCheck::isFactoryPreset (const PresetManagerModel& model, const File& file)
{
    const auto modification = file.getLastModificationTime();
    const auto size = file.getSize();

    if (checked && file == checkedFile && modification == checkedModification && size == checkedSize)
        return factory;

    factory = model.isFactoryPreset (file);
    checkedFile = file;
    checkedModification = modification;
    checkedSize = size;
    checked = true;
    return factory;
}
} // namespace juce
