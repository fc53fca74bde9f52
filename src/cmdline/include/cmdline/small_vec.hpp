/*
 * Elements live in one contiguous block, either the buffer inside the object or a single heap
 * block, and a null heap_ means the inline one is in use. All access goes through data(), which
 * picks the block, so growing moves every element to the heap rather than just the overflow.
 * Pointers and iterators therefore go stale on growth, and for inline contents on a move too.
 * Capacity falls back to N whenever the heap block is freed or handed over.
 */
#pragma once
// A vector of trivially copyable elements that keeps its first N elements
// inline. Command trees are rebuilt on every parse, so the short lists every
// declared command and group carry (aliases, group members) must not cost a
// heap allocation each.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace cmdline::detail {

template <class T, std::size_t N>
class SmallVec {
  // Elements are moved with memcpy and dropped without running destructors, which is valid only
  // for such types.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  SmallVec() noexcept = default;
  SmallVec(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }
  SmallVec(const SmallVec& other) { assign(other); }
  SmallVec(SmallVec&& other) noexcept { steal(other); }
  SmallVec& operator=(const SmallVec& other) {
    if (this != &other) {
      // Emptying first keeps grow() from copying old elements that assign() is about to overwrite.
      size_ = 0;
      assign(other);
    }
    return *this;
  }
  SmallVec& operator=(SmallVec&& other) noexcept {
    if (this != &other) {
      // steal() overwrites heap_ without freeing it, so the old block has to go first.
      release();
      steal(other);
    }
    return *this;
  }
  ~SmallVec() { release(); }

  void push_back(const T& item) {
    if (size_ == capacity_) grow(capacity_ * 2);
    data()[size_++] = item;
  }

  void append(const T* items, std::size_t count) {
    // Doubling alone may not be enough: with capacity 4, size 3 and count 10, max(8, 13) gives 13.
    if (size_ + count > capacity_) grow(std::max(capacity_ * 2, size_ + count));
    if (count != 0) std::memcpy(static_cast<void*>(data() + size_), items, count * sizeof(T));
    size_ += count;
  }

  T* data() noexcept { return heap_ != nullptr ? heap_ : reinterpret_cast<T*>(inline_); }
  const T* data() const noexcept {
    return heap_ != nullptr ? heap_ : reinterpret_cast<const T*>(inline_);
  }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](std::size_t i) noexcept { return data()[i]; }
  const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  T& back() noexcept { return data()[size_ - 1]; }
  const T& back() const noexcept { return data()[size_ - 1]; }
  T* begin() noexcept { return data(); }
  T* end() noexcept { return data() + size_; }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + size_; }

 private:
  void grow(std::size_t capacity) {
    T* fresh = static_cast<T*>(::operator new(capacity * sizeof(T)));
    if (size_ != 0) std::memcpy(static_cast<void*>(fresh), data(), size_ * sizeof(T));
    // Only after the copy, since data() still reads the old block; release() also resets
    // capacity_, so both fields are set afterwards.
    release();
    heap_ = fresh;
    capacity_ = capacity;
  }
  void assign(const SmallVec& other) {
    if (other.size_ > capacity_) grow(other.size_);
    if (other.size_ != 0) {
      std::memcpy(static_cast<void*>(data()), other.data(), other.size_ * sizeof(T));
    }
    size_ = other.size_;
  }
  void steal(SmallVec& other) noexcept {
    if (other.heap_ != nullptr) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
      other.heap_ = nullptr;
      // The source is back on its inline buffer, and a larger capacity would let push_back write
      // past it.
      other.capacity_ = N;
    } else {
      heap_ = nullptr;
      capacity_ = N;
      // The small inline buffer is copied whole: a fixed-size copy the
      // compiler inlines beats a call sized at run time.
      std::memcpy(inline_, other.inline_, sizeof(inline_));
    }
    size_ = other.size_;
    other.size_ = 0;
  }
  void release() noexcept {
    if (heap_ != nullptr) ::operator delete(heap_);
    heap_ = nullptr;
    capacity_ = N;
  }

  T* heap_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  alignas(T) unsigned char inline_[N * sizeof(T)];
};

}  // namespace cmdline::detail
