// Host state: the block format, the instance keys, round trips and malformed blocks.
#include <gtest/gtest.h>

#include "PresetTestProcessor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A throwaway processor is used only to ask its preset manager for the presets folder; every
// helper and test here writes under that folder, and TearDown deletes it.
juce::File presetsFolder()
{
    PresetTestProcessor p;
    return p.presetManager->getPresetsFolder();
}

/** A valid preset file of the test processor, written by the framework itself. */
juce::File writePreset (const juce::String& relativePath, float gain)
{
    PresetTestProcessor p;
    p.set ("gain", gain);
    // The relative path is resolved inside the presets folder, so Factory and User files land in
    // matching subfolders, and createDirectory makes any missing parents.
    const auto file = presetsFolder().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (p.presetManager->savePresetAs (file));
    return file;
}

/** A state block around any text bytes: magic, length, text, zero. */
juce::MemoryBlock blockFromBytes (const void* text, size_t numBytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // Framing is magic, then the byte count of the text alone with the trailing zero excluded,
    // then the text, then a zero; the count written always matches the bytes passed.
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    // For a stream writing into an external block, flush trims the block's size to what was
    // written.
    out.flush();
    return block;
}

juce::MemoryBlock blockFromText (const juce::String& xmlText)
{
    // The UTF-8 byte count is used rather than the character count, so the length field stays
    // right for non-ASCII text.
    return blockFromBytes (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // Parses a block through JUCE's own state reader and returns null when the block is not valid
    // state.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::XmlElement* additionalDataOf (juce::XmlElement& root)
{
    // The instance keys live in the child element whose id attribute is additional_data.
    return root.getChildByAttribute ("id", paramIds::additional_data);
}

/** A literal's bytes, without its terminating zero (the literals hold raw bytes). */
template <size_t N>
std::string bytes (const char (&text)[N])
{
    // N - 1 drops the literal's terminating zero but keeps every other byte, including embedded
    // zeros and high bytes that a plain const char* conversion could cut short.
    return std::string (text, N - 1);
}

struct HostState : public ::testing::Test
{
    // Removes every preset a test wrote, so each test starts from an empty presets folder.
    void TearDown() override { presetsFolder().deleteRecursively(); }
};
} // namespace

TEST_F (HostState, BlockIsMagicLengthSingleLineTextAndZero)
{
    PresetTestProcessor p;
    const auto block = p.save();
    const auto* bytes = static_cast<const char*> (block.getData());

    // The block must be longer than its 9 framing bytes: 4 of magic, 4 of length and 1 trailing
    // zero.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length field, read little-endian, counts only the text, which is the total size minus
    // those 9 bytes.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8-byte header and ends at the trailing zero.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <vantrel_zirna>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST_F (HostState, KeysAfterLoadingAPresetInOrder)
{
    // The preset sits in a subfolder under Factory, so the stored path has more than one folder
    // level.
    const auto file = writePreset ("Factory/FX/Start.vantrel", 3.0f);

    PresetTestProcessor p;
    ASSERT_TRUE (p.presetManager->loadPreset (file, false));

    const auto xml = xmlOf (p.save());
    ASSERT_NE (xml, nullptr);
    auto* keys = additionalDataOf (*xml);
    ASSERT_NE (keys, nullptr);
    // The additional_data element must be the last child of the state root.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1), keys);

    const std::vector<std::pair<const char*, juce::String>> expected {
        { "id", "additional_data" },
        { "preset_version", "1.0.4" },
        { "preset_path", file.getFullPathName() },
        { "preset_changed", "not_changed" },
        { "paramScene", "-1" },
        { "paramSceneGroup", "0" },
        { "gui_last_view", "-1" },
        { "input_mode", "1" },
        { "last_live_set_file", p.liveModel->getDefaultFile().getFullPathName() },
        { "last_midi_mappings_file", p.midiMappingModel->getDefaultFile().getFullPathName() },
    };

    // The count is checked first, then each name and value at its exact position, so adding,
    // dropping or reordering a key fails the test.
    ASSERT_EQ (keys->getNumAttributes(), (int) expected.size());

    for (int i = 0; i < (int) expected.size(); ++i)
    {
        EXPECT_EQ (keys->getAttributeName (i), expected[(size_t) i].first);
        EXPECT_EQ (keys->getAttributeValue (i), expected[(size_t) i].second) << expected[(size_t) i].first;
    }

    // Neither a live set nor mappings are offered, so saving writes neither file.
    EXPECT_FALSE (p.liveModel->getDefaultFile().exists());
    EXPECT_FALSE (p.midiMappingModel->getDefaultFile().exists());

    // The live tree itself carries only what a preset load put there.
    EXPECT_FALSE (p.getAdditionalDataTree().hasProperty (paramIds::gui_last_view));
}

TEST_F (HostState, EditingMarksThePresetChangedAndARestoreKeepsTheMark)
{
    const auto file = writePreset ("Factory/Start.vantrel", 3.0f);
    PresetTestProcessor a;
    a.presetManager->loadPreset (file, false);
    // This edit after loading the preset is what sets the changed mark that the saved block
    // carries.
    a.set ("gain", -4.0f);

    const auto block = a.save();
    EXPECT_EQ (additionalDataOf (*xmlOf (block))->getStringAttribute (paramIds::preset_changed), "changed");

    PresetTestProcessor b;
    b.presetManager->loadPreset (file, false);
    // b loaded the same preset without editing it, so it starts unchanged and the mark can only
    // come from the restored block.
    ASSERT_FALSE (b.presetManager->changed);
    b.restore (block);
    EXPECT_TRUE (b.presetManager->changed);
}

TEST_F (HostState, RoundTripRestoresEveryParameterAndKeyExactly)
{
    const auto file = writePreset ("User/Mine/Lead.vantrel", 5.0f);

    PresetTestProcessor a;
    a.presetManager->loadPreset (file, false);
    a.set ("shape", 2.0f);
    a.set ("echoAmount", 40.0f);  // switches the echo on...
    a.set ("echo", 0.0f);       // ...and the user switches it off again
    // guiLastView and the input mode are instance keys rather than parameters, so they travel in
    // additional_data.
    a.guiLastView = 3;
    a.setInputMode (2);

    const auto block = a.save();

    PresetTestProcessor b;
    b.restore (block);

    // gain was never edited after loading, so 5 comes from the preset, while shape, echoAmount and
    // echo carry the edits.
    EXPECT_EQ (b.get ("gain"), 5.0f);
    EXPECT_EQ (b.get ("shape"), 2.0f);
    EXPECT_EQ (b.get ("echoAmount"), 40.0f);
    EXPECT_EQ (b.get ("echo"), 0.0f);
    EXPECT_EQ (b.guiLastView.load(), 3);
    EXPECT_EQ (b.inputMode.load(), 2);
    EXPECT_TRUE (b.presetManager->changed);
    // The stored full path is restored and, because it names a valid preset, also becomes the
    // manager's current file.
    EXPECT_EQ (b.currentPresetPath, file.getFullPathName());
    EXPECT_EQ (b.presetManager->getCurrentPresetFile(), file);

    // Saving the restored instance gives back the very same block.
    EXPECT_EQ (b.save(), block);
}

TEST_F (HostState, MalformedBlocksChangeNothing)
{
    PresetTestProcessor p;
    p.set ("gain", 7.0f);
    p.guiLastView = 4;
    p.setInputMode (3);
    // Every field is moved away from its default, so a partial restore from any bad block would
    // show up as a difference.
    p.presetManager->changed = true;
    // This is the reference state: after each malformed case, save() must return exactly these
    // bytes.
    const auto before = p.save();

    PresetTestProcessor other;
    // The good block carries gain -9, so accepting any corrupted variant of it would move p's gain
    // away from 7.
    other.set ("gain", -9.0f);
    const auto good = other.save();

    auto withLength = [&good] (juce::uint32 length)
    {
        auto block = good;
        // swapIfBigEndian makes the four bytes copied into the length field little-endian on any
        // host.
        const juce::uint32 le = juce::ByteOrder::swapIfBigEndian (length);
        std::memcpy (block.begin() + 4, &le, 4);
        return block;
    };

    auto replacing = [&good] (const juce::String& from, const std::string& to)
    {
        // Decodes the good block's text after the header, splices the given bytes in place of the
        // first match of the search text, and reframes the result with a correct length, so only
        // the text's bytes are wrong.
        const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (good.getData()) + 8));
        const auto cut = text.indexOf (from);
        EXPECT_GE (cut, 0);
        juce::MemoryBlock xmlBytes;
        // indexOf counts characters, so the prefix is measured as the UTF-8 byte count of the
        // substring before the cut.
        xmlBytes.append (text.toRawUTF8(), (size_t) text.substring (0, cut).getNumBytesAsUTF8());
        xmlBytes.append (to.data(), to.size());
        const auto rest = text.substring (cut + from.length());
        xmlBytes.append (rest.toRawUTF8(), rest.getNumBytesAsUTF8());
        return blockFromBytes (xmlBytes.getData(), xmlBytes.getSize());
    };

    // Keeping half the bytes leaves the length field claiming the full text, which now runs past
    // the end of the block.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock badMagic = good;
    badMagic[3] = 'X';

    const juce::String gainValue = "value=\"-9.0\"";
    struct Case { const char* name; juce::MemoryBlock block; };
    // The cases cover framing (empty, short, bad magic, zero, negative and oversized lengths),
    // invalid UTF-8 (stray, overlong, surrogate, out-of-range and cut sequences) and well-framed
    // text that is not the expected XML.
    const Case cases[] = {
        { "empty", {} },
        { "one byte", juce::MemoryBlock (good.getData(), 1) },
        { "header only", juce::MemoryBlock (good.getData(), 8) },
        { "bad magic", badMagic },
        { "length 0", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "length -1", withLength (0xffffffffu) },
        { "truncated text, length past the end", truncated },
        { "lone continuation byte", replacing (gainValue, bytes ("value=\"\x80\"")) },
        { "overlong slash", replacing (gainValue, bytes ("value=\"\xc0\xaf\"")) },
        { "surrogate", replacing (gainValue, bytes ("value=\"\xed\xa0\x80\"")) },
        { "above U+10FFFF", replacing (gainValue, bytes ("value=\"\xf4\x90\x80\x80\"")) },
        { "cut sequence", replacing (gainValue, bytes ("value=\"\xe2\x82\"")) },
        { "not XML", blockFromText ("<?xml version=\"1.0\"?> <vantrel_zirna><PARAM") },
        { "foreign tag", blockFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <other_product>"
                                        "<PARAM id=\"gain\" value=\"-9.0\"/><PARAM id=\"additional_data\" "
                                        "gui_last_view=\"1\" input_mode=\"1\"/></other_product>") },
        { "tag in other case", blockFromText ("<Vantrel_Zirna><PARAM id=\"gain\" value=\"-9.0\"/></Vantrel_Zirna>") },
    };

    for (const auto& c : cases)
    {
        // Each case goes straight to the host entry point, and afterwards the gain, both keys and
        // the changed mark must all be as before.
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (p.get ("gain"), 7.0f) << c.name;
        EXPECT_EQ (p.guiLastView.load(), 4) << c.name;
        EXPECT_EQ (p.inputMode.load(), 3) << c.name;
        EXPECT_TRUE (p.presetManager->changed) << c.name;
        EXPECT_EQ (p.save(), before) << c.name;
    }

    // A null pointer with a nonzero size must be ignored as well.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (p.save(), before);

    // Control: the unaltered block and valid non-ASCII text are accepted.
    p.restore (replacing (gainValue, bytes ("value=\"-9.0\" note=\"caf\xc3\xa9 \xf0\x9f\x8e\xb8\"")));
    // The note holds valid two- and four-byte UTF-8 sequences, so accepting this block shows that
    // the refusals above come from the bad bytes and not from non-ASCII text as such.
    EXPECT_EQ (p.get ("gain"), -9.0f);
}

