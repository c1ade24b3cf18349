// An array of trivially copyable elements that grows through a replaceable
// reallocator, so that tests can make any growth fail. realloc extends a
// large block in place or moves its pages without copying them, which keeps
// growth in small steps cheap.
#ifndef REGISTER_GROWN_ARRAY_H_
#define REGISTER_GROWN_ARRAY_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

/// Resizes a block as std::realloc does, and gives null when it cannot.
using Reallocator = void* (*)(void* memory, std::size_t size);

/// Elements of type `T`, uninitialised until written.
template <typename T>
class GrownArray {
  static_assert(std::is_trivially_copyable_v<T>,
                "the elements are moved by realloc");

 public:
  explicit GrownArray(Reallocator reallocator) : reallocator_(reallocator) {}
  GrownArray(const GrownArray&) = delete;
  GrownArray& operator=(const GrownArray&) = delete;
  ~GrownArray() { std::free(elements_); }

  /// Room for `size` elements, keeping the first ones; throws std::bad_alloc
  /// and leaves the array as it was when the memory cannot be had.
  void Resize(std::size_t size) {
    void* const resized = reallocator_(elements_, size * sizeof(T));
    if (resized == nullptr) throw std::bad_alloc();
    elements_ = static_cast<T*>(resized);
  }
  /// As Resize, but false instead of the exception.
  [[nodiscard]] bool TryResize(std::size_t size) {
    void* const resized = reallocator_(elements_, size * sizeof(T));
    if (resized == nullptr) return false;
    elements_ = static_cast<T*>(resized);
    return true;
  }

  T& operator[](std::size_t index) { return elements_[index]; }
  const T& operator[](std::size_t index) const { return elements_[index]; }
  T* data() { return elements_; }

 private:
  T* elements_ = nullptr;
  Reallocator reallocator_;
};

#endif  // REGISTER_GROWN_ARRAY_H_
