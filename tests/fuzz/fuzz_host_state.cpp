// Fuzzes the host state block: whatever a project file holds, restoring it
// must neither crash nor put a non-finite sample into the output.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    p.setStateInformation (data, (int) size);
    FuzzSupport::processOneBlock();

    // A state written after the restore must restore again.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}
