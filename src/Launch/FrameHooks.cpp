/*
 * Implements the frame test hooks. ReadEnvironment parses both variables, Install puts a recording
 * device in place of the graphics service before the engine starts, and BeforeFrame and AfterFrame
 * bracket each frame. Recording starts before the chosen frame, and its record is saved right
 * after that frame. Frame times are written as one line per frame: the frame number, then the
 * wall-clock and thread-processor milliseconds since the previous line.
 */
#include "src/Launch/FrameHooks.h"

#include <time.h>

#include <cstdlib>
#include <sstream>

#include "platform/FrameRecordingDevice.h"

namespace Tamberin {

namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts the same as an unset one.
  return value && *value ? value : nullptr;
}

// Milliseconds of processor time the calling thread has used.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

}  // namespace

FrameHooks::~FrameHooks() {
  if (times_) std::fclose(times_);
}

bool FrameHooks::ReadEnvironment(std::string* error) {
  if (const char* text = Variable("GAME_RECORD_FRAME")) {
    const std::string value = text;
    const size_t colon = value.find(':');
    std::istringstream in(value.substr(0, colon == std::string::npos ? 0 : colon));
    long frame = 0;
    // The text before the colon must read as exactly one number from 1 to INT_MAX, and a file part
    // must follow: "5:shot" passes, while "5:" and "x:a" fail; without a colon nothing is read, so
    // it fails.
    if (!(in >> frame) || !in.eof() || frame < 1 || frame > 0x7FFFFFFF || colon + 1 >= value.size()) {
      *error = "GAME_RECORD_FRAME must read <frame>:<file>";
      return false;
    }
    recordFrame_ = int(frame);
    recordPath_ = value.substr(colon + 1);
  }
  if (const char* path = Variable("GAME_FRAME_TIMES")) {
    times_ = std::fopen(path, "w");
    if (!times_) {
      *error = std::string("GAME_FRAME_TIMES: cannot write ") + path;
      return false;
    }
  }
  return true;
}

void FrameHooks::Install(platform::Services* services) {
  // recordFrame_ stays 0 when no recording was asked for, leaving the graphics device untouched.
  if (!recordFrame_) return;
  recorder_ = std::make_shared<platform::FrameRecordingDevice>(platform::MakeDesktopServices().graphics);
  services->graphics = recorder_;
}

void FrameHooks::BeforeFrame(int frame) {
  // Frame 1 sets both time bases, so the first line measures from just before frame 1.
  if (frame == 1) {
    last_ = std::chrono::steady_clock::now();
    lastProcessor_ = ThreadMilliseconds();
  }
  if (recorder_ && frame == recordFrame_) recorder_->StartRecording();
}

void FrameHooks::AfterFrame(int frame) {
  if (times_) {
    const auto now = std::chrono::steady_clock::now();
    const double processor = ThreadMilliseconds();
    std::fprintf(times_, "%d %.3f %.3f\n", frame, std::chrono::duration<double, std::milli>(now - last_).count(),
                 processor - lastProcessor_);
    last_ = now;
    lastProcessor_ = processor;
  }
  // The record is taken and saved only after the requested frame; a failure is reported on stderr
  // and the run continues.
  if (!recorder_ || frame != recordFrame_) return;
  platform::FrameRecord record;
  std::string error;
  if (!recorder_->TakeRecord(&record, &error) || !record.Save(recordPath_, &error))
    std::fprintf(stderr, "game: GAME_RECORD_FRAME: %s\n", error.c_str());
}

}  // namespace Tamberin
