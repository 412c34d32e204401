// Told when the user cancels an input calibration.
#pragma once

namespace juce
{
/** Receiver of the calibration panel's cancel. Message thread. */
class InputCalibrationListener
{
public:
    virtual ~InputCalibrationListener() = default;

    /** The user pressed "Cancel" on the calibration panel. */
    virtual void calibrationCancelled() = 0;
};
} // namespace juce
