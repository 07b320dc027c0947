// A fresh folder for the files a test saves and loads, with the process's HTML log pointed at a
// folder of its own so the test can read what was reported.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "Tamberin/Core/Log/CGameLog.h"

class LoggedFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override { Tamberin::CGameLog::Instance().SetPath(logFolder / "Log.html"); }

  std::string Log() const { return testsupport::ReadBytes(logFolder / "Log.html"); }

  testsupport::TempFolder folder;
  testsupport::TempFolder logFolder;
};
