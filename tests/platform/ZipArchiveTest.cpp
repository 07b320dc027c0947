/*
 * Tests ZipArchive, which opens an archive, walks its members with GoToFirst and GoToNext, and
 * reads the current member with ReadCurrent into a HeapBlock. Open must succeed before walking.
 * After a failed Open, walking and reading fail too. The archives come from test helpers and hold
 * stored, deflated and password-protected members, some in Zip64 form or behind leading bytes.
 * Damaged, fuzzed and non-archive files must fail without crashing and without reporting a wrong
 * password as success.
 */
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <random>

#include "TempFolder.h"
#include "TestZip.h"

namespace {

using testsupport::TempFolder;
using testsupport::TestZipMember;

// The text cycles through 97 numbered lines, so it compresses well, and it is cut to exactly the
// requested size.
std::string Pattern(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i % 97) + " of the pack\n";
  text.resize(size);
  return text;
}

// At 100 bytes the password is longer than 63, the length of the truncated try further down.
const std::string kLongPassword(100, 'p');

// Tests index results by this order: 1 is Data/Big.bin, 3 is secret/stored.txt, 4 is
// secret/packed.txt and 5 is long.txt.
std::vector<TestZipMember> Members() {
  return {
      {"readme.txt", "stored text", false, ""},
      {"Data/Big.bin", Pattern(20000), true, ""},
      {"empty", "", true, ""},
      {"secret/stored.txt", "stored secret", false, "open sesame"},
      {"secret/packed.txt", Pattern(5000), true, "open sesame"},
      {"long.txt", "a long password", true, kLongPassword},
      {"secret/described.txt", Pattern(3000), true, "open sesame", true},
  };
}

std::string Text(const platform::HeapBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.data.get()), block.size);
}

// Reads every member with the password; the names and reasons in walking order.
std::vector<std::string> ReadAll(platform::ZipArchive* archive, const std::string& password) {
  std::vector<std::string> results;
  // The cap of 100 stops a damaged directory that never ends the walk from hanging the test.
  for (bool more = archive->GoToFirst(); more && results.size() < 100; more = archive->GoToNext()) {
    platform::HeapBlock block;
    std::string error;
    const bool read = archive->ReadCurrent(password, &block, &error);
    // Each entry reads "name: ok" or "name: reason".
    results.push_back(archive->CurrentName() + ": " + (read ? "ok" : error));
  }
  return results;
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  // Every test starts from a freshly written archive in its own temporary folder.
  void SetUp() override { ASSERT_TRUE(testsupport::WriteTestZip(path, Members())); }
  TempFolder tmp;
  // tmp is declared first, so it is constructed before path is built from it.
  const std::string path = tmp / "Pack.zip";
};

TEST_F(ZipArchiveTest, ReadsStoredDeflatedAndEncryptedMembers) {
  platform::ZipArchive archive;
  // The archive is written as Pack.zip and opened as PACK.ZIP.
  ASSERT_TRUE(archive.Open(tmp / "PACK.ZIP")) << "opened through the resolver";
  const std::vector<TestZipMember> members = Members();
  size_t index = 0;
  for (bool more = archive.GoToFirst(); more; more = archive.GoToNext(), ++index) {
    ASSERT_LT(index, members.size());
    const TestZipMember& member = members[index];
    EXPECT_EQ(member.name, archive.CurrentName());
    platform::HeapBlock block;
    std::string error;
    // Plain members ignore a password; encrypted ones need theirs, given whole.
    ASSERT_TRUE(archive.ReadCurrent(member.password.empty() ? "unused" : member.password, &block, &error))
        << member.name << ": " << error;
    EXPECT_EQ(member.data, Text(block)) << member.name;
  }
  // The count shows that no member was skipped or added.
  EXPECT_EQ(members.size(), index);
}

TEST_F(ZipArchiveTest, SizesAndOffsetsFromTheZip64ExtraField) {
  const std::vector<TestZipMember> members = {
      {"three.txt", "abc", false, ""}, {"Data/middle.bin", Pattern(2142), false, ""}, {"last.bin", Pattern(7491), false, ""}};
  // With false only the sizes go into the Zip64 extra field; with true the offsets go there as
  // well.
  for (const bool offsetsInExtra : {false, true}) {
    SCOPED_TRACE(offsetsInExtra ? "sizes and offsets in the extra field" : "sizes in the extra field");
    testsupport::WriteBytes(path, testsupport::ForcedZip64(members, offsetsInExtra));
    platform::ZipArchive archive;
    ASSERT_TRUE(archive.Open(path));
    size_t index = 0;
    // The index bound keeps members[index] in range even if the walk yields extra entries.
    for (bool more = archive.GoToFirst(); more && index < members.size(); more = archive.GoToNext(), ++index) {
      EXPECT_EQ(members[index].name, archive.CurrentName());
      platform::HeapBlock block;
      std::string error;
      EXPECT_TRUE(archive.ReadCurrent("", &block, &error)) << members[index].name << ": " << error;
      // EXPECT_TRUE on == avoids dumping thousands of bytes on failure and prints the size
      // instead.
      EXPECT_TRUE(members[index].data == Text(block)) << members[index].name << ": " << block.size << " bytes";
    }
    EXPECT_EQ(members.size(), index);
  }
}

