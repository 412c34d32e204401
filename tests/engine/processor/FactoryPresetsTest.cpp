// The factory presets shipped in resources/presets: each is a valid preset of the
// product with every parameter inside its range, and a new instance starts from
// "FX/Radide.vantrel" once they are installed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <cmath>
#include <map>

namespace
{
// The source tree's preset folder, taken from the path the build passes in as
// ZIRNA_PRESETS_SOURCE_DIR; the file checks read it directly, and the install tests copy it into
// the installed folder.
const juce::File sourcePresets { ZIRNA_PRESETS_SOURCE_DIR };

// One parameter's legal span in its own units and the step its values must sit on; the checks
// below treat both start and end as inclusive.
struct Range { float start, end, interval; };

/** Every parameter's range and step; switches and choices count their items. */
const std::map<juce::String, Range>& parameterRanges()
{
    // Shared spans reused by many parameters: switches are 0..1 in steps of 1, and the cutoff
    // grids step by 0.1, so a preset value of 250.3 fits the grid but 250.35 does not.
    static const Range onOff { 0, 1, 1 }, gainDb { -20, 20, 1 }, percent { 0, 100, 1 }, bipolar { -100, 100, 1 },
        cutoff { 16, 20000, 0.1f }, lowCutoff { 16, 1500, 0.1f }, rate { 0.05f, 5, 0.01f }, decay { 0, 5000, 1 };

    // Keyed by parameter id; the first test asserts this map holds exactly numParameters entries,
    // so a parameter added without an entry here fails that check, and so does a repeated key,
    // because the map keeps only one entry for it.
    static const std::map<juce::String, Range> ranges {
        { paramIds::paramPower, onOff }, { paramIds::paramZirnaBypass, onOff }, { paramIds::paramAlienBypass, onOff },
        { paramIds::paramStarsBypass, onOff }, { paramIds::paramMoonBypass, onOff },
        { paramIds::paramInput, gainDb }, { paramIds::paramOutput, gainDb },
        { paramIds::paramMix, percent }, { paramIds::paramMagnitude, percent }, { paramIds::paramFilterMode, onOff },
        { paramIds::paramHighPassFilterCutoff, cutoff }, { paramIds::paramLowPassFilterCutoff, cutoff },
        { paramIds::paramDelayHighPassFilterCutoff, lowCutoff }, { paramIds::paramDelayLowPassFilterCutoff, cutoff },
        { paramIds::paramReverbHighPassFilterCutoff, lowCutoff }, { paramIds::paramReverbLowPassFilterCutoff, cutoff },
        { paramIds::paramWowFlutterModulationDepth, percent }, { paramIds::paramWowFlutterWowRate, rate },
        { paramIds::paramWowFlutterFlutterRate, { 5, 12, 0.01f } }, { paramIds::paramWowFlutterModStereo, percent },
        { paramIds::paramWowFlutterBlend, percent }, { paramIds::paramModFXModulationAmount, percent },
        { paramIds::paramModFXMode, { 0, 2, 1 } }, { paramIds::paramModFXChorusFrequency, rate },
        { paramIds::paramModFXChorusFeedback, percent }, { paramIds::paramModFXChorusStereo, percent },
        { paramIds::paramModFXPhaserFrequency, { -20, 20, 0.01f } }, { paramIds::paramModFXPhaserStereo, percent },
        { paramIds::paramModFXPhaserMix, percent }, { paramIds::paramModFXFlangerFeedback, bipolar },
        { paramIds::paramModFXFlangerFrequency, rate }, { paramIds::paramModFXFlangerStereo, percent },
        { paramIds::paramDelayMode, onOff }, { paramIds::paramDelayMix, percent },
        { paramIds::paramTapeDelayTime, { 0, 2000, 1 } }, { paramIds::paramTapeDelayNote, { 0, 18, 1 } },
        { paramIds::paramTapeDelayDamping, bipolar }, { paramIds::paramTapeDelayFeedback, percent },
        { paramIds::paramTapeDelayStereoOffset, { 0, 30, 1 } }, { paramIds::paramTapeDelaySync, onOff },
        { paramIds::paramGranularDelayReverse, onOff }, { paramIds::paramGranularDelayDetune, percent },
        { paramIds::paramGranularDelayFeedback, percent }, { paramIds::paramGranularDelayGrainSize, { 50, 250, 1 } },
        { paramIds::paramGranularDelayGrainCount, { 1, 64, 1 } }, { paramIds::paramReverbMode, onOff },
        { paramIds::paramReverbMix, percent }, { paramIds::paramHallReverbModDepth, percent },
        { paramIds::paramHallReverbDamping, bipolar }, { paramIds::paramHallReverbDecay, decay },
        { paramIds::paramHallReverbSize, percent }, { paramIds::paramShimmerBrightness, percent },
        { paramIds::paramShimmerPitch, { -12, 12, 1 } }, { paramIds::paramShimmerDecay, decay },
        { paramIds::paramShimmerSize, percent },
    };
    // Returns the same function-local static on every call, so iterators taken from separate
    // calls, as in the find and end comparison below, belong to one map.
    return ranges;
}

juce::Array<juce::File> factoryPresets()
{
    // Recursive search under Factory with the pattern "*", so files of any extension are
    // collected; the extension is checked later for each file, so a stray file fails the test
    // instead of being skipped.
    auto files = sourcePresets.getChildFile ("Factory").findChildFiles (juce::File::findFiles, true, "*");
    // Sorted so that failures and traces appear in a stable order from run to run.
    files.sort();
    return files;
}

/** The installed presets folder, as the install step fills it. */
juce::File installedPresets()
{
    // The fixture deletes this folder recursively before and after each test, so the tests depend
    // on XDG_DATA_HOME pointing at a location they own.
    return juce::File (juce::String (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Vantrel/Vantrel Zirna/Presets");
}

// Empties the installed presets folder before and after each test, so every test starts with no
// installed presets unless it copies them in, and it leaves none behind for the next test.
struct InstalledPresets : public ::testing::Test
{
    void SetUp() override { installedPresets().deleteRecursively(); }
    void TearDown() override { installedPresets().deleteRecursively(); }
};
} // namespace

TEST (FactoryPresets, EveryFileIsAValidPresetWithEveryParameterInRange)
{
    // Checks the range table itself: there must be one range for each parameter counted in
    // paramIds.
    ASSERT_EQ (parameterRanges().size(), (size_t) paramIds::numParameters);

    const auto files = factoryPresets();
    // At least 8 files here and at least 3 folders after the loop, so an empty or half-copied
    // preset tree fails instead of passing with nothing checked.
    ASSERT_GE (files.size(), 8);
    // The processor finds its initial preset by this path, so the file must exist in the source
    // tree.
    EXPECT_TRUE (sourcePresets.getChildFile ("Factory/FX/Radide.vantrel").existsAsFile());

    juce::StringArray folders;

    for (const auto& file : files)
    {
        // Tags every failure in this iteration with the preset's relative path, such as
        // "Factory/FX/Radide.vantrel".
        SCOPED_TRACE (file.getRelativePathFrom (sourcePresets).toStdString());
        // Collects each distinct parent folder name for the folder-count check after the loop.
        folders.addIfNotAlreadyThere (file.getParentDirectory().getFileName());
        EXPECT_TRUE (file.hasFileExtension ("vantrel"));

        const auto text = file.loadFileAsString();
        // Exact text prefix: the XML declaration, one blank line, and the root tag with type
        // "factory", each line ending in CRLF.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<vantrel_zirna type=\"factory\">\r\n"));
        // Once every CRLF pair is removed, no lone CR or LF may remain, so the file uses CRLF
        // endings only. For example, "a\r\nb\n" becomes "ab\n", which still contains '\n' and
        // fails.
        EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));

        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), paramIds::vantrel_zirna);
        // Reads the attribute at index 0, so "factory" must be the root's first attribute, not
        // merely present somewhere on it.
        EXPECT_EQ (xml->getAttributeValue (0), "factory");

        std::map<juce::String, float> values;
        // Counts additional_data children; each preset must have exactly one.
        int numAdditional = 0;

        for (auto* child : xml->getChildIterator())
        {
            EXPECT_EQ (child->getTagName(), "PARAM");
            const auto id = child->getStringAttribute ("id");

            // The additional_data element is not a parameter; it may carry only its id and the
            // preset version, which is why exactly two attributes are allowed.
            if (id == paramIds::additional_data)
            {
                ++numAdditional;
                EXPECT_EQ (child->getStringAttribute (paramIds::preset_version), "1.0.4");
                EXPECT_EQ (child->getNumAttributes(), 2);
                continue;
            }

            const auto range = parameterRanges().find (id);
            // ASSERT returns from the whole test body at the first unknown id, before the end
            // iterator could be dereferenced below.
            ASSERT_NE (range, parameterRanges().end()) << id;
            // Each id may appear only once in a preset; a repeated id fails here, and its second
            // value still overwrites the first in values.
            EXPECT_EQ (values.count (id), 0u) << id;

            // A missing or unparsable value attribute reads as NaN, which then fails the
            // finiteness check instead of passing silently as 0.
            const auto value = (float) child->getDoubleAttribute ("value", std::nan (""));
            values[id] = value;
            EXPECT_TRUE (std::isfinite (value)) << id;
            EXPECT_GE (value, range->second.start) << id;
            EXPECT_LE (value, range->second.end) << id;

            // On the parameter's own grid, so a load keeps the value exactly.
            const auto steps = (value - range->second.start) / range->second.interval;
            // The step count must lie within 0.001 of a whole number. For example, a cutoff of
            // 250.3 with start 16 and interval 0.1 gives (250.3 - 16) / 0.1 = 2343 steps and
            // passes, while 250.35 gives 2343.5 and fails.
            EXPECT_NEAR (steps, std::round (steps), 1.0e-3f) << id;
        }

        // Exactly one additional_data child per preset.
        EXPECT_EQ (numAdditional, 1);
        // Repeated ids are already rejected, so this count requires every parameter to be present;
        // a preset that omits one fails here.
        EXPECT_EQ ((int) values.size(), paramIds::numParameters);

        // A mode is switched on exactly when its amount is above 0.
        for (const auto& [amount, onSwitch] : { std::pair { paramIds::paramWowFlutterModulationDepth, paramIds::paramZirnaBypass },
                                                std::pair { paramIds::paramModFXModulationAmount, paramIds::paramAlienBypass },
                                                std::pair { paramIds::paramDelayMix, paramIds::paramStarsBypass },
                                                std::pair { paramIds::paramReverbMix, paramIds::paramMoonBypass } })
            EXPECT_EQ (values[onSwitch], values[amount] > 0.0f ? 1.0f : 0.0f) << amount;
    }

    // The presets must be spread over at least three distinct folders.
    EXPECT_GE (folders.size(), 3);
}

