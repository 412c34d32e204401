// A block's parameter changes as a host hands them to IAudioProcessor::process:
// one queue per parameter, each with its points (sample offset, normalised value)
// in the order added. Everything is built before the block; reading it during
// process allocates nothing.
#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <deque>

class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    /** Adds a point to the parameter's queue (made on its first point). */
    void add (Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

    /** Drops every queue. */
    void clear() { queues.clear(); }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

private:
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit Queue (Steinberg::Vst::ParamID parameter) : id (parameter) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override;

        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    private:
        struct Point { Steinberg::int32 offset; Steinberg::Vst::ParamValue value; };
        Steinberg::Vst::ParamID id;
        std::deque<Point> points;
    };

    Queue* find (Steinberg::Vst::ParamID id, Steinberg::int32& index);

    std::deque<Queue> queues;
    std::atomic<Steinberg::uint32> references { 1 };
};
