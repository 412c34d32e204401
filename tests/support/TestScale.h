// Long-running tests shorten themselves in sanitizer builds, whose
// instrumentation makes every sample many times dearer; the cases they cover
// stay the same, only their length or repeat count shrinks.
#pragma once

namespace TestScale
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized = true;
 #else
constexpr bool sanitized = false;
 #endif
#else
constexpr bool sanitized = false;
#endif

/** n in ordinary builds; n / divisor (at least 1) in sanitizer builds. */
constexpr int scaled (int n, int divisor) noexcept
{
    return sanitized ? (n / divisor > 0 ? n / divisor : 1) : n;
}
} // namespace TestScale
