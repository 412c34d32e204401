/*
 * Holds a block's parameter changes for the module's process call. add goes through
 * addParameterData, which finds the parameter's queue or appends a new one, then appends the point
 * to it. So each parameter keeps one queue, and its points stay in the order added. Both classes
 * answer queryInterface through answerQuery.
 */
#include "host/ParameterChanges.h"

using namespace Steinberg;

namespace
{
// Hands out self, with a reference added, when the asked ID is the interface's own or FUnknown's;
// any other ID clears the out pointer.
template <typename Interface>
tresult answerQuery (Interface* self, const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        self->addRef();
        *object = self;
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}
} // namespace

void ParameterChanges::add (Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    // The indices are only outputs; add ignores them.
    int32 index = 0;
    int32 pointIndex = 0;
    addParameterData (id, index)->addPoint (offset, value, pointIndex);
}

ParameterChanges::Queue* ParameterChanges::find (Vst::ParamID id, int32& index)
{
    // Linear scan; index is written only when a queue matches.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i].getParameterId() == id)
        {
            index = (int32) i;
            return &queues[i];
        }
    }

    return nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && (size_t) index < queues.size() ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    if (auto* queue = find (id, index))
        return queue;

    // The new queue's index is the old count: with two queues it gets 2. Appending to a std::deque
    // keeps pointers to earlier queues valid.
    index = (int32) queues.size();
    return &queues.emplace_back (id);
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** object)
{
    return answerQuery<Vst::IParameterChanges> (this, iid, object);
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || (size_t) index >= points.size())
        return kResultFalse;

    offset = points[(size_t) index].offset;
    value = points[(size_t) index].value;
    return kResultTrue;
}

tresult PLUGIN_API ParameterChanges::Queue::addPoint (int32 offset, Vst::ParamValue value, int32& index)
{
    // Points are appended unsorted, so offsets stay in the order given.
    index = (int32) points.size();
    points.push_back ({ offset, value });
    return kResultTrue;
}

tresult PLUGIN_API ParameterChanges::Queue::queryInterface (const TUID iid, void** object)
{
    return answerQuery<Vst::IParamValueQueue> (this, iid, object);
}
