// Vectors whose new room is left as it is instead of being zeroed.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace zorvan {

// An allocator whose vectors leave the room they grow by as it is, not
// zeroed: for tables that are written in full right after, so that their
// memory is first touched by the threads that fill them.
template <typename T>
struct UnzeroedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnzeroedAllocator<U>;
  };
  UnzeroedAllocator() = default;
  template <typename U>
  UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

}  // namespace zorvan
