// Tracker modules rendered by libxmp as a stream source: where they end, where they loop to and
// how their places are named.
#include "platform/audio/ModuleSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "ModuleFiles.h"

namespace {

using platform::ModuleSource;

// The test module's orders last 8 rows of 3 ticks of 20 ms.
constexpr int64_t kOrderFrames = 8 * 3 * ModuleSource::kRate / 50;

// Reads on until the source ends; returns the frames read.
int64_t ReadToEnd(ModuleSource& source) {
  std::vector<float> stereo(2 * 1000);
  int64_t total = 0;
  // Each call asks for 1000 stereo frames, 2000 floats, until readStereo returns 0.
  for (size_t got; (got = source.readStereo(stereo.data(), 1000)) > 0;) total += int64_t(got);
  return total;
}

TEST(ModuleSourceTest, ItEndsWhereTheModuleLoopsAndLoopsBackToItsRestartPosition) {
  testsupport::ModSpec spec;
  spec.restart = 1;
  const std::string bytes = testsupport::WriteMod(spec);
  const std::shared_ptr<ModuleSource> source = ModuleSource::Load(bytes.data(), bytes.size());
  ASSERT_NE(nullptr, source);
  // The module has two orders, so its length is two orders' frames, and reading starts at mark 0.
  EXPECT_EQ(2 * kOrderFrames, source->getLength());
  EXPECT_EQ(0, source->Mark());

  EXPECT_EQ(2 * kOrderFrames, ReadToEnd(*source));
  // Mark is order times kMarkRow plus row; at the end it points at the restart order, 1, row 0.
  EXPECT_EQ(1 * ModuleSource::kMarkRow, source->Mark()) << "the next frame is order 1's";
  // LoopBack returns the restart order's first frame, which is one order in.
  EXPECT_EQ(kOrderFrames, source->LoopBack());
  EXPECT_EQ(kOrderFrames, ReadToEnd(*source)) << "once more from the restart position";

  EXPECT_EQ(0, source->seek(0));
  // After a seek the source plays the full length again instead of stopping after the loop's
  // share.
  EXPECT_EQ(2 * kOrderFrames, ReadToEnd(*source)) << "a seek starts the count afresh";
}

TEST(ModuleSourceTest, PlacesAreOrdersAndRowsWithinTheModule) {
  const std::string bytes = testsupport::WriteMod({});
  const std::shared_ptr<ModuleSource> source = ModuleSource::Load(bytes.data(), bytes.size());
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(2, source->Orders());
  // Orders 0 and 1 each have rows 0 to 63; row 64, order 2 and a negative row are out of range.
  EXPECT_TRUE(source->HasPosition(1, 63));
  EXPECT_FALSE(source->HasPosition(1, 64));
  EXPECT_FALSE(source->HasPosition(2, 0));
  EXPECT_FALSE(source->HasPosition(0, -1));

  EXPECT_EQ(kOrderFrames, source->SeekRow(1, 0));
  EXPECT_EQ(1 * ModuleSource::kMarkRow, source->Mark());
  source->SeekRow(1, 3);
  EXPECT_EQ(1 * ModuleSource::kMarkRow + 3, source->Mark());
  source->SeekRow(0, 6);
  EXPECT_EQ(6, source->Mark());
  // A frame 100 past order 1's start seeks to kOrderFrames, order 1's first frame.
  EXPECT_EQ(kOrderFrames, source->seek(kOrderFrames + 100)) << "seconds land on their order's start";
}

TEST(ModuleSourceTest, WhatIsNoModuleDoesNotLoad) {
  const std::string good = testsupport::WriteMod({});
  EXPECT_EQ(nullptr, ModuleSource::Load(nullptr, 100));
  EXPECT_EQ(nullptr, ModuleSource::Load(good.data(), 0));
  EXPECT_EQ(nullptr, ModuleSource::Load(good.data(), 1084)) << "no patterns";
  // The buffer is far shorter than the size claimed, so the size check has to come before any
  // read.
  EXPECT_EQ(nullptr, ModuleSource::Load(good.data(), ModuleSource::kMaxBytes + 1)) << "refused unread";
}

}  // namespace
