// The frame recorder in front of a device: everything reaches the device, and the one frame asked
// for comes out whole (each draw's state and vertices, the textures as the frame used them, the
// picture it ended with), or fails with the reason when a texture cannot be read back.
#include "platform/FrameRecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/fake/RecordingGraphicsDevice.h"

namespace {

using platform::FrameRecord;

// Each case starts with a 4 x 2 X8R8G8B8 device behind the recorder, eight vertices, twelve
// indices and one blue 2 x 1 texture.
class FrameRecordingDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder_.Open(nullptr));
    ASSERT_TRUE(recorder_.CreateDevice({4, 2, platform::PixelFormat::X8R8G8B8, true, false, false}));
    ASSERT_TRUE(recorder_.CreateVertexBuffer(8));
    ASSERT_TRUE(recorder_.CreateIndexBuffer(12));
    uint16_t* indices = recorder_.LockIndices();
    // Indices run 0-7 and then 0-3, twelve entries over eight vertices. The record later reports
    // exactly these values.
    for (uint16_t i = 0; i < 12; ++i) indices[i] = uint16_t(i % 8);
    recorder_.UnlockIndices();
    texture_ = Texture({2, 1, platform::PixelFormat::A8R8G8B8, 1, false}, 0xFF0000FF);
  }

  // A 2 x 1 texture of one colour, made as images are.
  platform::DeviceTexture Texture(const platform::TextureDesc& desc, uint32_t pixel) {
    // Both pixels take the colour, so desc must describe a 2 x 1 texture.
    const uint32_t pixels[2] = {pixel, pixel};
    return recorder_.CreateTextureFrom(desc, pixels);
  }

  // Vertices whose bytes all hold the value.
  void Vertices(uint8_t value) {
    void* vertices = recorder_.LockVertices();
    // Fills the whole eight-vertex buffer made in SetUp.
    std::memset(vertices, value, 8 * platform::kVertexBytes);
    recorder_.UnlockVertices();
  }

  // The fake device is shared with the recorder, so tests can inspect the draws, presents and back
  // buffer that passed through it.
  std::shared_ptr<platform::RecordingGraphicsDevice> device_ = std::make_shared<platform::RecordingGraphicsDevice>();
  platform::FrameRecordingDevice recorder_{device_};
  platform::DeviceTexture texture_ = 0;
};

TEST_F(FrameRecordingDeviceTest, RecordsTheChosenFrameWithEveryDrawsStateVerticesAndTextures) {
  // State set before recording starts must still appear in the recorded draws, as the destination
  // blend check shows.
  recorder_.SetTexture(0, texture_);
  recorder_.SetBlendFactors(platform::BlendFactor::SrcAlpha, platform::BlendFactor::One);
  Vertices(1);
  recorder_.DrawQuads(1);  // before the frame
  FrameRecord record;
  std::string error;
  // Nothing has been recorded yet, so there is no record to take.
  EXPECT_FALSE(recorder_.TakeRecord(&record, &error));

  recorder_.StartRecording();
  recorder_.Clear(0xFF203040, false);
  recorder_.SetSampler(0, true, false);
  recorder_.SetColorOp(platform::ColorOp::Add);
  platform::Matrix4 view{};
  view[0] = 2.0f;
  recorder_.SetTransform(platform::Transform::View, view);
  recorder_.SetViewport({1, 0, 2, 2, 0.0f, 1.0f});
  Vertices(2);
  recorder_.DrawQuads(2);
  // With stage 0 unset, the line records texture 0.
  recorder_.SetTexture(0, 0);
  Vertices(3);
  recorder_.DrawPrimitives(platform::Primitive::Lines, 1);
  // The recorder takes these back-buffer pixels as the frame's result.
  device_->backBuffer.assign(8, 0xFF112233);
  // Recording ends at Present, not at WaitForFrame.
  recorder_.WaitForFrame();
  EXPECT_FALSE(recorder_.RecordingDone());
  recorder_.Present();
  // Draws after Present still reach the device but not the record.
  recorder_.DrawQuads(1);  // after it
  ASSERT_TRUE(recorder_.RecordingDone());
  ASSERT_TRUE(recorder_.TakeRecord(&record, &error)) << error;
  EXPECT_FALSE(recorder_.TakeRecord(&record, &error)) << "handed over once";

  // Four draws: one before the frame, two in it and one after.
  EXPECT_EQ(4u, device_->draws.size()) << "every draw reaches the device";
  EXPECT_EQ(1, device_->presents);
  EXPECT_EQ(4, record.width);
  EXPECT_EQ(platform::PixelFormat::X8R8G8B8, record.format);
  ASSERT_EQ(3u, record.commands.size());
  EXPECT_TRUE(record.commands[0].clear);
  EXPECT_EQ(0xFF203040u, record.commands[0].argb);
  const FrameRecord::Draw& quads = record.commands[1].draw;
  EXPECT_EQ(FrameRecord::Kind::Quads, quads.kind);
  EXPECT_EQ(2, quads.count);
  // The blue texture is record texture 1; stage 1 was never set, so it is 0.
  EXPECT_EQ(1u, quads.texture[0]);
  EXPECT_EQ(0u, quads.texture[1]);
  EXPECT_TRUE(quads.linear[0]);
  EXPECT_FALSE(quads.clamp[0]);
  EXPECT_EQ(platform::BlendFactor::One, quads.destination) << "state set before the frame counts";
  EXPECT_EQ(platform::ColorOp::Add, quads.colorOp);
  EXPECT_EQ(2.0f, quads.view[0]);
  // The projection was never set, yet it records with 1 as its first entry.
  EXPECT_EQ(1.0f, quads.projection[0]);
  EXPECT_EQ(1, quads.viewport.x);
  EXPECT_EQ(std::vector<uint8_t>(8 * platform::kVertexBytes, 2), quads.vertices);
  const FrameRecord::Draw& line = record.commands[2].draw;
  EXPECT_EQ(FrameRecord::Kind::Lines, line.kind);
  EXPECT_EQ(0u, line.texture[0]);
  EXPECT_EQ(std::vector<uint8_t>(2 * platform::kVertexBytes, 3), line.vertices);
  // Only one texture is recorded, because the line used none.
  ASSERT_EQ(1u, record.textures.size());
  EXPECT_EQ((std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF}), record.textures[0].pixels);
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}), record.indices);
  EXPECT_EQ(std::vector<uint32_t>(8, 0xFF112233), record.result);

  // The record is one a reader takes.
  const std::vector<uint8_t> bytes = record.Bytes();
  // The taken record must also pass the parser's checks.
  FrameRecord read;
  EXPECT_TRUE(read.Parse(bytes.data(), bytes.size(), &error)) << error;
}

