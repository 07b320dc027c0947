// Fetches from two threads at once, as the texture preloader does beside the main thread. Also
// run under ThreadSanitizer by `make tsan`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineFixture.h"
#include "TestZip.h"

namespace {

using FetchThreadsTest = EngineFixture;

TEST_F(FetchThreadsTest, FetchFromTwoThreadsGivesTheRightBytes) {
  ASSERT_TRUE(testsupport::WriteTestZip(TempPath("pack.zip"), {{"packed.txt", std::string(4000, 'p'), true, ""},
                                                              {"locked.txt", "locked", false, "pw"}}));
  ASSERT_TRUE(testsupport::WriteTestZip(TempPath("extra.zip"), {{"PACKED.TXT", std::string(4000, 'p'), false, ""}}));
  testsupport::WriteBytes(TempPath("disk.txt"), std::string(3000, 'd'));
  ASSERT_TRUE(vela->Pack_Attach("pack.zip", "pw"));

  const std::pair<const char*, std::string> files[] = {
      {"packed.txt", std::string(4000, 'p')}, {"LOCKED.TXT", "locked"}, {"disk.txt", std::string(3000, 'd')}};
  std::atomic<int> wrong{0};
  // The main thread also attaches and detaches a pack meanwhile.
  const auto work = [&](int offset, bool changePacks) {
    for (int i = 0; i < 150; ++i) {
      if (changePacks && i % 2 == 0) vela->Pack_Attach("extra.zip", nullptr);
      if (changePacks && i % 2 == 1) vela->Pack_Detach("extra.zip");
      const auto& [name, bytes] = files[(i + offset) % 3];
      uint32_t size = 0;
      void* buffer = vela->Resource_Fetch(name, &size);
      if (!buffer || std::string(static_cast<char*>(buffer), size) != bytes) ++wrong;
      vela->Resource_Discard(buffer);
      if (vela->Resource_Fetch("missing.txt", nullptr)) ++wrong;
    }
  };
  std::thread worker(work, 1, false);
  work(0, true);
  worker.join();
  EXPECT_EQ(0, wrong.load());
}

}  // namespace
