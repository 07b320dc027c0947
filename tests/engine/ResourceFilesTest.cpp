/*
 * Covers resource lookup. Names resolve to full paths under the app folder. Fetches try attached
 * zip packs, newest first, matching the upper-cased name, and fall back to the disk only when no
 * pack holds the name; absolute names skip packs entirely. Each fetched buffer goes back through
 * `Resource_Discard`. Failures set the last error and write a reason to the log, and listings walk
 * one search at a time across files and folders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TestZipMember;

class ResourceFilesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The log lands in the app folder, so `test.log` also shows up in the file listings below.
    vela->State_SetText(velaText_LogFile, "test.log");
  }
  void Disk(const std::string& name, const std::string& bytes) {
    // Parent folders are created first, so names like `Sub/x.png` can be written.
    fs::create_directories(fs::path(TempPath(name)).parent_path());
    testsupport::WriteBytes(TempPath(name), bytes);
  }
  void Pack(const std::string& name, const std::vector<TestZipMember>& members) {
    ASSERT_TRUE(testsupport::WriteTestZip(TempPath(name), members));
  }
  // The fetched bytes, or "<failed>".
  std::string Fetch(const char* name) {
    // The size starts at a value that no test file has, so a fetch that forgot to write it would
    // be caught; the empty file must bring it to 0.
    uint32_t size = 12345;
    void* buffer = vela->Resource_Fetch(name, &size);
    if (!buffer) return "<failed>";
    std::string bytes(static_cast<const char*>(buffer), size);
    vela->Resource_Discard(buffer);
    return bytes;
  }
  std::string Log() const {
    std::string all;
    // Each log line gets its trailing newline back, so a `find` can match a whole line.
    for (const std::string& line : LogLines()) all += line + "\n";
    return all;
  }
};

TEST_F(ResourceFilesTest, FullPathPutsRelativeNamesUnderTheAppFolder) {
  const std::string folder = TempPath("");
  // A null or empty name gives the folder itself. Backslashes become slashes, while names that
  // begin with a slash, a backslash or a drive letter stay absolute.
  const std::pair<const char*, std::string> cases[] = {
      {nullptr, folder},
      {"data\\Scripts/a.lua", folder + "data/Scripts/a.lua"},
      {"/etc/x", "/etc/x"},
      {"\\abs\\x", "/abs/x"},
      {"C:\\x", "C:/x"},
      {"", folder},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(path, vela->Resource_FullPath(name)) << (name ? name : "null");
}

TEST_F(ResourceFilesTest, FetchReadsDiskFilesWrittenOnWindows) {
  Disk("Data/Text.txt", std::string("bytes\0more", 10));
  Disk("Data/empty.bin", "");
  // The file on disk is `Data/Text.txt`, yet a backslash and different capitals still find it. The
  // embedded zero byte proves the length comes from the size, not from a terminator.
  EXPECT_EQ(std::string("bytes\0more", 10), Fetch("data\\TEXT.txt"));
  EXPECT_EQ("", Fetch("data/EMPTY.bin")) << "an empty file fetches with size 0";
  void* buffer = vela->Resource_Fetch(TempPath("data/text.txt").c_str(), nullptr);
  EXPECT_NE(nullptr, buffer) << "absolute name, no size wanted";
  vela->Resource_Discard(buffer);
  // Discarding null is accepted.
  vela->Resource_Discard(nullptr);
}

TEST_F(ResourceFilesTest, FailedFetchReportsTheCallersName) {
  EXPECT_EQ("<failed>", Fetch("data\\missing.png"));
  // The message keeps the caller's spelling, backslash included, and the log holds it as a line of
  // its own.
  EXPECT_STREQ("Can't load resource: data\\missing.png", vela->System_GetLastError());
  EXPECT_NE(std::string::npos, Log().find("Can't load resource: data\\missing.png\n"));
  fs::create_directories(TempPath("folder"));
  EXPECT_EQ("<failed>", Fetch("folder"));
  EXPECT_EQ("<failed>", Fetch(nullptr));
  // A folder and a null name both fail; the null name leaves the message with an empty name.
  EXPECT_STREQ("Can't load resource: ", vela->System_GetLastError());
}

TEST_F(ResourceFilesTest, NewestPackWinsAndNamesMatchUpperCasedWithSeparatorsUnchanged) {
  Pack("old.zip", {{"Data/Shared.txt", "old", true, ""}, {"data/only-old.txt", "only old", false, ""}});
  Pack("new.zip", {{"DATA/shared.TXT", "new", true, ""}});
  Disk("data/shared.txt", "disk");
  ASSERT_TRUE(vela->Pack_Attach("old.zip", nullptr));
  ASSERT_TRUE(vela->Pack_Attach("new.zip", nullptr));

  // Both packs hold `data/shared.txt` under different capitals. The one attached last wins over
  // the older pack and over the disk.
  EXPECT_EQ("new", Fetch("data/Shared.txt"));
  EXPECT_EQ("only old", Fetch("DATA/ONLY-OLD.TXT"));
  EXPECT_EQ("disk", Fetch("data\\shared.txt")) << "a backslash does not match a stored slash";

  // Detaching works by an upper-cased name, after which the old pack answers again.
  vela->Pack_Detach("NEW.ZIP");
  EXPECT_EQ("old", Fetch("data/shared.txt"));
  vela->Pack_DetachAll();
  EXPECT_EQ("disk", Fetch("data/shared.txt"));
}

TEST_F(ResourceFilesTest, AbsoluteNamesAreNeverLookedUpInPacks) {
  Disk("abs.txt", "disk");
  const std::string absolute = TempPath("abs.txt");
  std::string upper = absolute;
  // The pack holds the absolute path in capitals, so a pack lookup of it would succeed. Getting
  // the disk's text shows packs were skipped.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  Pack("pack.zip", {{upper, "pack", false, ""}, {"C:X.TXT", "pack", false, ""}, {"\\ROOT.TXT", "pack", false, ""}});
  ASSERT_TRUE(vela->Pack_Attach("pack.zip", nullptr));
  EXPECT_EQ("disk", Fetch(absolute.c_str()));
  // Drive-relative and root names count as absolute too. They are not on disk, so they fail rather
  // than come from the pack.
  EXPECT_EQ("<failed>", Fetch("c:x.txt"));
  EXPECT_EQ("<failed>", Fetch("\\root.txt"));
}

TEST_F(ResourceFilesTest, PasswordProtectedPacks) {
  const std::string password(80, 'k');  // longer than the 63 characters a fixed buffer would keep
  Pack("locked.zip", {{"stored.txt", "stored secret", false, password}, {"packed.txt", std::string(3000, 'z'), true, password}});
  ASSERT_TRUE(vela->Pack_Attach("locked.zip", password.c_str()));
  EXPECT_EQ("stored secret", Fetch("STORED.TXT"));
  EXPECT_EQ(std::string(3000, 'z'), Fetch("packed.txt"));
  vela->Pack_DetachAll();

  Disk("stored.txt", "disk");
  // A wrong password still attaches. A member that then fails to open ends the fetch even though
  // `stored.txt` exists on disk.
  ASSERT_TRUE(vela->Pack_Attach("locked.zip", "Tr0ub4dor"));
  EXPECT_EQ("<failed>", Fetch("stored.txt")) << "a member that fails to open does not fall back to the disk";
  EXPECT_STREQ("Can't load resource: stored.txt", vela->System_GetLastError());
  EXPECT_NE(std::string::npos, Log().find("wrong password")) << Log();
  EXPECT_EQ(std::string::npos, Log().find("Tr0ub4dor")) << "passwords are never logged";
  vela->Pack_DetachAll();

  ASSERT_TRUE(vela->Pack_Attach("locked.zip", nullptr));
  EXPECT_EQ("<failed>", Fetch("stored.txt")) << "an encrypted member needs a password";
}

TEST_F(ResourceFilesTest, ADamagedMemberFailsWithoutTryingTheDisk) {
  Pack("pack.zip", {{"big.txt", std::string(5000, 'q') + "end", false, ""}});
  std::string bytes = testsupport::ReadBytes(TempPath("pack.zip"));
  // This changes one byte inside the run of q's, so the member's data no longer matches its
  // checksum.
  bytes[bytes.find("qqqq")] = 'X';
  testsupport::WriteBytes(TempPath("pack.zip"), bytes);
  Disk("big.txt", "disk");
  ASSERT_TRUE(vela->Pack_Attach("pack.zip", nullptr));
  EXPECT_EQ("<failed>", Fetch("big.txt"));
  EXPECT_NE(std::string::npos, Log().find("CRC mismatch")) << Log();
}

TEST_F(ResourceFilesTest, AttachRefusesDuplicatesAndNonArchivesAndSaysWhy) {
  Pack("pack.zip", {{"a", "a", false, ""}, {"b", "b", false, ""}});
  Disk("notes.zip", "not a zip at all");
  // The end record counts one entry more than the directory holds.
  std::string damaged = testsupport::ReadBytes(TempPath("pack.zip"));
  const size_t end = damaged.rfind("PK\x05\x06");
  damaged[end + 8] = damaged[end + 10] = 3;
  Disk("damaged.zip", damaged);
  EXPECT_TRUE(vela->Pack_Attach("pack.zip", nullptr));
  // A successful attach writes nothing to the log.
  EXPECT_TRUE(LogLines().empty()) << Log();
  const std::string folder = vela->Resource_FullPath(nullptr);
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case refused[] = {
      {"pack.zip", "already attached"},
      {"PACK.ZIP", "already attached"},  // the same file by its upper-cased path
      {"notes.zip", "not a zip archive (no readable end record)"},
      {"missing.zip", "file not found"},
      {"damaged.zip", "the directory is damaged (read 2 of 3 entries)"},
  };
  for (const Case& c : refused) {
    // Each refusal must leave exactly two lines in the log: the full path under the app folder,
    // then the reason indented by two spaces.
    vela->State_SetText(velaText_LogFile, "test.log");
    EXPECT_FALSE(vela->Pack_Attach(c.name, nullptr)) << c.name;
    EXPECT_EQ("Can't attach pack: " + folder + c.name + "\n  " + c.reason + "\n", Log()) << c.name;
  }
  // A null name is refused.
  EXPECT_FALSE(vela->Pack_Attach(nullptr, nullptr));

  // A pack that vanishes from the disk is skipped.
  fs::remove(TempPath("pack.zip"));
  Disk("a", "disk");
  // The pack was attached and then deleted; fetching its member `a` falls through to the disk
  // instead of failing.
  EXPECT_EQ("disk", Fetch("a"));
}

TEST_F(ResourceFilesTest, ListingsAreSortedAndFollowTheWildcard) {
  for (const char* name : {"b.txt", "A.TXT", "c.dat", "noext", "Sub/x.png", "Sub/y.PNG", "sub2/z"}) Disk(name, "");
  const auto list = [&](const char* (VELA_Impl::*op)(const char*), const char* wildcard) {
    std::vector<std::string> names;
    // The first call passes the wildcard, and each call after it passes null to continue, until
    // null ends the list.
    for (const char* name = (vela->*op)(wildcard); name; name = (vela->*op)(nullptr)) names.push_back(name);
    return names;
  };
  using Names = std::vector<std::string>;
  // Wildcards match regardless of case, so `A.TXT` fits `*.txt`.
  EXPECT_EQ((Names{"A.TXT", "b.txt"}), list(&VELA_Impl::Resource_ListFiles, "*.txt"));
  // `*.*` also matches `noext`, which has no dot. `test.log` comes from the fixture's `SetUp`.
  EXPECT_EQ((Names{"A.TXT", "b.txt", "c.dat", "noext", "test.log"}), list(&VELA_Impl::Resource_ListFiles, "*.*"));
  EXPECT_EQ((Names{"Sub", "sub2"}), list(&VELA_Impl::Resource_ListFolders, "*.*"));
  // The folder part of a wildcard may use a backslash and other capitals.
  EXPECT_EQ((Names{"x.png", "y.PNG"}), list(&VELA_Impl::Resource_ListFiles, "SUB\\*.png"));
  EXPECT_EQ((Names{"noext"}), list(&VELA_Impl::Resource_ListFiles, "n?ext"));
  EXPECT_EQ(Names{}, list(&VELA_Impl::Resource_ListFiles, "missing/*"));
  // Continuing when no search is open returns null.
  EXPECT_EQ(nullptr, vela->Resource_ListFiles(nullptr)) << "nothing to continue";

  // One search serves both kinds: continuing with the other kind skips to its next match.
  EXPECT_STREQ("A.TXT", vela->Resource_ListFiles("*"));
  // One open search serves both calls: continuing with `ListFolders` after `ListFiles` returns the
  // next folder in the same walk.
  EXPECT_STREQ("Sub", vela->Resource_ListFolders(nullptr));
  EXPECT_STREQ("b.txt", vela->Resource_ListFiles(nullptr));
  EXPECT_STREQ("sub2", vela->Resource_ListFolders(nullptr));
  EXPECT_EQ(nullptr, vela->Resource_ListFolders(nullptr)) << "the end closes the search";
  EXPECT_EQ(nullptr, vela->Resource_ListFiles(nullptr));
}

TEST_F(ResourceFilesTest, FinishClosesAnOpenListing) {
  Disk("one.txt", "");
  Disk("two.txt", "");
  ASSERT_TRUE(vela->System_Initiate());
  EXPECT_STREQ("one.txt", vela->Resource_ListFiles("*.txt"));
  // The listing is still open here; `System_Finish` closes it, so continuing afterwards returns
  // null.
  vela->System_Finish();
  EXPECT_EQ(nullptr, vela->Resource_ListFiles(nullptr));
}

}  // namespace
