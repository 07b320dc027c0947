// The level's classes on a headless application with the game's factory, run from a folder of
// their own (the level reads its scripts by relative path): a string table with the tasks' keys,
// the task font, test pictures, and panel, inventory, level and init scripts that write every
// event they hear as one line "<event> <arguments>" (objects by name, '' for an empty string).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "src/Level/CLevelScreen.h"

namespace testsupport {

class LevelFixture : public SceneHarness {
 protected:
  // Colours of the test pictures.
  static constexpr uint32_t kOpaque = 0xFFFFFFFFu;

  LevelFixture() { asApplication = true; }
  void SetUp() override;
  void TearDown() override;

  // Runs `build` (Lua, with `field` and `level` in scope) from the level's constructor, then
  // makes the level current.
  Tamberin::CLevelScreen* MakeLevel(const std::string& build = "");
  // A 40 x 40 object on the level's play field.
  CGameObject* Object(const std::string& name, float x, float y, float z, const std::string& picture = "box.png");
  // The recorded lines that start with one of the prefixes.
  std::vector<std::string> Heard(const std::vector<std::string>& prefixes);
  std::string Log() const;
  // Entries of that level in Log.html ("Error", "Warning", "Debug").
  int LogEntries(const std::string& text) const;
  // The left button pressed and released over the point, one frame each.
  void Click(int x, int y);

  Tamberin::CLevelScreen* level = nullptr;

 private:
  std::filesystem::path previousFolder_;
  std::weak_ptr<const void> levelLife_;
};

}  // namespace testsupport
