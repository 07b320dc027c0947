/*
 * Reads and writes of the engine's ini file are checked against a small file written fresh for
 * each test. Sections and keys match regardless of case, and the first of several same-named
 * sections wins. Missing or empty values fall back to defaults, and writes rewrite one line or
 * append a key or section while keeping the other lines as written.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestZip.h"

namespace {

// SetUp writes the file into the temporary folder and names it by its bare file name.
class IniTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The file has trailing letters after digits, an empty value, spaces around the equals sign, a
    // quoted text and a second section that differs only in case.
    testsupport::WriteBytes(TempPath("app.ini"),
                            "; kept\n"
                            "[SYSTEM]\n"
                            "Windowed=12abc\n"
                            "Blank=\n"
                            "Volume = 0.25\n"
                            "Name=\"Player One\"\n"
                            "[System]\n"
                            "CheatsEnabled=1\n"
                            "[Other]\n"
                            "x=1\n");
    vela->State_SetText(velaText_IniFile, "app.ini");
  }
};

TEST_F(IniTest, ReadsFollowTheProfileRules) {
  EXPECT_EQ(12, vela->Ini_ReadInt("SYSTEM", "Windowed", 7)) << "digits up to the first letter";
  EXPECT_EQ(12, vela->Ini_ReadInt("System", "WINDOWED", 7)) << "\"System\" is \"SYSTEM\"";
  EXPECT_EQ(7, vela->Ini_ReadInt("SYSTEM", "Blank", 7)) << "an empty value gives the default";
  EXPECT_EQ(7, vela->Ini_ReadInt("SYSTEM", "Missing", 7));
  EXPECT_EQ(-1, vela->Ini_ReadInt("System", "CheatsEnabled", -1)) << "the first section of a name wins";
  EXPECT_FLOAT_EQ(0.25f, vela->Ini_ReadFloat("system", "volume", 1.0f));
  EXPECT_FLOAT_EQ(1.5f, vela->Ini_ReadFloat("SYSTEM", "Blank", 1.5f));
  // The quotes are stripped.
  EXPECT_STREQ("Player One", vela->Ini_ReadText("SYSTEM", "Name", "x"));
  EXPECT_STREQ("", vela->Ini_ReadText("SYSTEM", "Blank", "default")) << "present but empty";
  EXPECT_STREQ("default", vela->Ini_ReadText("SYSTEM", "Missing", "default"));
  EXPECT_STREQ("", vela->Ini_ReadText("SYSTEM", "Missing", nullptr));
  EXPECT_EQ(3, vela->Ini_ReadInt(nullptr, "Windowed", 3));
}

// The new key lands at the end of the first SYSTEM section, and the rewritten key keeps its
// spelling. Floats are written with six decimals, and a new section goes at the end.
TEST_F(IniTest, WritesChangeOneLineAndKeepTheRest) {
  vela->Ini_WriteFloat("System", "MusicVolume", 0.8f);
  vela->Ini_WriteInt("SYSTEM", "windowed", -4);
  vela->Ini_WriteText("Other", "x", "text value");
  vela->Ini_WriteText("New", "k", "v");
  EXPECT_EQ(
      "; kept\n"
      "[SYSTEM]\n"
      "Windowed=-4\n"
      "Blank=\n"
      "Volume = 0.25\n"
      "Name=\"Player One\"\n"
      "MusicVolume=0.800000\n"
      "[System]\n"
      "CheatsEnabled=1\n"
      "[Other]\n"
      "x=text value\n"
      "[New]\n"
      "k=v\n",
      testsupport::ReadBytes(TempPath("app.ini")));
  EXPECT_FLOAT_EQ(0.8f, vela->Ini_ReadFloat("SYSTEM", "MusicVolume", 0.0f));
}

// Texts are cut to 255 characters whether they are written or given as a default, and a 20-digit
// number saturates.
TEST_F(IniTest, LongTextsAreCutAndHugeNumbersStopAtTheLimits) {
  vela->Ini_WriteText("SYSTEM", "Long", std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(255, 'x'), vela->Ini_ReadText("SYSTEM", "Long", ""));
  vela->Ini_WriteText("SYSTEM", "Huge", "99999999999999999999");
  EXPECT_EQ(INT32_MAX, vela->Ini_ReadInt("SYSTEM", "Huge", 0));
  vela->State_SetText(velaText_IniFile, nullptr);
  EXPECT_EQ(std::string(255, 'd'), vela->Ini_ReadText("SYSTEM", "Long", std::string(400, 'd').c_str()));
}

TEST_F(IniTest, WithoutAFileReadsGiveDefaultsAndWritesDoNothing) {
  vela->State_SetText(velaText_IniFile, "missing.ini");
  EXPECT_EQ(5, vela->Ini_ReadInt("SYSTEM", "Windowed", 5)) << "a missing file";
  EXPECT_STREQ("d", vela->Ini_ReadText("SYSTEM", "Name", "d"));
  // With no file name the write goes nowhere, and no file is created.
  vela->State_SetText(velaText_IniFile, nullptr);
  vela->Ini_WriteInt("SYSTEM", "Windowed", 1);
  EXPECT_EQ(5, vela->Ini_ReadInt("SYSTEM", "Windowed", 5));
  EXPECT_TRUE(testsupport::ReadBytes(TempPath("missing.ini")).empty());
}

}  // namespace
