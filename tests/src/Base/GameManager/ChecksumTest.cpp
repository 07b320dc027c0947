// The checksum that tells a profiles file or a state file from one changed outside the game.
#include <gtest/gtest.h>

#include <string>

#include "src/Base/GameManager/CGameManager.h"

namespace {

using Tamberin::CGameManager;
using Tamberin::XMLDocument;
using Tamberin::XMLElement;

// The checksum of the first element of the text.
int ChecksumOf(const std::string& text) {
  XMLDocument document("x");
  EXPECT_TRUE(document.Parse(text)) << text;
  return CGameManager::ComputeElementChecksum(document.GetRoot());
}

TEST(ChecksumTest, SumsTheSignedBytesOfTheWrittenElementWithinTheBound) {
  EXPECT_EQ(-1, CGameManager::ComputeElementChecksum(nullptr));
  // "<a/>": 60 + 97 + 47 + 62.
  EXPECT_EQ(266, ChecksumOf("<a/>"));
  // Bytes above 127 (here the two of a UTF-8 letter) count as negative.
  EXPECT_EQ(266 + '"' * 2 + ' ' + 'n' + '=' + (0xC3 - 256) + (0xA4 - 256), ChecksumOf("<a n=\"\xC3\xA4\"/>"));
  // A long text stays below the bound plus one byte's worth.
  const int sum = ChecksumOf("<a n=\"" + std::string(100000, 'z') + "\"/>");
  EXPECT_LE(sum, CGameManager::kChecksumBound + 127);
  EXPECT_GT(sum, CGameManager::kChecksumBound - CGameManager::kChecksumAmount);
}

TEST(ChecksumTest, ADocumentIsCorruptedUnlessItsElementMatchesTheFirstStoredValue) {
  const int sum = ChecksumOf("<Profiles><Player Name=\"Ann\"/></Profiles>");
  const std::string profiles = "<Profiles>\n    <Player Name=\"Ann\"/>\n</Profiles>";
  const std::string good = "<Checksum Value=\"" + std::to_string(sum) + "\"/>";
  struct Case {
    std::string text;
    bool corrupted;
  };
  const Case cases[] = {
      {"<Players>" + profiles + good + "</Players>", false},
      {"<Players>" + good + profiles + "</Players>", false},
      {"<Players/>", false},
      {"<Players>" + profiles + "</Players>", true},
      {"<Players>" + good + "</Players>", true},
      {"<Players>" + profiles + "<Checksum Value=\"" + std::to_string(sum + 1) + "\"/></Players>", true},
      // A Checksum without a value is passed over; only the first with one counts.
      {"<Players>" + profiles + "<Checksum/>" + good + "</Players>", false},
      {"<Players>" + profiles + good + "<Checksum Value=\"1\"/></Players>", false},
      {"<Players>" + profiles + "<Checksum Value=\"1\"/>" + good + "</Players>", true},
      // The last element of the name is the one checked.
      {"<Players><Profiles/>" + profiles + good + "</Players>", false},
      {"<Players>" + profiles + "<Profiles/>" + good + "</Players>", true},
      {"<Players>" + profiles + good, true},
  };
  for (const Case& c : cases) {
    XMLDocument document("Players");
    document.Parse(c.text);
    EXPECT_EQ(c.corrupted, CGameManager::VerifyChecksum(document, "Profiles")) << c.text;
  }
  // A file that could not be opened holds nothing, and nothing is no damage.
  XMLDocument missing("Players");
  EXPECT_FALSE(missing.Load("/nonexistent/users.xml"));
  EXPECT_FALSE(CGameManager::VerifyChecksum(missing, "Profiles"));
}

}  // namespace