TEST_F (InstalledPresets, NewInstanceStartsFromTheInitialFactoryPreset)
{
    // Copies the whole source preset tree, not only Factory, so the initial preset ends up at
    // Factory/FX/Radide.vantrel under the installed folder.
    ASSERT_TRUE (sourcePresets.copyDirectoryTo (installedPresets()));
    const auto initial = installedPresets().getChildFile ("Factory/FX/Radide.vantrel");
    ASSERT_TRUE (initial.existsAsFile());

    auto pOwner = std::make_unique<VantrelZirnaAudioProcessor>(); // the chain is too large for the stack
    auto& p = *pOwner;
    // Construction alone has loaded the initial preset from its installed path, and both the
    // preset manager and the processor record that path with no change flagged.
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), initial);
    EXPECT_EQ (p.currentPresetPath, initial.getFullPathName());
    EXPECT_FALSE (p.presetManager->changed);

    const auto xml = juce::parseXML (initial);
    ASSERT_NE (xml, nullptr);

    // Each parameter the tree exposes must hold exactly the value stored in the preset; an id with
    // no raw value is skipped.
    for (const auto* id : paramIds::allParameters)
    {
        if (auto* value = p.parameters.getRawParameterValue (*id))
        {
            EXPECT_FLOAT_EQ (value->load(), (float) xml->getChildByAttribute ("id", *id)->getDoubleAttribute ("value")) << *id;
        }
    }

    // The instance keys right after construction.
    juce::MemoryBlock block;
    // The state is binary; getXmlFromBinary turns it back into XML so the additional_data
    // attributes can be read.
    p.getStateInformation (block);
    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (state, nullptr);
    const auto* keys = state->getChildByAttribute ("id", paramIds::additional_data);
    ASSERT_NE (keys, nullptr);
    // These are the keys a new instance writes: the initial preset's path, the unchanged flag, and
    // the scene, scene group, last view and input mode in their stored string forms.
    EXPECT_EQ (keys->getStringAttribute (paramIds::preset_path), initial.getFullPathName());
    EXPECT_EQ (keys->getStringAttribute (paramIds::preset_changed), "not_changed");
    EXPECT_EQ (keys->getStringAttribute (paramIds::paramScene), "-1");
    EXPECT_EQ (keys->getStringAttribute (paramIds::paramSceneGroup), "0");
    EXPECT_EQ (keys->getStringAttribute (paramIds::gui_last_view), "-1");
    EXPECT_EQ (keys->getStringAttribute (paramIds::input_mode), "1");
}

