// A hand-moved clock for the editor's millisecond time (hover bubbles), so
// tests of time-outs and gaps need no sleeping.
//   FakeClock clock;          // installed; starts well past 0
//   clock.advance (300.0);    // milliseconds
#pragma once

#include "ui/widgets/EditorClock.h"

class FakeClock
{
public:
    explicit FakeClock (double startMs = 1.0e6)
    {
        now() = startMs;
        ZEK::EditorClock::setSource (&read);
    }

    ~FakeClock() { ZEK::EditorClock::setSource (nullptr); }

    void advance (double ms) noexcept { now() += ms; }
    double getMs() const noexcept { return now(); }

private:
    static double& now() noexcept
    {
        static double ms = 0.0;
        return ms;
    }

    static double read() { return now(); }

    FakeClock (const FakeClock&) = delete;
    FakeClock& operator= (const FakeClock&) = delete;
};
