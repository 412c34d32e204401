// Fuzzes live-set files: loading any file content is safe.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    const auto file = FuzzSupport::writeScratchFile (data, size, "zekliveset");
    p.liveModel->loadFromFile (file);
    return 0;
}
