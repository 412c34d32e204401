// A limit on how long a call into the module may take, for calls that would hang
// a host if they never returned: while a Watchdog lives, a thread of its own
// waits; if the scope is not left in time, it names what hung and ends the test
// program with a failure at once (a hung call cannot be abandoned, and CI must
// not stall until its own time-out).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    /** Starts watching: the scope must be left within `seconds`. */
    Watchdog (double seconds, std::string what) : description (std::move (what))
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

        watcher = std::thread ([this, deadline, seconds]
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (! wake.wait_until (lock, deadline, [this] { return left; }))
            {
                std::fprintf (stderr, "[  HUNG    ] %s: still running after %.0f s; ending the test program\n",
                              description.c_str(), seconds);
                std::fflush (stdout);
                std::fflush (stderr);
                std::_Exit (1);
            }
        });
    }

    /** The scope was left in time. */
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            left = true;
        }

        wake.notify_one();
        watcher.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::string description;
    std::mutex mutex;
    std::condition_variable wake;
    bool left = false;
    std::thread watcher;
};