// The initial preset is found by its path: renaming it would leave every later
// instance without it, so it keeps its name.
TEST_F (InstalledPresets, TheInitialPresetKeepsItsNameForEveryLaterInstance)
{
    ASSERT_TRUE (sourcePresets.copyDirectoryTo (installedPresets()));
    const auto initial = installedPresets().getChildFile ("Factory/FX/Radide.vantrel");

    auto first = std::make_unique<VantrelZirnaAudioProcessor>();
    ASSERT_EQ (first->presetManager->getCurrentPresetFile(), initial);
    // The rename of the initial preset returns false; the original file stays in place and no
    // renamed sibling is created.
    EXPECT_FALSE (first->presetManager->renameCurrentPreset ("My Radide"));
    EXPECT_TRUE (initial.existsAsFile());
    EXPECT_FALSE (initial.getSiblingFile ("My Radide.vantrel").exists());

    // A second instance still starts from the same file and reports no change.
    auto later = std::make_unique<VantrelZirnaAudioProcessor>();
    EXPECT_EQ (later->presetManager->getCurrentPresetFile(), initial);
    EXPECT_FALSE (later->presetManager->changed);
}

TEST_F (InstalledPresets, WithoutTheInitialPresetEveryParameterKeepsItsDefault)
{
    // No presets are copied in this test, so the cleared installed folder has no initial preset to
    // load.
    auto pOwner = std::make_unique<VantrelZirnaAudioProcessor>(); // the chain is too large for the stack
    auto& p = *pOwner;
    // With nothing to load, the manager points at Default.zekpreset in the installed folder, and
    // the processor's preset path stays empty.
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), installedPresets().getChildFile ("Default.zekpreset"));
    EXPECT_TRUE (p.currentPresetPath.isEmpty());

    // Compared in normalised 0..1 form; getName (100) labels any failing parameter.
    for (auto* parameter : p.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (100);
}