TEST_F(FrameRecordingDeviceTest, ATextureWrittenDuringTheFrameIsRecordedAgainAndMipChainsAsGenerated) {
  const platform::DeviceTexture chain = recorder_.CreateTexture({2, 1, platform::PixelFormat::A8R8G8B8, 0, false});
  // A 2 x 1 chain has two levels, 2 x 1 and 1 x 1, so the record keeps it as two levels marked
  // generated.
  recorder_.GenerateMipmaps(chain);
  recorder_.StartRecording();
  recorder_.SetTexture(0, texture_);
  recorder_.SetTexture(1, chain);
  Vertices(0);
  recorder_.DrawQuads(1);
  recorder_.DrawQuads(1);
  const uint32_t white[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  // After this write, the next draw refers to a new record texture, 3, with the white pixels. The
  // earlier draws keep texture 1 and its blue.
  recorder_.WriteTexture(texture_, 0, 0, 0, 2, 1, white, 2);
  recorder_.DrawQuads(1);
  recorder_.Present();
  FrameRecord record;
  std::string error;
  ASSERT_TRUE(recorder_.TakeRecord(&record, &error)) << error;
  ASSERT_EQ(3u, record.textures.size());
  EXPECT_EQ(0xFF0000FFu, record.textures[0].pixels[0]);
  EXPECT_EQ(2, record.textures[1].levels);
  EXPECT_TRUE(record.textures[1].generatedLevels);
  EXPECT_EQ(0xFFFFFFFFu, record.textures[2].pixels[0]);
  EXPECT_EQ(1u, record.commands[1].draw.texture[0]);
  EXPECT_EQ(3u, record.commands[2].draw.texture[0]);
  EXPECT_EQ(2u, record.commands[2].draw.texture[1]);
}

// A render target keeps its number: what the frame draws into it is the frame's own work.
TEST_F(FrameRecordingDeviceTest, ARenderTargetIsRecordedAsTheFrameFoundIt) {
  const platform::DeviceTexture target = Texture({2, 1, platform::PixelFormat::A8R8G8B8, 1, true}, 0xFF123456);
  recorder_.StartRecording();
  // While the target is bound, the clear and the draw carry target 1, its record texture number.
  // The draw's viewport spans the target's 2-pixel width.
  ASSERT_TRUE(recorder_.SetRenderTarget(target, 0));
  Vertices(0);
  recorder_.Clear(0, false);
  recorder_.DrawQuads(1);
  // Binding 0 returns to the back buffer, whose viewport is the full 4 pixels wide.
  ASSERT_TRUE(recorder_.SetRenderTarget(0, 0));
  recorder_.SetTexture(0, target);
  recorder_.DrawQuads(1);
  recorder_.Present();
  FrameRecord record;
  std::string error;
  ASSERT_TRUE(recorder_.TakeRecord(&record, &error)) << error;
  ASSERT_EQ(1u, record.textures.size());
  EXPECT_EQ(0xFF123456u, record.textures[0].pixels[0]);
  EXPECT_EQ(1u, record.commands[0].target);
  EXPECT_EQ(1u, record.commands[1].draw.target);
  EXPECT_EQ(2, record.commands[1].draw.viewport.width) << "the target's whole surface";
  EXPECT_EQ(0u, record.commands[2].draw.target);
  EXPECT_EQ(4, record.commands[2].draw.viewport.width);
  EXPECT_EQ(1u, record.commands[2].draw.texture[0]);
}

TEST_F(FrameRecordingDeviceTest, TexturesThatCannotBeReadBackFailTheFrame) {
  struct Case {
    platform::TextureDesc desc;
    const char* error;
  };
  // A compressed texture and a two-level texture whose levels were loaded rather than generated
  // both make TakeRecord fail, with the reason in the error.
  const Case cases[] = {
      {{4, 4, platform::PixelFormat::DXT1, 1, false}, "compressed texture"},
      {{2, 1, platform::PixelFormat::A8R8G8B8, 2, false}, "loaded mip levels"},
  };
  for (const Case& c : cases) {
    const platform::DeviceTexture texture = recorder_.CreateTexture(c.desc);
    recorder_.StartRecording();
    recorder_.SetTexture(0, texture);
    Vertices(0);
    recorder_.DrawQuads(1);
    recorder_.Present();
    FrameRecord record;
    std::string error;
    EXPECT_FALSE(recorder_.TakeRecord(&record, &error));
    EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    // Releasing the texture keeps it out of the next case's frame.
    recorder_.ReleaseTexture(texture);
  }
}

}  // namespace
