#pragma once
// UninitializedAllocator: an allocator whose containers leave elements of
// trivial types unwritten when they are sized (vector(n), resize(n)), so
// that threads filling a large array in parallel each write their own part
// first: the pages are then touched, and zeroed by the system, on all of
// them at once instead of on the one that sized it. Any other construction
// is as with std::allocator.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
