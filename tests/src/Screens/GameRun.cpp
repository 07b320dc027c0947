/*
 * Runs the real game executable as a child process with an environment that makes it headless,
 * paced by a fixed step and driven by an input script, then reads back what it left under its home
 * folder. Run writes the input file into that home, spawns the program and waits for it to exit.
 * DataFolder, LogText and Pixel read files under the same home, so they show anything only after a
 * Run. LogText keeps the text of the last run's log and Pixel reads one colour from a saved frame
 * in BMP form.
 */
#include "GameRun.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

// The test process's own environment, which Run copies into the child minus the names it sets
// itself.
extern char** environ;

namespace testsupport {

namespace {

// A file that cannot be opened yields an empty string, which LogText returns as empty text and
// Pixel rejects as too short.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads count bytes at `at` as a little-endian number, taking the highest byte first: bytes 36 0C
// 00 00 give 0x0C36.
uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}

}  // namespace

int GameRun::Run(const std::string& input, const std::string& screenshots, int maxFrames) {
  // The temporary stream closes at the end of the statement, so the input is on disk before the
  // child starts.
  std::ofstream(home_ / "input.txt") << input;
  std::map<std::string, std::string> variables = {
      {"SDL_VIDEODRIVER", "offscreen"},
      {"ALSOFT_DRIVERS", "null"},
      {"MESA_SHADER_CACHE_DISABLE", "true"},
      {"XDG_DATA_HOME", home_.Path()},
      {"GAME_FIXED_DT", "0.0166666667"},
      {"GAME_INPUT", home_ / "input.txt"},
      {"GAME_SCREENSHOT_AT", screenshots},
      {"GAME_MAX_FRAMES", std::to_string(maxFrames)},
      {"GAME_NONINTERACTIVE", "1"},
      {"GAME_CONTENT_ROOT", VELA_SOURCE_DIR},
  };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // Every inherited variable that Run sets is dropped, even when Run's value is empty, so an
    // empty value, such as no screenshot frames, removes the variable from the child.
    if (!variables.count(text.substr(0, text.find('=')))) entries.push_back(text);
  }
  for (const auto& [name, value] : variables)
    if (!value.empty()) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp points into the strings in entries, which must stay alive and unchanged until posix_spawn
  // has copied them.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = GAME_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  // Returns -1 when the spawn fails, the wait fails or the child ends by a signal; otherwise it
  // returns the child's exit status.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string GameRun::DataFolder() const { return home_ / "Wendmark/LanternRow_BirchwoodManor/Release/"; }

std::string GameRun::LogText() const {
  // Each run's entries follow the description of the machine.
  const std::string whole = ReadFile(DataFolder() + "Log.html");
  // rfind keeps only the part from the last "Computername:", which is the last run's part of a log
  // that grows across runs; without the marker the whole log is used.
  const size_t start = whole.rfind("Computername:");
  const std::string html = start == std::string::npos ? whole : whole.substr(start);
  std::string text;
  bool inTag = false;
  for (const char c : html) {
    // '<' is tested before the append and '>' after it, so both brackets and everything between
    // them are dropped.
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

uint32_t GameRun::Pixel(int frame, int x, int y) const {
  const std::string bmp = ReadFile(DataFolder() + "frame" + std::to_string(frame) + ".bmp");
  // 54 bytes is the BMP file header plus the info header. Opaque black, 0xFF000000, marks a
  // missing pixel, since a real read returns only 24 bits.
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return 0xFF000000u;
  const uint32_t offset = Little(bmp, 10, 4);
  const int width = int(Little(bmp, 18, 4));
  // Read signed because a negative BMP height means the rows are stored top-down and a positive
  // one means bottom-up.
  const int height = int(int32_t(Little(bmp, 22, 4)));
  // Bits per pixel divided by 8: 24 gives 3 and 32 gives 4; fewer than 3 bytes is rejected.
  const int bytes = int(Little(bmp, 28, 2)) / 8;
  if (bytes < 3 || x < 0 || y < 0 || x >= width || y >= std::abs(height)) return 0xFF000000u;
  // Rows are padded to a multiple of 4 bytes: a width of 1023 at 3 bytes is 3069 bytes, padded to
  // 3072.
  const size_t stride = (size_t(width) * size_t(bytes) + 3) & ~size_t(3);
  const size_t row = size_t(height > 0 ? height - 1 - y : y);
  const size_t at = offset + row * stride + size_t(x) * size_t(bytes);
  if (at + 3 > bmp.size()) return 0xFF000000u;
  // The bytes are stored blue, green, red, so the little-endian read gives 0xRRGGBB.
  return Little(bmp, at, 3);
}

}  // namespace testsupport
