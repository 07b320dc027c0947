// A fresh folder that the engine takes as the program's folder, for framework code that reads
// files through the engine.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/Interface/VELA_Impl.h"

class EngineFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vela = static_cast<VELA_Impl*>(velaAcquire(VELA_VERSION));
    vela->SetAppFolder(folder.Path());
  }
  void TearDown() override { vela->System_Release(); }

  // Writes a file below the folder, making the folders on its way.
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  testsupport::TempFolder folder;
  VELA_Impl* vela = nullptr;
};
