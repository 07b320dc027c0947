#include "GameRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "EngineLogs.h"
#include "FileBytes.h"

extern char** environ;

namespace testsupport {

namespace {

uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}

// Where a screenshot's pixels are; no pixels when the file is missing, not a picture of 24 or 32
// bits, or cut short.
struct BmpLayout {
  explicit BmpLayout(const std::string& bmp) {
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return;
    offset = Little(bmp, 10, 4);
    const int w = int(Little(bmp, 18, 4)), h = int(int32_t(Little(bmp, 22, 4)));
    bytes = int(Little(bmp, 28, 2)) / 8;
    stride = (size_t(std::max(w, 0)) * size_t(bytes) + 3) & ~size_t(3);
    if (bytes < 3 || w <= 0 || h == 0 || offset + stride * size_t(std::abs(h)) > bmp.size()) return;
    width = w;
    height = std::abs(h);
    bottomUp = h > 0;
  }
  // The first byte of the pixel; rows are stored from the bottom unless the height is negative.
  size_t At(int x, int y) const {
    const size_t row = size_t(bottomUp ? height - 1 - y : y);
    return offset + row * stride + size_t(x) * size_t(bytes);
  }

  int width = 0, height = 0, bytes = 0;
  size_t offset = 0, stride = 0;
  bool bottomUp = true;
};

// Every run's log block starts with the program's own path.
constexpr char kRunStart[] = "Info: Executable file path: ";

}  // namespace

std::string GameRunOptions::ContentRoot() { return GAME_CONTENT; }

int GameRun::Run(const std::string& input, const std::string& screenshots, int maxFrames) {
  GameRunOptions options;
  options.input = input;
  options.screenshots = screenshots;
  options.maxFrames = maxFrames;
  return Run(options);
}

int GameRun::Run(const GameRunOptions& options) {
  const std::string inputPath = home_ / "input.txt";
  std::ofstream(inputPath) << options.input;
  std::map<std::string, std::string> variables = {
      {"SDL_VIDEODRIVER", "offscreen"},
      {"ALSOFT_DRIVERS", "null"},
      {"MESA_SHADER_CACHE_DISABLE", "true"},
      {"XDG_DATA_HOME", home_.Path()},
      {"GAME_FIXED_DT", "0.0166666667"},
      {"GAME_DESKTOP_SIZE", "1280x1024"},
      {"GAME_NONINTERACTIVE", "1"},
      {"GAME_INPUT", options.input.empty() ? "" : inputPath},
      {"GAME_SCREENSHOT_AT", options.screenshots},
      {"GAME_MAX_FRAMES", options.maxFrames ? std::to_string(options.maxFrames) : ""},
      {"GAME_CONTENT_ROOT", options.contentRoot},
  };
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (!variables.count(name) && name.rfind("GAME_", 0) != 0) entries.push_back(text);
  }
  for (const auto& [name, value] : variables)
    if (!value.empty()) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errorPath = home_ / "stderr.txt";
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  std::string program = GAME_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  errors_ = ReadBytes(errorPath);
  return exited ? WEXITSTATUS(status) : -1;
}

std::string GameRun::DataFolder() const { return home_ / "Wendmark/LanternRow_BirchwoodManor/Release/"; }

std::string GameRun::ReadData(const std::string& name) const { return ReadBytes(DataFolder() + name); }

std::string GameRun::LogText() const {
  const std::string html = ReadData("Log.html");
  std::string text;
  bool inTag = false;
  for (const char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

std::vector<std::string> GameRun::LastRunEntries() const {
  const std::vector<std::string> all = HtmlLogEntries(DataFolder() + "Log.html");
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].rfind(kRunStart, 0) == 0) start = i;
  return std::vector<std::string>(all.begin() + std::ptrdiff_t(start), all.end());
}

uint32_t GameRun::Pixel(int frame, int x, int y) const {
  const std::string bmp = ReadData("frame" + std::to_string(frame) + ".bmp");
  const BmpLayout layout(bmp);
  if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return 0xFF000000u;
  return Little(bmp, layout.At(x, y), 3);
}

uint32_t GameRun::Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

GameRun::Picture GameRun::Screenshot(int frame) const {
  const std::string bmp = ReadData("frame" + std::to_string(frame) + ".bmp");
  const BmpLayout layout(bmp);
  Picture picture;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.pixels.reserve(size_t(layout.width) * size_t(layout.height));
  for (int y = 0; y < layout.height; ++y)
    for (int x = 0; x < layout.width; ++x) picture.pixels.push_back(Little(bmp, layout.At(x, y), 3));
  return picture;
}

std::vector<std::string> Lines(const std::vector<std::string>& entries, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries) {
    const size_t at = entry.find(text);
    if (at != std::string::npos) lines.push_back(entry.substr(at, entry.find_last_not_of(" \t\r\n") + 1 - at));
  }
  return lines;
}

}  // namespace testsupport
