#pragma once
// Uninitialised arrays of many elements (the per-sample tables of long series). Large arrays
// are aligned to 2 MiB and offered to the kernel for huge pages, so that touching hundreds of
// megabytes costs a few hundred page faults instead of a few hundred thousand. Throws
// std::bad_alloc on failure.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace platform {

namespace detail {
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
void* allocateLarge(std::size_t bytes);
}  // namespace detail

template <class T>
using LargeArray = std::unique_ptr<T[], detail::FreeDeleter>;

// n elements of a trivially default-constructible T, their values left undefined.
template <class T>
LargeArray<T> allocateLargeArray(std::size_t n) {
    static_assert(std::is_trivially_default_constructible_v<T>);
    if (n > SIZE_MAX / sizeof(T))
        throw std::bad_alloc();
    return LargeArray<T>(static_cast<T*>(detail::allocateLarge(n * sizeof(T))));
}

}  // namespace platform
