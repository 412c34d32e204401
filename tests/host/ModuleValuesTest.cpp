// Parameter values a host sends that are not numbers: a NaN or infinite point in a
// block's parameter changes, the same through the controller's setParamNormalized,
// and a typed "nan" or "inf" through getParamValueByString. None may change a
// parameter, reach a saved project or make the project reopen with another value.
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"
#include "host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Steinberg;

namespace
{
constexpr int32 blockSize = 512;

/** Text as a host passes it to getParamValueByString. */
struct HostText
{
    explicit HostText (const char* text)
    {
        for (size_t i = 0; text[i] != 0 && i + 1 < std::size (chars); ++i)
            chars[i] = (Vst::TChar) text[i];
    }

    Vst::String128 chars {};
};
} // namespace

TEST (ModuleValues, NonFiniteValuesFromEveryHostPathChangeNothingAndNeverReachTheState)
{
    BareModule module (blockSize);
    ASSERT_EQ (module.error(), "");
    auto& controller = module.controller();

    const auto parameters = module.parameters();
    ASSERT_GE (parameters.size(), 55u);

    // A state away from the defaults, so that a value lost to NaN and restored as
    // a default would show.
    for (size_t i = 0; i < parameters.size(); ++i)
        if ((parameters[i].flags & Vst::ParameterInfo::kIsBypass) == 0)
            controller.setParamNormalized (parameters[i].id, (double) ((i * 37) % 100) / 100.0);

    HostBuffers buffers (2, blockSize);
    buffers.fillSignal();
    ASSERT_EQ (module.process (buffers.data(), buffers.data(), blockSize), kResultOk);

    const auto before = module.getState();
    ASSERT_FALSE (before.empty());

    const double notNumbers[] = { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    const char* const notNumberTexts[] = { "nan", "NaN", "-nan", "inf", "-inf", "Infinity" };
    int refusedNan = 0;

    for (const auto& parameter : parameters)
    {
        const auto held = controller.getParamNormalized (parameter.id);

        for (const auto value : notNumbers)
        {
            ParameterChanges changes;
            changes.add (parameter.id, 0, value);
            changes.add (parameter.id, blockSize / 2, value);
            buffers.fillSignal();
            ASSERT_EQ (module.process (buffers.data(), buffers.data(), blockSize, &changes), kResultOk);
            EXPECT_TRUE (buffers.allFinite()) << parameter.id;

            controller.setParamNormalized (parameter.id, value);
            EXPECT_EQ (controller.getParamNormalized (parameter.id), held) << parameter.id << " " << value;
        }

        for (const auto* text : notNumberTexts)
        {
            HostText typed (text);
            Vst::ParamValue result = 0.25;
            const auto answer = controller.getParamValueByString (parameter.id, typed.chars, result);

            // A switch may read any text as off; a number is never taken as NaN.
            EXPECT_TRUE (answer != kResultOk || std::isfinite (result)) << parameter.id << " " << text;
            refusedNan += answer == kResultFalse && text == std::string ("nan") ? 1 : 0;
        }
    }

    // The parameters that read numbers (most of them) refuse "nan" outright.
    EXPECT_GE (refusedNan, 40);

    // Nothing changed: the project saves as before and reopens exactly.
    const auto after = module.getState();
    EXPECT_EQ (after, before);
    ASSERT_EQ (module.setState (after), kResultTrue);
    EXPECT_EQ (module.getState(), before);
}

TEST (ModuleValues, NormalisedValuesOutsideTheRangeAreClamped)
{
    BareModule module (blockSize);
    ASSERT_EQ (module.error(), "");
    const auto mix = parameterId (module, "Mix");
    ASSERT_NE (mix, (Vst::ParamID) -1);

    module.controller().setParamNormalized (mix, 1.5);
    EXPECT_EQ (module.controller().getParamNormalized (mix), 1.0);

    ParameterChanges changes;
    changes.add (mix, 0, -3.0);
    HostBuffers buffers (2, blockSize);
    ASSERT_EQ (module.process (buffers.data(), buffers.data(), blockSize, &changes), kResultOk);

    const auto state = module.getState();
    const std::string text (state.begin(), state.end());
    EXPECT_NE (text.find ("<PARAM id=\"paramMix\" value=\"0.0\"/>"), std::string::npos);
}
