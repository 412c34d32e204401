// A damaged project through the module's VST3 interface: the state bytes reach
// IComponent::setState exactly as a host hands them over. A block that does not
// hold what its headers claim is refused and changes nothing (parameters,
// preset, power); any block at all leaves the plug-in processing audio and able
// to restore its own state exactly.
#include "host/ByteStream.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<char>;

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    plugin.getExtensions (visitor);
    return visitor.component;
}

/** The plug-in as a host reaches it when it saves or loads a project. */
class Component
{
public:
    explicit Component (juce::AudioPluginInstance& p) : plugin (p), component (componentOf (p)) {}

    bool valid() const { return component != nullptr; }

    Steinberg::tresult setState (const Bytes& bytes, Steinberg::int32 largestRead = 0x7fffffff)
    {
        ByteStream stream (bytes.data(), bytes.size(), largestRead);
        return component->setState (&stream);
    }

    Bytes getState()
    {
        ByteStream stream;
        EXPECT_EQ (component->getState (&stream), Steinberg::kResultOk);
        return stream.data();
    }

    /** Processes a block of a full-scale square; true when every output sample is finite. */
    bool processesFinitely()
    {
        juce::AudioBuffer<float> buffer (2, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, (i / 32) % 2 == 0 ? 1.0f : -1.0f);

        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }

private:
    juce::AudioPluginInstance& plugin;
    Steinberg::Vst::IComponent* component;
};

std::unique_ptr<juce::AudioPluginInstance> preparedPlugin()
{
    auto plugin = HostedPlugin::load (48000.0, 256);

    if (plugin != nullptr)
        plugin->prepareToPlay (48000.0, 256);

    return plugin;
}

/** Sets every parameter of the plug-in (not the wrapper's bypass) from the seed. */
void setParameters (juce::AudioPluginInstance& plugin, int seed)
{
    juce::Random random (seed);

    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());
}

void setField (Bytes& b, size_t at, uint64_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (size_t) i] = (char) (value >> (8 * (bigEndian ? bytes - 1 - i : i)));
}
} // namespace

TEST (Vst3HostState, RefusesEveryStateThatDoesNotHoldWhatItsHeadersClaim)
{
    auto plugin = preparedPlugin();
    auto donor = preparedPlugin();
    ASSERT_TRUE (plugin != nullptr && donor != nullptr);
    Component target (*plugin), source (*donor);
    ASSERT_TRUE (target.valid() && source.valid());

    // The state to keep, and another instance's state to damage: a damaged copy that
    // slipped through would show as changed parameters.
    setParameters (*plugin, 1);
    plugin->getParameters()[0]->setValueNotifyingHost (0.0f); // power off
    const auto kept = target.getState();
    setParameters (*donor, 2);
    const auto other = source.getState();

    // The module saves the VST2-compatible form: "VstW" header, bank record, XML block,
    // then the wrapper's private data and its size.
    ASSERT_GT (other.size(), 16u + 160u + 64u);
    ASSERT_EQ (Bytes (other.begin(), other.begin() + 4), (Bytes { 'V', 's', 't', 'W' }));

    std::vector<std::pair<std::string, Bytes>> damaged;

    for (size_t cut = 0; cut < 64; ++cut)
        damaged.push_back ({ "cut to " + std::to_string (cut), Bytes (other.begin(), other.begin() + (long) cut) });

    for (size_t cut = other.size() - 64; cut < other.size(); ++cut)
        damaged.push_back ({ "cut to " + std::to_string (cut), Bytes (other.begin(), other.begin() + (long) cut) });

    struct Field { const char* name; size_t at; int bytes; bool bigEndian; };
    const Field fields[] = {
        { "header size", 4, 4, true },
        { "bank size", 20, 4, true },
        { "chunk size", 16 + 156, 4, true },
        { "XML length", 16 + 160 + 4, 4, false },
        { "private data size", other.size() - 15 - 8, 8, false },
    };
    const uint64_t lengths[] = { 0, 1, 5, 0x7fffffff, 0x7fffffffffffffff, 0xffffffffffffffff, 0x80000000 };

    for (const auto& field : fields)
    {
        for (const auto length : lengths)
        {
            auto b = other;
            setField (b, field.at, length, field.bytes, field.bigEndian);

            if (b != other)
                damaged.push_back ({ std::string (field.name) + " = " + std::to_string (length), b });
        }
    }

    for (const auto& [what, bytes] : damaged)
    {
        EXPECT_EQ (target.setState (bytes), Steinberg::kResultFalse) << what;
        ASSERT_EQ (target.getState(), kept) << what;
    }

    EXPECT_TRUE (target.processesFinitely());
    EXPECT_EQ (plugin->getParameters()[0]->getValue(), 0.0f) << "power stays off";
}

TEST (Vst3HostState, RestoresWholeStatesHandedOverInPiecesOrFollowedByGarbage)
{
    auto plugin = preparedPlugin();
    auto donor = preparedPlugin();
    ASSERT_TRUE (plugin != nullptr && donor != nullptr);
    Component target (*plugin), source (*donor);

    setParameters (*donor, 3);
    const auto other = source.getState();

    auto followed = other;
    for (int i = 0; i < 1000; ++i)
        followed.push_back ((char) (i * 37));

    ASSERT_EQ (target.setState (followed), Steinberg::kResultTrue);
    EXPECT_EQ (target.getState(), other);

    // A host stream that hands the bytes over a few at a time.
    setParameters (*plugin, 4);
    ASSERT_EQ (target.setState (other, 7), Steinberg::kResultTrue);
    EXPECT_EQ (target.getState(), other);
}

TEST (Vst3HostState, AnyBitFlippedStateLeavesThePluginWorking)
{
    auto plugin = preparedPlugin();
    ASSERT_NE (plugin, nullptr);
    Component target (*plugin);

    setParameters (*plugin, 5);
    const auto original = target.getState();

    // One bit of every byte in turn: some flips give another valid state (a digit of
    // a value), most a refused one; none may break the plug-in.
    for (size_t i = 0; i < original.size(); ++i)
    {
        auto flipped = original;
        flipped[i] = (char) (flipped[i] ^ (1 << (i % 8)));
        target.setState (flipped);

        if (i % 64 == 0)
            ASSERT_TRUE (target.processesFinitely()) << "byte " << i;
    }

    ASSERT_TRUE (target.processesFinitely());
    const auto own = target.getState();
    ASSERT_EQ (target.setState (own), Steinberg::kResultTrue);
    EXPECT_EQ (target.getState(), own);

    ASSERT_EQ (target.setState (original), Steinberg::kResultTrue);
    EXPECT_EQ (target.getState(), original);
}
