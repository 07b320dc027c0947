/*
 * Checks the desktop queries: the documents folder, the clipboard text and the primary display
 * size. DocumentsFolder takes XDG_DOCUMENTS_DIR first, then the user-dirs file under
 * XDG_CONFIG_HOME, then HOME/Documents, then HOME itself. It passes over any candidate that does
 * not exist. Clipboard text is set as UTF-8 through SDL and comes back converted to the code page.
 */
#include "platform/Desktop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace {

TEST(Desktop, DocumentsFolderFromTheVariableTheUserDirsFileDocumentsOrHome) {
  testsupport::TempFolder home;
  const std::string homePath = home / "";
  const std::string config = home / "config";
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(home / "Papers");
  std::filesystem::create_directories(home / "Elsewhere");
  testsupport::ScopedEnv env;
  env.Set("HOME", homePath.c_str());
  env.Set("XDG_CONFIG_HOME", config.c_str());
  env.Set("XDG_DOCUMENTS_DIR", nullptr);
  // HOME is given with a trailing slash, and every expected result has it removed.
  const std::string bare = homePath.substr(0, homePath.size() - 1);

  EXPECT_EQ(bare, platform::DocumentsFolder()) << "nothing else exists";
  std::filesystem::create_directories(home / "Documents");
  EXPECT_EQ(bare + "/Documents", platform::DocumentsFolder());

  // $HOME inside the file expands to the home without its trailing slash, giving bare + "/Papers".
  std::ofstream(config + "/user-dirs.dirs") << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                               "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(bare + "/Papers", platform::DocumentsFolder());

  const std::string elsewhere = home / "Elsewhere";
  env.Set("XDG_DOCUMENTS_DIR", elsewhere.c_str());
  EXPECT_EQ(elsewhere, platform::DocumentsFolder());
  env.Set("XDG_DOCUMENTS_DIR", (home / "missing").c_str());
  EXPECT_EQ(bare + "/Papers", platform::DocumentsFolder()) << "a folder that does not exist is passed over";
}

TEST(Desktop, ClipboardTextArrivesInTheCodePage) {
  testsupport::ScopedEnv env;
  // A video driver already chosen is kept; otherwise the offscreen driver lets video start without
  // a display.
  if (!std::getenv("SDL_VIDEODRIVER")) env.Set("SDL_VIDEODRIVER", "offscreen");
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  ASSERT_EQ(0, SDL_SetClipboardText("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"));
  EXPECT_TRUE(platform::ClipboardHasText());
  // The last character has no code-page byte, so it arrives as a question mark.
  EXPECT_EQ("caf\xE9 \x80 ?", platform::ClipboardText());
  int width = 0, height = 0;
  EXPECT_TRUE(platform::PrimaryDisplaySize(&width, &height));
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
