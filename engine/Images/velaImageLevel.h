// The 32-bit words of one image level on the C heap. A decoder's own pixel buffer is taken over
// as it is, so a large image is never held twice while it is converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class velaImageLevel {
 public:
  using Release = void (*)(void*);

  velaImageLevel() = default;
  // Takes over count words that release gives back.
  velaImageLevel(uint32_t* words, size_t count, Release release);
  // Zeroed words from the C heap; empty (size 0) when memory ran out.
  static velaImageLevel Allocate(size_t count);

  uint32_t* data() { return words_.get(); }
  const uint32_t* data() const { return words_.get(); }
  size_t size() const { return count_; }
  uint32_t& operator[](size_t i) { return words_[i]; }
  uint32_t operator[](size_t i) const { return words_[i]; }
  uint32_t* begin() { return data(); }
  uint32_t* end() { return data() + count_; }
  const uint32_t* begin() const { return data(); }
  const uint32_t* end() const { return data() + count_; }

 private:
  std::unique_ptr<uint32_t[], Release> words_{nullptr, nullptr};
  size_t count_ = 0;
};
