// Fuzzes preset files: validating and loading any file content is safe.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    const auto file = FuzzSupport::writeScratchFile (data, size, "vantrel");
    p.presetManager->isValidPresetFile (file);
    p.presetManager->loadPreset (file, true);
    FuzzSupport::processOneBlock();
    return 0;
}
