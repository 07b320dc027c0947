/*
 * Checks that a string table fills keys missing from its loaded file with built-in texts, marks
 * other missing keys with a fixed prefix plus the key, and drops earlier texts on each new load,
 * even one that fails.
 */
#include "Tamberin/Core/Text/CStringTable.h"

#include <gtest/gtest.h>

#include "Tamberin/Core/Text/GlobalTexts.h"
#include "EngineFolderFixture.h"

namespace {

using Tamberin::CStringTable;

using CStringTableTest = EngineFolderFixture;

TEST_F(CStringTableTest, BuiltInKeysFillGapsAndMissingKeysShowThemselves) {
  // A table of its own: the process's may hold what another test loaded.
  CStringTable strings;
  // Before any load the marker comes alone; after a load the key is appended to it.
  EXPECT_EQ("$ NO STRING $", strings.GetString("ABC")) << "before any load";
  EXPECT_FALSE(strings.HasString("WARNING"));

  Write("first.txt", "[VELASTRINGTABLE]\nWARNING=\"Careful\"\nHELLO=\"Hi\"\n");
  strings.Load("first.txt");
  EXPECT_EQ("Careful", strings.GetString("WARNING")) << "the file's own text is kept";
  EXPECT_EQ("Hi", strings.GetString("HELLO"));
  EXPECT_EQ(Tamberin::STR_NO_SOUND_CARD_TEXT, strings.GetString("NO_SOUND_CARD"));
  EXPECT_EQ("$ NO STRING $ABC", strings.GetString("ABC"));
  EXPECT_TRUE(strings.HasString("CANNOT_SWITCH_WINDOWED"));

  Write("second.txt", "[VELASTRINGTABLE]\nBYE=\"Bye\"\n");
  strings.Load("second.txt");
  EXPECT_EQ("$ NO STRING $HELLO", strings.GetString("HELLO")) << "a new load drops the old texts";
  // The second file lacks WARNING, so the built-in text replaces the first file's.
  EXPECT_EQ("Warning!", strings.GetString("WARNING"));
  EXPECT_EQ("Bye", strings.GetString("BYE"));

  // No such file is written; BYE from the last load is dropped anyway.
  strings.Load("unreadable.txt");
  EXPECT_EQ("Warning!", strings.GetString("WARNING")) << "the built-ins survive a missing file";
  EXPECT_EQ(
      "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to full "
      "screen.",
      strings.GetString("FORCING_FULLSCREEN"));
  EXPECT_FALSE(strings.HasString("BYE"));
}

}  // namespace
