#pragma once
// Refuses allocations of at least `bytes` (host::AllocationAllowed) while it
// lives, so that a test can run short of memory on purpose.

#include <cstddef>

#include "host/memory.h"

namespace testing_support {

struct AllocationLimit {
    explicit AllocationLimit(std::size_t bytes) { host::SetAllocationLimitForTests(bytes); }
    ~AllocationLimit() { host::SetAllocationLimitForTests(0); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace testing_support