TEST_F (HostState, LengthFieldBeyondTheBlockParsesUpToItsEnd)
{
    PresetTestProcessor other;
    other.set ("gain", -6.0f);
    auto block = other.save();
    // The length field claims 1000 bytes more than the block holds; the text is still expected to
    // parse up to the block's end.
    const juce::uint32 tooLong = juce::ByteOrder::swapIfBigEndian ((juce::uint32) block.getSize() + 1000);
    std::memcpy (block.begin() + 4, &tooLong, 4);

    PresetTestProcessor p;
    p.restore (block);
    EXPECT_EQ (p.get ("gain"), -6.0f);
}

TEST_F (HostState, StateWithoutKeysClearsThemToEmptyAndZero)
{
    const auto file = writePreset ("Factory/Start.vantrel", 1.0f);
    PresetTestProcessor p;
    p.presetManager->loadPreset (file, false);

    // This block has no additional_data element at all.
    p.restore (blockFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <vantrel_zirna>"
                              "<PARAM id=\"gain\" value=\"2.0\"/></vantrel_zirna>"));

    EXPECT_EQ (p.get ("gain"), 2.0f);
    // With no stored keys, the path is cleared to empty while the manager's current file stays the
    // preset loaded before the restore.
    EXPECT_TRUE (p.currentPresetPath.isEmpty());
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), file);
    EXPECT_EQ (p.guiLastView.load(), 0);
    EXPECT_EQ (p.inputMode.load(), 0);
    EXPECT_FALSE (p.presetManager->changed);

    // The element now exists in the live tree, holding only its id.
    const auto keys = p.getAdditionalDataTree();
    // The one property is the id itself, and the element is attached under the parameter state
    // root.
    EXPECT_EQ (keys.getNumProperties(), 1);
    EXPECT_EQ (keys.getParent(), p.parameters.state);
}

