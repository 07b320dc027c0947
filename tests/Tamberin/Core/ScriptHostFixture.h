// A script host of its own over its own binder queue, with a console that records what it is
// shown, and the process's HTML log in a fresh folder, read back for its Error entries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tamberin/Core/CGameLog.h"
#include "Tamberin/Core/CLuaBinderQueue.h"
#include "Tamberin/Core/CScriptManager.h"
#include "FileBytes.h"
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
  std::vector<std::string> ErrorEntries() const {
    const std::string mark = "<FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
    const std::string rowEnd = "\t</FONT></TD>\n</TR>\n";
    const std::string log = testsupport::ReadBytes(folder_ / "Log.html");
    std::vector<std::string> errors;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
      at += mark.size();
      errors.push_back(log.substr(at, log.find(rowEnd, at) - at));
    }
    return errors;
  }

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