TEST_F (InstalledPresets, StateRoundTripOfTheProductKeepsSwitchesAndAmountsAsSaved)
{
    ASSERT_TRUE (sourcePresets.copyDirectoryTo (installedPresets()));

    auto aOwner = std::make_unique<VantrelZirnaAudioProcessor>(); // the chain is too large for the stack
    auto& a = *aOwner;

    // The host's parameter list must match numParameters, since the comparison below walks
    // allParameters.
    ASSERT_EQ (a.getParameters().size(), paramIds::numParameters);

    // Every parameter away from the initial preset, with each mode's amount raised and
    // its switch then turned off by hand.
    for (auto* parameter : a.getParameters())
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.75f : 0.25f);

    // The loop above sends values below 0.5 to 0.75 and all others to 0.25, so every parameter
    // moves. The four switches are turned off only afterwards, because raising an amount switches
    // its mode back on.
    for (const auto* onSwitch : { &paramIds::paramZirnaBypass, &paramIds::paramAlienBypass,
                                  &paramIds::paramStarsBypass, &paramIds::paramMoonBypass })
        a.parameters.getParameter (*onSwitch)->setValueNotifyingHost (0.0f);

    // A field outside the parameter tree that is also saved in the state, so the round trip covers
    // it.
    a.guiLastView = 2;
    juce::MemoryBlock block;
    a.getStateInformation (block);

    auto bOwner = std::make_unique<VantrelZirnaAudioProcessor>(); // the chain is too large for the stack
    auto& b = *bOwner;
    // b has already loaded the initial preset on construction; restoring must replace every value
    // it loaded.
    b.setStateInformation (block.getData(), (int) block.getSize());

    // Exact equality of raw values, including the switches left off while their amounts are
    // raised.
    for (const auto* id : paramIds::allParameters)
        EXPECT_EQ (b.parameters.getRawParameterValue (*id)->load(), a.parameters.getRawParameterValue (*id)->load()) << *id;

    juce::MemoryBlock again;
    b.getStateInformation (again);
    // Saving b again must produce byte-identical state, so a restore followed by a save neither
    // loses nor adds anything, guiLastView included.
    EXPECT_EQ (again, block);
}