TEST_F (HostState, RestoredPresetPathBecomesCurrentOnlyWhenItIsAPresetFile)
{
    const auto factory = writePreset ("Factory/Start.vantrel", 1.0f);
    const auto valid = writePreset ("User/Mine/Pad.vantrel", 2.0f);
    // This file has the preset extension and sits in the presets folder but is not a valid preset.
    const auto notAPreset = presetsFolder().getChildFile ("notes.vantrel");
    ASSERT_TRUE (notAPreset.replaceWithText ("keep me"));

    struct Case { juce::String storedPath; juce::String expectedPath; juce::File expectedCurrent; };
    // Only an existing valid preset at an absolute path becomes current; an invalid or missing
    // absolute path keeps its text but leaves the factory preset current, and relative,
    // home-relative or empty paths give an empty path.
    const Case cases[] = {
        { valid.getFullPathName(), valid.getFullPathName(), valid },
        { notAPreset.getFullPathName(), notAPreset.getFullPathName(), factory },
        { presetsFolder().getChildFile ("gone.vantrel").getFullPathName(), presetsFolder().getChildFile ("gone.vantrel").getFullPathName(), factory },
        { "User/Mine/Pad.vantrel", "", factory },
        { "~/Pad.vantrel", "", factory },
        { "", "", factory },
    };

    for (const auto& c : cases)
    {
        PresetTestProcessor p;
        p.presetManager->loadPreset (factory, false);

        auto state = p.parameters.copyState();
        // The path is written straight into a copy of the state, so the block carries exactly this
        // text as a project might store it.
        ZEKAudioProcessorBase::getAdditionalDataTree (state).setProperty (paramIds::preset_path, c.storedPath, nullptr);
        juce::MemoryBlock block;
        // copyXmlToBinary produces a block in JUCE's standard binary format, which restore
        // accepts.
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);

        p.restore (block);
        EXPECT_EQ (p.currentPresetPath, c.expectedPath) << c.storedPath;
        EXPECT_EQ (p.presetManager->getCurrentPresetFile(), c.expectedCurrent) << c.storedPath;

        // The stored text itself travels on with the state.
        EXPECT_EQ (additionalDataOf (*xmlOf (p.save()))->getStringAttribute (paramIds::preset_path), c.storedPath);

        // Whatever the project named, an overwrite only ever reaches the current preset.
        p.presetManager->overwriteCurrentPreset();
        // The non-preset file's text must survive the overwrite in every case.
        EXPECT_EQ (notAPreset.loadFileAsString(), "keep me");
    }
}

