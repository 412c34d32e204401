#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the test suite, the VST3 host test and the module tests (both against the
#      module built the same way) with the address and undefined-behaviour
#      sanitizers, and the fuzzers
#      (host state, the state through the module's VST3 interface, preset,
#      live-set and mapping files), each run for a bounded time from a seed corpus
#      the project generates;
#   2. the threaded tests built with the thread sanitizer, among them the module
#      test that restores and saves states on a host thread while automated audio
#      runs on another (30 s);
#   3. the release build: every test, the VST3 host test and the tools.
# Any failure or sanitizer report stops the run with a non-zero status.
# Every test run has a virtual X display of its own (xvfb-run), so editor tests
# that open windows run everywhere; without one they would be skipped.
# ZIRNA_QUICK=1 skips stages 1 and 2; ZIRNA_FUZZ_SECONDS sets the fuzzing time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${ZIRNA_FUZZ_SECONDS:-60}"

"$root/scripts/deps.sh"

# Sanitizer reports name file and line through LLVM's symbolizer (Debian's llvm-14).
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp:external_symbolizer_path=$symbolizer"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp:external_symbolizer_path=$symbolizer"
# Editor tests that need a display fail, rather than skip, without one.
export ZIRNA_REQUIRE_DISPLAY=1

# Runs a command with a virtual X display: 24-bit, as JUCE's windows need, and
# never reset (a server resets when its last client leaves, and tests running
# side by side would lose or be refused their connection in that moment).
with_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# Prints how long a step took: wall-clock time and the processor time of
# everything it ran.
timed() {
    local TIMEFORMAT="   $1: %0lR wall, %0lU user + %0lS sys"
    shift
    time "$@"
}

# The release build is configured first: its artwork generator (a build tool,
# the same in every configuration) draws the pictures of the sanitizer builds too.
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
timed "artwork generator" cmake --build "$build" --target zirna_artwork -j "$jobs"
generator="$build/resources/zirna_artwork_artefacts/Release/zirna_artwork"
[ -x "$generator" ] || { echo "test.sh: the artwork generator is not at $generator" >&2; exit 1; }
artwork_generator=(-DZIRNA_ARTWORK_GENERATOR="$generator")

if [ "${ZIRNA_QUICK:-0}" != "1" ]; then
    echo "== Address and undefined-behaviour sanitizers, fuzzers"
    asan="$root/build/asan"
    cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Sanitize \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZIRNA_SANITIZE="address;undefined" -DZIRNA_FUZZ=ON -DZIRNA_BUILD_TOOLS=OFF "${artwork_generator[@]}"
    timed "build" cmake --build "$asan" --target zirna_tests zirna_host_tests zirna_module_tests zirna_fuzzers -j "$jobs"
    # Every test of the suite but the ten-minute soak, and the VST3 host test against
    # the module built with the same sanitizers. The host test's editor runs (whole
    # editors in host windows, audio running beside them) take minutes each with the
    # sanitizers; they run in the release stage.
    (cd "$asan" && timed "tests" with_display ctest --output-on-failure -j "$jobs" -E 'Soak|Vst3.*OnDesktop')

    timed "fuzzers" "$root/scripts/fuzz.sh" "$asan" "$fuzz_seconds"

    echo "== Thread sanitizer: threaded tests"
    # A test program of the threaded tests alone, on the shared code built with
    # the thread sanitizer, and the module tests against the module built the same way:
    # the host-thread calls beside audio, the release orders and the state calls made
    # while the host's UI thread waits, each under a watchdog.
    tsan="$root/build/tsan"
    cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Sanitize \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZIRNA_SANITIZE=thread -DZIRNA_BUILD_TOOLS=OFF -DZIRNA_THREADED_TESTS_ONLY=ON "${artwork_generator[@]}"
    timed "build" cmake --build "$tsan" --target zirna_tests zirna_module_tests -j "$jobs"
    (cd "$tsan" && ZIRNA_MODULE_RACE_SECONDS=30 timed "tests" with_display ctest --output-on-failure -j "$jobs" -R 'Threaded|ModuleRelease|ModuleUiThread')
fi

echo "== Release build: every test"
timed "build" cmake --build "$build" -j "$jobs"
cd "$build"
timed "tests" with_display ctest --output-on-failure -j "$jobs"
