// A script host of its own over its own binder queue, with a console that records what it is
// shown, and the process's HTML log in a fresh folder, read back for its Error entries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineLogs.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CLuaBinderQueue.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "RecordingConsole.h"
#include "TempFolder.h"

class ScriptHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Tamberin::CGameLog::Instance().SetPath(folder_ / "Log.html");
    host = std::make_unique<Tamberin::CScriptManager>(queue);
    host->SetConsole(&console);
  }

  // The text of each Error entry, in order.
  std::vector<std::string> ErrorEntries() const { return testsupport::HtmlLogTexts(folder_ / "Log.html", "Error"); }

  lua_State* L() { return host->GetState(); }
  // A global read straight from the state, without entering the host.
  std::string GlobalText(const std::string& name) {
    lua_getglobal(L(), name.c_str());
    const char* text = lua_tostring(L(), -1);
    std::string result = text ? text : "(not text)";
    lua_pop(L(), 1);
    return result;
  }

  Tamberin::CLuaBinderQueue queue;
  RecordingConsole console;
  std::unique_ptr<Tamberin::CScriptManager> host;

 private:
  testsupport::TempFolder folder_;
};
