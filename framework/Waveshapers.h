// Six waveshaping curves, each as a plain function of one sample and as a
// ready-made function object (for example a biquad's state function).
#pragma once

#include <functional>

/** |x| */
float waveshaperAbs (float x) noexcept;
/** 2 max(x, 0): half-wave rectifier with doubled output. */
float waveshaperHalfWaveDouble (float x) noexcept;
/** (e^(1.9305019 x) - 1) 5 */
float waveshaperExp (float x) noexcept;
/** x clamped to -1..1 */
float waveshaperHardClip (float x) noexcept;
/** Cubic soft clip: (x - x³/3) 1.5 inside -1..1, ±1 outside. */
float waveshaperCubicSoftClip (float x) noexcept;
/** tanh(x) */
float waveshaperTanh (float x) noexcept;

/** The curves above as function objects. */
struct Waveshapers
{
    using Function = std::function<float (float)>;

    static const Function abs;
    static const Function halfWaveDouble;
    static const Function exp;
    static const Function hardClip;
    static const Function cubicSoftClip;
    static const Function tanh;
};