TEST_F (HostState, NonFiniteStoredValuesFallBackToDefaults)
{
    PresetTestProcessor p;
    p.set ("gain", 4.0f);

    // "1e300" is finite as text but overflows a float, so it must be refused like nan and the
    // infinities.
    for (const char* text : { "nan", "inf", "-inf", "1e300" })
    {
        p.restore (blockFromText (juce::String ("<vantrel_zirna><PARAM id=\"gain\" value=\"") + text
                                  + "\"/><PARAM id=\"echoAmount\" value=\"12.0\"/></vantrel_zirna>"));
        EXPECT_TRUE (std::isfinite (p.get ("gain"))) << text;
        // Each bad gain leaves gain at 0, while echoAmount from the same block still restores, so
        // a bad value affects only its own parameter.
        EXPECT_EQ (p.get ("gain"), 0.0f) << text;
        EXPECT_EQ (p.get ("echoAmount"), 12.0f) << text;
    }
}

TEST_F (HostState, StoredValuesOutsideTheRangeAreSavedAsTheValuesHeld)
{
    // Each restore starts from the value the stored one clamps to, with no edit
    // pending (the instance was saved since), so the parameter itself does not
    // change: only the saved tree could keep the stray value.
    struct Case { const char* id; const char* stored; float held; };

    // Each stored text lies outside its parameter's range, and the held value is the bound it
    // clamps to; for example, "-300" for gain gives -20 and "1e30" for echoAmount gives 100.
    for (const auto& c : { Case { "echo", "16.0", 1.0f }, Case { "gain", "-300", -20.0f },
                           Case { "shape", "7", 2.0f }, Case { "echoAmount", "1e30", 100.0f } })
    {
        PresetTestProcessor p;
        p.set (c.id, c.held);
        p.save();
        p.restore (blockFromText (juce::String ("<vantrel_zirna><PARAM id=\"") + c.id + "\" value=\""
                                  + c.stored + "\"/></vantrel_zirna>"));
        EXPECT_EQ (p.get (c.id), c.held) << c.id;

        const auto saved = p.save();
        auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr);
        ASSERT_NE (xml->getChildByAttribute ("id", c.id), nullptr) << c.id;
        // The saved tree must hold the clamped value, not the stray text that was restored.
        EXPECT_EQ ((float) xml->getChildByAttribute ("id", c.id)->getDoubleAttribute ("value"), c.held) << c.id;

        // And the saved block restores to itself.
        PresetTestProcessor q;
        q.restore (saved);
        // Restoring the saved block and saving again must give identical bytes, so the clamped
        // state is stable.
        EXPECT_EQ (q.save(), saved) << c.id;
    }
}

