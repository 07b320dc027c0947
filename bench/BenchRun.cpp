/*
 * Shared by both benchmark mains: Parse fills the frame counts and dump path, EndFrame is called
 * once per presented frame to time it and, after frame 0, to write the dump, and Report prints the
 * median of the timed frames. Timing rests on last_, so EndFrame must see frames in order from 0.
 */
#include "BenchRun.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Only a whole decimal number with nothing after it, from least to 1000000, is taken; "12x" or ""
// fails and leaves value as it was.
bool Count(const char* text, int least, int* value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end || number < least || number > 1000000) return false;
  *value = int(number);
  return true;
}

// Reads the default framebuffer and restores the caller's read binding; GL hands rows back
// bottom-up, so they are written last first to give top-down rows.
bool WriteWindowPixels(const std::string& path, int width, int height) {
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const size_t row = size_t(width) * 4;
  std::vector<unsigned char> pixels(row * size_t(height));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
  std::ofstream out(path, std::ios::binary);
  for (int y = height - 1; y >= 0; --y) out.write(reinterpret_cast<const char*>(&pixels[size_t(y) * row]), long(row));
  return bool(out);
}

}  // namespace

bool BenchRun::Parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    // A flag whose value is missing, malformed or out of range falls through to the usage message.
    if (hasValue && !std::strcmp(argv[i], "--frames") && Count(argv[i + 1], 1, &frames_)) {
      ++i;
    } else if (hasValue && !std::strcmp(argv[i], "--warmup") && Count(argv[i + 1], 0, &warmup_)) {
      ++i;
    } else if (hasValue && !std::strcmp(argv[i], "--dump")) {
      dump_ = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--warmup N] [--dump FILE]\n", argv[0]);
      return false;
    }
  }
  return true;
}

bool BenchRun::EndFrame(int frame, int width, int height) {
  const auto now = std::chrono::steady_clock::now();
  // Warm-up frames still move last_, so the first timed frame runs from the end of the last
  // warm-up frame.
  if (frame >= warmup_) times_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
  if (frame != 0 || dump_.empty()) return true;
  if (!WriteWindowPixels(dump_, width, height)) {
    std::fprintf(stderr, "cannot write %s\n", dump_.c_str());
    return false;
  }
  last_ = std::chrono::steady_clock::now();  // the dump is not part of the next frame
  return true;
}

void BenchRun::Report(const char* name, size_t quads) const {
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // With an even count this is the upper of the two middle times: for 4 frames, index 2.
  const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  std::printf("%s: median %.3f ms per frame (%d frames of %zu quads after %d warm-up)\n", name, median, frames_, quads,
              warmup_);
}
