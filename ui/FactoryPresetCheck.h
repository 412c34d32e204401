// Whether the current preset file is a factory preset, for preset bars that ask
// on every tick of their timer.
#pragma once

#include "framework/PresetManagerModel.h"

#include <juce_core/juce_core.h>

namespace juce
{
/**
    Answers PresetManagerModel::isFactoryPreset, reading the file again only
    when its path, size or modification time differs from the last file asked
    about; otherwise the last answer stands. Asking costs two file-status calls
    instead of reading and parsing the preset. Message thread.
*/
class FactoryPresetCheck
{
public:
    /** The model's answer for file, from the last reading when file is unchanged. */
    bool isFactoryPreset (const PresetManagerModel& model, const File& file);

private:
    File checkedFile;
    Time checkedModification;
    int64 checkedSize = -1;
    bool factory = false;
    bool checked = false;
};
} // namespace juce
