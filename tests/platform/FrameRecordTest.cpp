// The frame record's file: what is written reads back the same, and a truncated, damaged or hostile
// file is refused with a reason, leaving the record empty.
#include "platform/FrameRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ByteMutator.h"
#include "TempFolder.h"

namespace {

using platform::FrameRecord;

// The identity matrix as 16 floats, used for the texture, view and projection matrices before one
// entry is changed.
constexpr platform::Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A 4 x 2 frame: a clear, two quads of texture 1 over texture 2's second layer, and a line.
FrameRecord SmallRecord() {
  FrameRecord record;
  record.width = 4;
  record.height = 2;
  record.format = platform::PixelFormat::X8R8G8B8;
  FrameRecord::Texture texture;
  texture.width = 2;
  texture.height = 2;
  texture.pixels = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
  record.textures.push_back(texture);
  // The second texture reuses the first one's size and pixels and differs only in its level count
  // and generated flag.
  texture.levels = 2;
  texture.generatedLevels = true;
  record.textures.push_back(texture);
  // Six indices per quad over four vertices each: vertices 0-3 for the first quad and 4-7 for the
  // second. The draw's eight vertices therefore cover every index.
  record.indices = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
  FrameRecord::Command clear;
  clear.clear = true;
  clear.argb = 0xFF000080;
  record.commands.push_back(clear);
  FrameRecord::Command quads;
  FrameRecord::Draw& draw = quads.draw;
  draw.kind = FrameRecord::Kind::Quads;
  draw.count = 2;
  // Textures are numbered from 1 into record.textures, and 0 stands for none. A number past the
  // count, such as 3, is refused when parsing.
  draw.texture[0] = 1;
  draw.texture[1] = 2;
  draw.linear[0] = true;
  draw.clamp[1] = false;
  draw.source = platform::BlendFactor::SrcAlpha;
  draw.destination = platform::BlendFactor::InvSrcAlpha;
  draw.colorOp = platform::ColorOp::Add;
  draw.textureMatrix = draw.view = draw.projection = kIdentity;
  draw.textureMatrix[8] = 0.5f;
  draw.viewport = {1, 0, 3, 2, 0.0f, 1.0f};
  // Eight vertices of kVertexBytes each, filled with a running byte value so that any misplaced
  // byte shows in the round trip.
  for (int i = 0; i < 8 * platform::kVertexBytes; ++i) draw.vertices.push_back(uint8_t(i));
  record.commands.push_back(quads);
  FrameRecord::Command line;
  line.draw.kind = FrameRecord::Kind::Lines;
  line.draw.count = 1;
  // One line takes two vertices.
  line.draw.vertices.assign(2 * platform::kVertexBytes, 7);
  record.commands.push_back(line);
  // The picture the frame ended with: 4 x 2 = 8 pixels, one value each.
  record.result = {1, 2, 3, 4, 5, 6, 7, 8};
  return record;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Parse gets a separate buffer from ExactCopy and the string's length, not the string's own
// storage.
bool Parses(const std::string& bytes, FrameRecord* record, std::string* error) {
  const std::unique_ptr<char[]> copy = testsupport::ExactCopy(bytes);
  return record->Parse(reinterpret_cast<const uint8_t*>(copy.get()), bytes.size(), error);
}

TEST(FrameRecordTest, WhatIsSavedLoadsTheSame) {
  const FrameRecord record = SmallRecord();
  const testsupport::TempFolder folder;
  std::string error;
  ASSERT_TRUE(record.Save(folder / "frame.rec", &error)) << error;
  FrameRecord loaded;
  ASSERT_TRUE(loaded.Load(folder / "frame.rec", &error)) << error;
  // Equal serialised bytes check every field at once; the checks below pin fields one by one.
  EXPECT_EQ(record.Bytes(), loaded.Bytes());
  ASSERT_EQ(3u, loaded.commands.size());
  EXPECT_TRUE(loaded.commands[0].clear);
  EXPECT_EQ(0xFF000080u, loaded.commands[0].argb);
  const FrameRecord::Draw& draw = loaded.commands[1].draw;
  EXPECT_EQ(FrameRecord::Kind::Quads, draw.kind);
  EXPECT_EQ(2u, draw.texture[1]);
  EXPECT_TRUE(draw.linear[0]);
  EXPECT_FALSE(draw.clamp[1]);
  EXPECT_EQ(platform::ColorOp::Add, draw.colorOp);
  EXPECT_EQ(0.5f, draw.textureMatrix[8]);
  EXPECT_EQ(3, draw.viewport.width);
  EXPECT_EQ(record.commands[1].draw.vertices, draw.vertices);
  EXPECT_EQ(record.textures[0].pixels, loaded.textures[0].pixels);
  EXPECT_EQ(2, loaded.textures[1].levels);
  EXPECT_EQ(record.result, loaded.result);

  // A failed load names the file in its error and empties the record, which still held three
  // commands from the load before.
  EXPECT_FALSE(loaded.Load(folder / "missing.rec", &error));
  EXPECT_NE(std::string::npos, error.find("missing.rec")) << error;
  EXPECT_TRUE(loaded.commands.empty());
}

TEST(FrameRecordTest, EveryTruncationIsRefused) {
  const std::string bytes = Text(SmallRecord().Bytes());
  // Every prefix shorter than the whole, from zero bytes up, must be refused.
  for (size_t size = 0; size < bytes.size(); ++size) {
    // Starting from a full record shows that a refused parse clears it rather than leaving old
    // contents.
    FrameRecord record = SmallRecord();
    std::string error;
    EXPECT_FALSE(Parses(bytes.substr(0, size), &record, &error)) << size;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(record.textures.empty() && record.commands.empty() && record.result.empty()) << size;
  }
  FrameRecord record;
  std::string error;
  // One byte more is refused too: the result's pixels end the file, and nothing may follow them.
  EXPECT_FALSE(Parses(bytes + '\0', &record, &error));
  EXPECT_EQ("bytes after the frame's pixels", error);
}

// Offsets of the small record's fields.
constexpr size_t kTextureCount = 24, kFirstTexture = 36, kSecondTextureLevels = kFirstTexture + 33 + 12;
// Each texture entry of the small record takes 33 bytes. So kSecondTextureLevels = 36 + 33 + 12 =
// 81, and kIndices = 36 + 2 * 33 = 102.
constexpr size_t kIndices = kFirstTexture + 2 * 33;
// kQuads = 102 + 24 + 10 = 136: past the 12 two-byte indices and the clear command's 10 bytes.
constexpr size_t kQuads = kIndices + 24 + 10;  // after the clear

TEST(FrameRecordTest, HostileValuesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* error;
  };
  // Overwrites four bytes at the offset with the value in host byte order.
  auto u32 = [](std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
  // Each case damages one field of a good record. The header has the version at byte 8, the width
  // at 12, the height at 16 and the format at 20. Within the quads command, the count sits at +2
  // and the first texture number at +6. A side of 40000 is refused as a bad texture, but 4000
  // passes that check and then overruns the file.
  const Case cases[] = {
      {"magic", [](std::string& b) { b[0] = 'X'; }, "not a frame record"},
      {"version", [&](std::string& b) { u32(b, 8, 2); }, "frame record version 2 unknown"},
      {"width 0", [&](std::string& b) { u32(b, 12, 0); }, "bad header"},
      {"huge height", [&](std::string& b) { u32(b, 16, 1u << 30); }, "bad header"},
      {"compressed back buffer", [&](std::string& b) { u32(b, 20, uint32_t(platform::PixelFormat::DXT1)); },
       "bad header"},
      {"texture count", [&](std::string& b) { u32(b, kTextureCount, 0xFFFFFFFF); }, "counts larger than the file"},
      {"texture side", [&](std::string& b) { u32(b, kFirstTexture, 40000); }, "bad texture 1"},
      {"texture too large for the file", [&](std::string& b) { u32(b, kFirstTexture, 4000); },
       "texture 1 cut short"},
      {"loaded mip levels", [&](std::string& b) { b[kSecondTextureLevels + 4] = 0; }, "bad texture 2"},
      {"more levels than the chain", [&](std::string& b) { u32(b, kSecondTextureLevels, 3); }, "bad texture 2"},
      {"flag not 0 or 1", [&](std::string& b) { b[kSecondTextureLevels + 4] = 2; }, "bad texture 2"},
      {"index past the vertices", [&](std::string& b) { b[kIndices] = 8; },
       "command 2: an index past the draw's vertices"},
      {"unknown command", [&](std::string& b) { b[kIndices + 24] = 5; }, "command 1: unknown command"},
      {"clear target", [&](std::string& b) { u32(b, kIndices + 24 + 6, 3); }, "command 1: bad clear"},
      {"primitive", [&](std::string& b) { b[kQuads + 1] = 3; }, "command 2: bad primitive or count"},
      {"count", [&](std::string& b) { u32(b, kQuads + 2, 0); }, "command 2: bad primitive or count"},
      {"more quads than indices", [&](std::string& b) { u32(b, kQuads + 2, 3); },
       "command 2: vertex bytes do not fit the draw or the file"},
      {"texture number", [&](std::string& b) { u32(b, kQuads + 6, 3); }, "command 2: bad texture or state"},
      {"blend factor", [&](std::string& b) { b[kQuads + 18] = 10; }, "command 2: bad texture or state"},
      {"viewport", [&](std::string& b) { u32(b, kQuads + 23 + 3 * 64 + 8, uint32_t(-1)); },
       "command 2: bad viewport or target"},
  };
  const std::string good = Text(SmallRecord().Bytes());
  for (const Case& c : cases) {
    // Each case starts from an undamaged copy, so only one field is wrong at a time.
    std::string bytes = good;
    c.damage(bytes);
    FrameRecord record;
    std::string error;
    EXPECT_FALSE(Parses(bytes, &record, &error)) << c.name;
    EXPECT_EQ(c.error, error) << c.name;
    // A refused record holds no commands in any case.
    EXPECT_TRUE(record.commands.empty()) << c.name;
  }
}

// Whatever is read back writes out as the very same bytes: nothing is read loosely.
TEST(FrameRecordTest, MutatedFilesAreRefusedOrReadExactly) {
  const std::string good = Text(SmallRecord().Bytes());
  testsupport::ByteMutator mutator(35);
  // Mutations that leave the file valid take the first branch; the rest must fail with a reason.
  for (int i = 0; i < 3000; ++i) {
    const std::string bytes = mutator.Mutate(good);
    FrameRecord record;
    std::string error;
    if (Parses(bytes, &record, &error))
      EXPECT_EQ(bytes, Text(record.Bytes()));
    else
      EXPECT_FALSE(error.empty());
  }
}

}  // namespace
