// The periphery screens in headless frames: the harness with a string table of the screens' keys,
// a font under the names the screens load, and a delegate that writes down the screens that
// finish and go.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "TestData.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "gui/CScreenEx.h"
#include "gui/CScreenExDelegate.h"

namespace testsupport {

class JournalDelegate : public Tamberin::CScreenExDelegate {
 public:
  void ScreenDidFinish(Tamberin::CScreenEx* screen) override { journal.push_back("finish " + screen->GetName()); }
  void ScreenWillBeDestroyed(Tamberin::CScreenEx* screen) override {
    journal.push_back("destroyed " + screen->GetName());
  }
  std::vector<std::string> journal;
};

class ScreensFixture : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    std::ofstream(folder / "strings.txt") << "[VELASTRINGTABLE]\nLOADING = \"Loading\"\n"
                                              "PRESS_ANY_KEY = \"Press any key\"\nPRODUCERS = \"Producers\"\n"
                                              "COPYRIGHT = \"Copyright\"\nTHE_END = \"The End\"\n";
    Tamberin::CStringTable::Instance().Load(folder / "strings.txt");
    std::string data;
    ASSERT_TRUE(TestDataFolder(&data));
    std::filesystem::create_directories(folder / "data/Font");
    for (const char* name : {"default.fnt", "Birch_Std_40.fnt"})
      std::filesystem::copy_file(data + "/fonts/sans16.fnt", folder / (std::string("data/Font/") + name));
    std::filesystem::copy_file(data + "/fonts/sans16.png", folder / "data/Font/sans16.png");
  }
  void TearDown() override {
    Tamberin::CStringTable::Instance().Load(folder / "none.txt");
    SceneHarness::TearDown();
  }

  // A key pressed and released in the next frame.
  void PressKey() {
    Key(true, SDLK_SPACE, SDL_SCANCODE_SPACE);
    Frame();
    Key(false, SDLK_SPACE, SDL_SCANCODE_SPACE);
  }

  // Tells whether the entity is still alive, after the manager has had its chance to delete it.
  template <class T>
  static std::weak_ptr<const void> Life(const T* entity) {
    return entity->GetLifeline().Watch();
  }

  JournalDelegate delegate;
};

}  // namespace testsupport
