// Bytes on the C heap with their size: what file loaders hand to the engine, whose callers give
// the buffer back with free().
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace platform {

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

struct HeapBlock {
  std::unique_ptr<unsigned char[], FreeDeleter> data;
  size_t size = 0;

  // A block of that size (never a null pointer, even for 0 bytes); false when memory ran out.
  bool Allocate(size_t bytes) {
    data.reset(static_cast<unsigned char*>(std::malloc(bytes ? bytes : 1)));
    size = data ? bytes : 0;
    return data != nullptr;
  }
  void Clear() {
    data.reset();
    size = 0;
  }
};

}  // namespace platform
