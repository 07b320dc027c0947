/*
 * Writes a test run's timeline file. Open fixes the process clock's start and creates the file,
 * and Install hooks the engine's file reads and the window's button releases. FramePresented notes
 * the first logo frame and the first level frame, and the destructor adds the peak memory line.
 * Every write and every access to lastRelease_ goes through mutex_.
 */
#include "src/Launch/Timeline.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>

#include "engine/Interface/VELA_Impl.h"
#include "platform/Paths.h"
#include "src/Launch/HookWindow.h"
#include "src/Launch/ProcessClock.h"
#include "src/Level/CLevelScreen.h"
#include "src/Screens/CLogoScreen.h"

namespace Tamberin {

namespace {

bool IsImageFile(const std::string& path) {
  static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".dib", ".tga", ".dds"};
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const std::string extension : kExtensions) {
    const size_t at = lower.size() - extension.size();
    // The size test keeps a name no longer than the extension, such as ".png" itself, from
    // matching.
    if (lower.size() > extension.size() && lower.compare(at, std::string::npos, extension) == 0) return true;
  }
  return false;
}

}  // namespace

Timeline::~Timeline() {
  if (!file_) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss comes in kilobytes on Linux and is written as the line's detail.
  Write("peak", MillisecondsSinceProcessStart(), std::to_string(usage.ru_maxrss));
  std::fclose(file_);
}

bool Timeline::Open(const std::string& path, std::string* error) {
  // Taken now, before any event can ask for it.
  MillisecondsSinceProcessStart();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) *error = "GAME_TIMELINE: cannot write " + path;
  return file_ != nullptr;
}

void Timeline::Install(VELA_Impl& vela, HookWindow& window) {
  vela.SetFetchObserver([this](const std::string& path) { FileRead(path); });
  window.SetReleaseObserver([this] {
    std::lock_guard<std::mutex> lock(mutex_);
    lastRelease_ = MillisecondsSinceProcessStart();
  });
}

void Timeline::FileRead(const std::string& path) {
  // The engine reads names in any letter case; the list names the files as they are on disk.
  if (IsImageFile(path)) Write("image", MillisecondsSinceProcessStart(), platform::ResolvePath(path));
}

void Timeline::FramePresented(const CScreenEx* current) {
  const double now = MillisecondsSinceProcessStart();
  if (!logoSeen_ && dynamic_cast<const CLogoScreen*>(current)) {
    logoSeen_ = true;
    Write("logo", now);
  }
  // A level counts only once the logo has been seen, so "level" always follows "logo" in the file.
  if (logoSeen_ && !levelSeen_ && dynamic_cast<const CLevelScreen*>(current)) {
    levelSeen_ = true;
    double click = 0.0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      click = lastRelease_;
    }
    // lastRelease_ stays -1 until a release is handed out, so without a scripted click no play
    // line is written. The line carries the release time, not now.
    if (click >= 0.0) Write("play", click);
    Write("level", now);
  }
}

void Timeline::Write(const char* event, double milliseconds, const std::string& detail) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(file_, "%s %.1f%s%s\n", event, milliseconds, detail.empty() ? "" : " ", detail.c_str());
  std::fflush(file_);
}

}  // namespace Tamberin
