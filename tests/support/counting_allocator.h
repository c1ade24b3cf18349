// For the tests of one executable: every allocation through operator new is
// counted, and one can be made to fail, as when memory runs out.
#ifndef TESTS_SUPPORT_COUNTING_ALLOCATOR_H_
#define TESTS_SUPPORT_COUNTING_ALLOCATOR_H_

/// Allocations made so far by this program.
long AllocationCount();

/// Makes the allocation `later` allocations from now throw std::bad_alloc;
/// those before and after it succeed. A negative value fails none.
void FailAllocation(long later);

#endif  // TESTS_SUPPORT_COUNTING_ALLOCATOR_H_
