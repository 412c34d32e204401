// Counts heap allocations made on the calling thread, through a replaced
// global operator new. Use: AllocationCounter::Scope scope; ...; scope.count()
#pragma once

#include <cstddef>

namespace AllocationCounter
{
/** False in builds whose runtime owns operator new (thread sanitizer): nothing is counted there. */
bool isCounting() noexcept;

/** Allocations made on this thread since the program started. */
std::size_t allocationsOnThisThread() noexcept;

/** Counts the allocations made on this thread during its lifetime. */
class Scope
{
public:
    Scope() noexcept : start (allocationsOnThisThread()) {}
    std::size_t count() const noexcept { return allocationsOnThisThread() - start; }

private:
    std::size_t start;
};
} // namespace AllocationCounter
