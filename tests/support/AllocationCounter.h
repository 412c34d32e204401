// Counts heap allocations made on the calling thread, through a replaced
// global operator new (and frees, through operator delete). Use:
// AllocationCounter::Scope scope; ...; scope.count(), scope.frees()
#pragma once

#include <cstddef>

namespace AllocationCounter
{
/** False in builds whose runtime owns operator new (thread sanitizer): nothing is counted there. */
bool isCounting() noexcept;

/** Allocations made on this thread since the program started. */
std::size_t allocationsOnThisThread() noexcept;

/** Blocks freed on this thread since the program started. */
std::size_t freesOnThisThread() noexcept;

/** Counts the allocations made on this thread during its lifetime. */
class Scope
{
public:
    Scope() noexcept : start (allocationsOnThisThread()), freesAtStart (freesOnThisThread()) {}
    std::size_t count() const noexcept { return allocationsOnThisThread() - start; }
    std::size_t frees() const noexcept { return freesOnThisThread() - freesAtStart; }

private:
    std::size_t start, freesAtStart;
};
} // namespace AllocationCounter