TEST_F (HostState, LiveSetAndMappingFilesAreLoadedOnlyFromAbsolutePaths)
{
    PresetTestProcessor source;
    const auto liveFile = source.liveModel->getDefaultFile().getSiblingFile ("Show.zekliveset");
    const auto midiFile = source.midiMappingModel->getDefaultFile().getSiblingFile ("Desk.zekmidi");
    // The models take a file as current only when it parses.
    liveFile.create();
    midiFile.create();
    liveFile.replaceWithText ("<live/>");
    midiFile.replaceWithText ("<midi/>");

    // The first pair uses the absolute paths of the files written above and must load them; the
    // second uses relative paths, which must not lead to those files.
    for (const auto& [livePath, midiPath, expectLoaded] :
         { std::tuple<juce::String, juce::String, bool> { liveFile.getFullPathName(), midiFile.getFullPathName(), true },
           std::tuple<juce::String, juce::String, bool> { "Live/Show.zekliveset", "MIDI/Desk.zekmidi", false } })
    {
        auto state = source.parameters.copyState();
        auto keys = ZEKAudioProcessorBase::getAdditionalDataTree (state);
        keys.setProperty (paramIds::last_live_set_file, livePath, nullptr);
        keys.setProperty (paramIds::last_midi_mappings_file, midiPath, nullptr);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);

        PresetTestProcessor p;
        p.restore (block);
        // Compares the model's current file with the written file, so with relative paths the
        // current files must be something else.
        EXPECT_EQ (p.liveModel->getCurrentFile() == liveFile, expectLoaded) << livePath;
        EXPECT_EQ (p.midiMappingModel->getCurrentFile() == midiFile, expectLoaded) << midiPath;
    }

    // Deletes the folder two levels above the written live-set file, so the model files created
    // here do not outlast the test.
    liveFile.getParentDirectory().getParentDirectory().deleteRecursively();
}