TEST_F(ZipArchiveTest, MembersReadBehindLeadingBytes) {
  // A self-extracting archive: a program in front, the archive's own offsets counted without it.
  const std::string archive = testsupport::ReadBytes(path);
  // One prefix is 1002 bytes starting with "MZ"; the other is 70000 bytes of text.
  for (const std::string& prefix : {std::string("MZ") + std::string(1000, '\0'), Pattern(70000)}) {
    SCOPED_TRACE(std::to_string(prefix.size()) + " leading bytes");
    testsupport::WriteBytes(path, prefix + archive);
    platform::ZipArchive zip;
    ASSERT_TRUE(zip.Open(path));
    std::string error;
    // The directory must check out even though every stored offset is now short by the prefix
    // length.
    EXPECT_TRUE(zip.CheckDirectory(&error)) << error;
    const std::vector<std::string> results = ReadAll(&zip, "open sesame");
    ASSERT_EQ(Members().size(), results.size());
    EXPECT_EQ("Data/Big.bin: ok", results[1]);
    EXPECT_EQ("secret/packed.txt: ok", results[4]);
  }
}

TEST_F(ZipArchiveTest, EncryptedMembersFailCleanlyWithoutTheRightPassword) {
  platform::ZipArchive archive;
  ASSERT_TRUE(archive.Open(path));
  const std::vector<std::string> noPassword = ReadAll(&archive, "");
  // Index 3 is secret/stored.txt, and an empty password gives exactly this reason.
  EXPECT_EQ("secret/stored.txt: member is encrypted and no password was given", noPassword[3]);
  // Some wrong passwords pass the one-byte check; the CRC catches those.
  for (int i = 0; i < 300; ++i) {
    const std::string password = "guess " + std::to_string(i);
    for (const std::string& result : ReadAll(&archive, password)) {
      // rfind(..., 0) == 0 tests for a prefix. The encrypted members are the ones under secret/
      // and long.txt.
      const bool encrypted = result.rfind("secret/", 0) == 0 || result.rfind("long", 0) == 0;
      if (encrypted) {
        ASSERT_EQ(std::string::npos, result.find(": ok")) << password;
      }
    }
  }
  // Only the first 63 of the 100 password bytes are given.
  const std::vector<std::string> cut = ReadAll(&archive, kLongPassword.substr(0, 63));
  EXPECT_NE("long.txt: ok", cut[5]) << "the password counts whole";
}

TEST_F(ZipArchiveTest, DamagedMembersAndNonArchivesFail) {
  const std::string good = testsupport::ReadBytes(path);
  // find returns the name in the member's local header, which comes before the directory's copy.
  // The XOR with 0x55 always changes the byte.
  const size_t big = good.find("Data/Big.bin") + 12 + 40;  // inside the deflated data of that member
  std::string damaged = good;
  damaged[big] = char(damaged[big] ^ 0x55);
  testsupport::WriteBytes(path, damaged);
  platform::ZipArchive archive;
  ASSERT_TRUE(archive.Open(path));
  const std::vector<std::string> results = ReadAll(&archive, "open sesame");
  EXPECT_EQ("readme.txt: ok", results[0]);
  // readme.txt comes before the damage and still reads; Big.bin must fail.
  EXPECT_NE("Data/Big.bin: ok", results[1]);
  archive.Close();

  testsupport::WriteBytes(tmp / "text.zip", "this is not a zip archive");
  EXPECT_FALSE(archive.Open(tmp / "text.zip"));
  EXPECT_FALSE(archive.Open(tmp / "missing.zip"));
  EXPECT_FALSE(archive.Open(tmp.Path())) << "a folder";
  // After a failed Open, walking and reading report failure.
  EXPECT_FALSE(archive.GoToFirst());
  platform::HeapBlock block;
  std::string error;
  EXPECT_FALSE(archive.ReadCurrent("", &block, &error));
}

// Mutated and truncated archives, classic and Zip64: opening, walking and reading never crash or over-read.
TEST_F(ZipArchiveTest, FuzzedArchivesFailCleanly) {
  // One seed is the fixture's archive; the other is a Zip64 archive with offsets in the extra
  // field.
  const std::string seeds[2] = {testsupport::ReadBytes(path),
                                testsupport::ForcedZip64({{"a", "abc", false, ""}, {"b", Pattern(300), false, ""}}, true)};
  const std::string mutant = tmp / "mutant.zip";
  std::mt19937 random(7u);
  int opened = 0;
  for (int round = 0; round < 3000; ++round) {
    // The seed changes every three rounds, so each seed meets all three kinds of mutation: rounds
    // 0 to 2 use seed 0, rounds 3 to 5 use seed 1.
    const std::string& seed = seeds[(round / 3) % 2];
    std::string bytes = seed;
    switch (round % 3) {
      case 0:  // flip a few bytes, often in the directory at the end where sizes and offsets live
        for (int i = 0, n = 1 + int(random() % 6); i < n; ++i) {
          // Half the flips land in the last 200 bytes, or anywhere in a shorter file.
          const size_t at = random() % 2 ? bytes.size() - 1 - random() % std::min<size_t>(bytes.size(), 200)
                                         : random() % bytes.size();
          bytes[at] = char(random());
        }
        break;
      case 1:  // cut it short or drop a piece
        // resize keeps a shorter prefix; erase drops up to 64 bytes at a random place, clamped at
        // the end.
        if (random() % 2) bytes.resize(random() % bytes.size());
        else bytes.erase(random() % bytes.size(), 1 + random() % 64);
        break;
      case 2:  // random bytes behind a valid end-of-directory record of the seed
        bytes.assign(random() % 512, '\0');
        for (char& c : bytes) c = char(random());
        // The last 22 bytes are an end-of-directory record with no comment, now pointing at random
        // data.
        bytes += seed.substr(seed.size() - 22);
        break;
    }
    testsupport::WriteBytes(mutant, bytes);
    platform::ZipArchive archive;
    if (!archive.Open(mutant)) continue;
    ++opened;
    ReadAll(&archive, "open sesame");
  }
  // Some mutants must open, so the walking and reading code is exercised and not only Open.
  EXPECT_GT(opened, 0);
}

}  // namespace
