// The manor's lit windows on the backdrop of the name screen and the menu, in the real program,
// with the longest name typed: no text is drawn over one. Text over a window leaves some pixels of
// a pane's row lit between its letters and covers others; the straight edge of a button that
// reaches over one covers its rows whole.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameInput.h"
#include "GameRun.h"
#include "ScreenColours.h"

namespace {

using testsupport::GameRun;
using testsupport::Near;

// The panes' one colour in the backdrop, which nothing else there has.
constexpr uint32_t kPane = 0xFFC766;
// A window's panes lie this close to one another across its bars; windows lie farther apart.
constexpr int kBars = 4;

// A window: its box and the pixels of its panes.
struct SWindow {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  std::vector<std::pair<int, int>> panes;
};

// The lit windows of the backdrop, which the screens draw at full size over the whole screen.
std::vector<SWindow> LitWindows() {
  const std::string path = testsupport::GameRunOptions::ContentRoot() + "/data/Textures/backdrop.png";
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return {};
  std::vector<char> lit(size_t(width) * size_t(height));
  for (size_t i = 0; i < lit.size(); ++i)
    lit[i] = (uint32_t(pixels[i * 4]) << 16 | uint32_t(pixels[i * 4 + 1]) << 8 | pixels[i * 4 + 2]) == kPane;
  stbi_image_free(pixels);

  std::vector<SWindow> windows;
  for (size_t start = 0; start < lit.size(); ++start) {
    if (!lit[start]) continue;
    SWindow window;
    std::vector<size_t> open{start};
    lit[start] = 0;
    while (!open.empty()) {
      const int x = int(open.back() % size_t(width)), y = int(open.back() / size_t(width));
      open.pop_back();
      window.panes.emplace_back(x, y);
      window.left = std::min(window.left, x);
      window.right = std::max(window.right, x);
      window.top = std::min(window.top, y);
      window.bottom = std::max(window.bottom, y);
      for (int ny = std::max(0, y - kBars); ny <= std::min(height - 1, y + kBars); ++ny)
        for (int nx = std::max(0, x - kBars); nx <= std::min(width - 1, x + kBars); ++nx) {
          const size_t next = size_t(ny) * size_t(width) + size_t(nx);
          if (!lit[next]) continue;
          lit[next] = 0;
          open.push_back(next);
        }
    }
    windows.push_back(window);
  }
  return windows;
}

// A row of a window's panes partly lit: something with no straight edge across it, text, is over
// it. At least one window shows whole, so the backdrop is there at full strength and not faded.
void ExpectNoWindowPartlyCovered(const GameRun::Picture& picture, const std::vector<SWindow>& windows) {
  ASSERT_LT(0, picture.width) << "no picture";
  int whole = 0;
  for (const SWindow& window : windows) {
    std::map<int, std::pair<int, int>> rows;  // y: lit, all
    for (const auto& [x, y] : window.panes) {
      rows[y].first += Near(kPane, picture.At(x, y));
      ++rows[y].second;
    }
    int partly = 0, lit = 0;
    for (const auto& [y, row] : rows) {
      partly += row.first > 0 && row.first < row.second;
      lit += row.first;
    }
    EXPECT_EQ(0, partly) << "rows partly covered in the window " << window.left << "," << window.top << " - "
                         << window.right << "," << window.bottom;
    whole += size_t(lit) == window.panes.size();
  }
  EXPECT_LT(0, whole) << "no window shows whole";
}

// Typed three frames apart from the frame on, then Enter; `shown` is a frame with the whole name
// in the field, before the Enter.
std::string Typed(int frame, const std::string& name, int* shown) {
  std::string input;
  for (const char letter : name) {
    const int key = std::toupper(static_cast<unsigned char>(letter));
    input += testsupport::Key(frame, key, letter == ' ' ? "32" : std::string(1, letter));
    frame += 3;
  }
  *shown = frame - 1;
  return input + testsupport::Key(frame, 13, "13");
}

TEST(LitWindowsRunTest, NoTextCoversAWindowOnTheNameScreenOrTheMenu) {
  const std::vector<SWindow> windows = LitWindows();
  ASSERT_LE(10u, windows.size()) << "the backdrop's windows";
  // A name as long as the field takes; the menu greets it by frame 555, before Quit is clicked.
  int named = 0;
  const std::string input = testsupport::PastTheLoadingScreen() + Typed(440, "Annabelle Harper", &named) +
                            testsupport::Click(560, 512, 600);
  constexpr int kMenu = 555;
  GameRun game;
  ASSERT_EQ(0, game.Run(input, std::to_string(named) + "," + std::to_string(kMenu), 900)) << game.ErrorOutput();
  EXPECT_EQ(std::vector<std::string>{"Lua: NewPlayer Annabelle Harper"},
            testsupport::Lines(game.LastRunEntries(), "Lua: NewPlayer"));
  {
    SCOPED_TRACE("the name screen");
    ExpectNoWindowPartlyCovered(game.Screenshot(named), windows);
  }
  {
    SCOPED_TRACE("the menu");
    ExpectNoWindowPartlyCovered(game.Screenshot(kMenu), windows);
  }
}

}  // namespace
