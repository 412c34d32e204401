// What the module tests share: stereo or mono test signals in host buffers, and
// finding a parameter of the module by its title.
#pragma once

#include "host/BareModule.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

/** Channel buffers as a host holds them: `channels` of `length` samples each. */
class HostBuffers
{
public:
    HostBuffers (int channels, int length) : samples ((size_t) channels, std::vector<float> ((size_t) length))
    {
        for (auto& channel : samples)
            pointers.push_back (channel.data());
    }

    /** Fills every channel with a deterministic signal (a chord and noise), starting at sample `from`. */
    void fillSignal (long from = 0)
    {
        for (size_t ch = 0; ch < samples.size(); ++ch)
            for (size_t i = 0; i < samples[ch].size(); ++i)
            {
                const auto n = (double) from + (double) i;
                const auto hash = (std::uint32_t) (from + (long) i) * 2654435761u + (std::uint32_t) ch * 40503u;
                const auto noise = (double) (hash % 1000) / 1000.0 - 0.5;
                samples[ch][i] = (float) (0.4 * std::sin (n * 0.031 + (double) ch) + 0.2 * std::sin (n * 0.0071) + 0.1 * noise);
            }
    }

    bool allFinite() const
    {
        for (const auto& channel : samples)
            for (auto s : channel)
                if (! std::isfinite (s))
                    return false;

        return true;
    }

    float* const* data() { return pointers.data(); }
    std::vector<float>& channel (int ch) { return samples[(size_t) ch]; }

private:
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

/** The ID of the module's parameter with this title, or -1 when there is none. */
inline Steinberg::Vst::ParamID parameterId (BareModule& module, const std::string& title)
{
    for (const auto& info : module.parameters())
    {
        std::string text;

        for (auto c : info.title)
        {
            if (c == 0)
                break;

            text += (char) c;
        }

        if (text == title)
            return info.id;
    }

    return (Steinberg::Vst::ParamID) -1;
}
