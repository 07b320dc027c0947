// Batching, flush rules, blend modes, projection, clip rectangle and view transform, read from
// what the recording device was asked to draw.
#include <cmath>
#include <cstring>
#include <limits>

#include "EngineFixture.h"
#include "TestQuads.h"

namespace {

using platform::Matrix4;
using platform::RecordingGraphicsDevice;
using testquads::Quad;
using testquads::Triangle;

class BatchingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Initiate();
  }

  void Begin() {
    ASSERT_TRUE(vela->Gfx_BeginScene(0));
    graphics->ClearRecord();
  }

  const std::vector<RecordingGraphicsDevice::Draw>& Draws() const { return graphics->draws; }

  static velaQuadVertex Vertex(const RecordingGraphicsDevice::Draw& draw, size_t index) {
    velaQuadVertex vertex{};
    std::memcpy(&vertex, draw.vertices.data() + index * sizeof(vertex), sizeof(vertex));
    return vertex;
  }

  // Where a point lands in normalised device coordinates.
  static std::pair<float, float> Project(const Matrix4& m, float x, float y) {
    // Projects as a row vector (x, y, 0, 1): translation sits in m[12] and m[13], w comes from
    // m[3], m[7] and m[15], and both coordinates are divided by w.
    const float w = x * m[3] + y * m[7] + m[15];
    return {(x * m[0] + y * m[4] + m[12]) / w, (x * m[1] + y * m[5] + m[13]) / w};
  }
};

TEST_F(BatchingTest, DrawingOutsideASceneDoesNothing) {
  // Calls every draw entry point. It runs once before any scene and once after FinishScene, and
  // both times nothing may reach the device.
  auto drawEverything = [&] {
    const velaTexturedQuad quad = Quad(0, 0, 1, 1, 0xFFFFFFFF);
    const velaTexturedTriangle triangle = Triangle(0xFFFFFFFF);
    vela->Gfx_DrawQuad(&quad);
    vela->Gfx_DrawTriangle(&triangle);
    vela->Gfx_DrawLine(0, 0, 1, 1, 0xFFFFFFFF, 0);
    int max = -1;
    // Outside a scene OpenBatch hands out no buffer and writes 0 into the maximum, even though the
    // kind is valid.
    EXPECT_EQ(nullptr, vela->Gfx_OpenBatch(VELAPRIM_QUADS, 0, 0, BLEND_DEFAULT, &max));
    EXPECT_EQ(0, max);
    vela->Gfx_CloseBatch(10);
  };
  drawEverything();
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_FinishScene();
  drawEverything();
  EXPECT_TRUE(Draws().empty());
  // Drawing outside a scene is silently ignored: it leaves no error text behind.
  EXPECT_STREQ("", vela->System_GetLastError());
}

TEST_F(BatchingTest, QuadsGoOutAThousandAtATimeAndAnyStateChangeFlushes) {
  const velaTexture first = vela->Texture_New(8, 8);
  const velaTexture second = vela->Texture_New(8, 8);
  Begin();
  // All 1001 quads share one texture and blend mode. Only the 1001st overflows the batch, so it
  // flushes the first 1000 and stays queued itself.
  for (int i = 0; i < 1001; ++i) {
    const velaTexturedQuad quad = Quad(float(i), 0, 1, 1, 0xFFFFFFFF, first);
    vela->Gfx_DrawQuad(&quad);
  }
  ASSERT_EQ(1u, Draws().size()) << "the 1001st quad flushed the first 1000";
  EXPECT_EQ("quads", Draws()[0].kind);
  EXPECT_EQ(1000, Draws()[0].count);
  // Vertex indices count four per quad, so 3996 = 999 x 4 is the first corner of quad 999, placed
  // at x = 999.
  EXPECT_FLOAT_EQ(999.0f, Vertex(Draws()[0], 3996).x);

  // Each quad changes exactly one state from the quad before it. Each one therefore flushes what
  // was queued and starts a new one-quad batch.
  const velaTexturedQuad changes[] = {
      Quad(0, 0, 1, 1, 0xFFFFFFFF, second),                                        // texture
      Quad(0, 0, 1, 1, 0xFFFFFFFF, second, BLEND_COLORADD | BLEND_ALPHABLEND),     // blend mode
      [&] {
        velaTexturedQuad layered = Quad(0, 0, 1, 1, 0xFFFFFFFF, second, BLEND_COLORADD | BLEND_ALPHABLEND);
        layered.tex2 = first;  // second texture
        return layered;
      }(),
  };
  for (const velaTexturedQuad& quad : changes) vela->Gfx_DrawQuad(&quad);
  vela->Gfx_FinishScene();
  // Five draws: the 1000 quads, the leftover 1001st quad (flushed by the texture change), then the
  // texture quad, the blend quad, and finally the layered quad flushed by FinishScene.
  ASSERT_EQ(5u, Draws().size());
  EXPECT_FLOAT_EQ(1000.0f, Vertex(Draws()[1], 0).x);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(1, Draws()[i].count);
  // The last two draws differ only in the second layer, so their base textures match.
  EXPECT_EQ(Draws()[3].texture[0], Draws()[4].texture[0]);
  EXPECT_EQ(0u, Draws()[3].texture[1]);
  EXPECT_NE(0u, Draws()[4].texture[1]);
}

TEST_F(BatchingTest, LinesDrawUntexturedWithBlendModeTwoWhateverWasCurrent) {
  const velaTexture texture = vela->Texture_New(8, 8);
  Begin();
  // The quad queues with additive colour and depth writes. The check below shows that lines ignore
  // this state.
  velaTexturedQuad quad = Quad(0, 0, 1, 1, 0xFFFFFFFF, texture, BLEND_COLORADD | BLEND_ZWRITE);
  // The quad's tx2 lands in vertex 0 of the shared buffer. The first line later overwrites that
  // slot without touching tx2.
  quad.v[0].tx2 = 0.25f;
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_DrawLine(1, 2, 3, 4, 0x80FF0000, 0.5f);
  // With the line above these make 2001 lines. The first 2000 fill a batch, and the last one is
  // flushed by FinishScene.
  for (int i = 0; i < 2000; ++i) vela->Gfx_DrawLine(0, 0, 1, 1, 0xFFFFFFFF, 0);
  vela->Gfx_FinishScene();

  // The first line flushes the quad (draw 0), then the full line batch is draw 1 and the single
  // leftover line is draw 2.
  ASSERT_EQ(3u, Draws().size());
  const RecordingGraphicsDevice::Draw& lines = Draws()[1];
  EXPECT_EQ("lines", lines.kind);
  EXPECT_EQ(2000, lines.count);
  EXPECT_EQ(1, Draws()[2].count);
  EXPECT_EQ(0u, lines.texture[0]);
  EXPECT_EQ(platform::BlendFactor::InvSrcAlpha, lines.destination);
  EXPECT_FALSE(lines.depthWrite);
  EXPECT_EQ(platform::ColorOp::Modulate, lines.colorOp);
  const velaQuadVertex start = Vertex(lines, 0);
  const velaQuadVertex end = Vertex(lines, 1);
  EXPECT_EQ(1.0f, start.x);
  EXPECT_EQ(2.0f, start.y);
  EXPECT_EQ(3.0f, end.x);
  EXPECT_EQ(4.0f, end.y);
  EXPECT_EQ(0.5f, start.z);
  EXPECT_EQ(0x80FF0000u, end.col);
  EXPECT_EQ(0.0f, start.tx);
  EXPECT_EQ(0.25f, start.tx2) << "second-layer coordinates are left as the buffer had them";
}

// The limits fit one buffer of 4000 vertices: 1000 quads x 4, 1333 triangles x 3 and 2000 lines x
// 2.
TEST_F(BatchingTest, TrianglesBatchBy1333AndDropTheSecondLayer) {
  const velaTexture texture = vela->Texture_New(8, 8);
  const velaTexture layer = vela->Texture_New(8, 8);
  Begin();
  int max = 0;
  // A quad batch opened with a second layer makes that layer current before the triangles arrive.
  ASSERT_NE(nullptr, vela->Gfx_OpenBatch(VELAPRIM_QUADS, texture, layer, BLEND_DEFAULT, &max));
  vela->Gfx_CloseBatch(1);
  const velaTexturedTriangle triangle = Triangle(0xFFFFFFFF, texture);
  // The triangles flush the layered batch because they carry no second layer, and the 1334th
  // overflows the 1333 limit.
  for (int i = 0; i < 1334; ++i) vela->Gfx_DrawTriangle(&triangle);
  vela->Gfx_FinishScene();
  ASSERT_EQ(3u, Draws().size());
  EXPECT_NE(0u, Draws()[0].texture[1]) << "the open batch kept its second layer";
  EXPECT_EQ("triangles", Draws()[1].kind);
  EXPECT_EQ(1333, Draws()[1].count);
  EXPECT_EQ(1, Draws()[2].count);
  EXPECT_EQ(0u, Draws()[1].texture[1]);
  EXPECT_EQ(Draws()[0].texture[0], Draws()[1].texture[0]);
}

TEST_F(BatchingTest, OpenBatchHandsOutTheBufferForKnownKindsOnly) {
  Begin();
  // Each kind outside lines, triples and quads returns null and zeroes the maximum.
  for (int kind : {-1, 0, 1, 5, 4000}) {
    int max = -1;
    EXPECT_EQ(nullptr, vela->Gfx_OpenBatch(kind, 0, 0, BLEND_DEFAULT, &max)) << kind;
    EXPECT_EQ(0, max);
  }
  const std::pair<int, int> limits[] = {{VELAPRIM_LINES, 2000}, {VELAPRIM_TRIPLES, 1333}, {VELAPRIM_QUADS, 1000}};
  for (const auto& limit : limits) {
    int max = 0;
    EXPECT_NE(nullptr, vela->Gfx_OpenBatch(limit.first, 0, 0, BLEND_DEFAULT, &max));
    EXPECT_EQ(limit.second, max);
  }

  // The maximum pointer may be null when the caller does not need it.
  velaQuadVertex* vertices = vela->Gfx_OpenBatch(VELAPRIM_QUADS, 0, 0, BLEND_DEFAULT, nullptr);
  ASSERT_NE(nullptr, vertices);
  vertices[4].x = 42.0f;
  // Closing with 2 draws exactly two quads, and vertex 4 (the second quad's first corner) keeps
  // what the caller wrote.
  vela->Gfx_CloseBatch(2);
  vela->Gfx_OpenBatch(VELAPRIM_QUADS, 0, 0, BLEND_DEFAULT, nullptr);
  // A count above the batch limit is cut to 1000, which is the second recorded draw.
  vela->Gfx_CloseBatch(5000);  // more than was handed out
  vela->Gfx_OpenBatch(VELAPRIM_QUADS, 0, 0, BLEND_DEFAULT, nullptr);
  // A negative count draws nothing, so only two draws are recorded.
  vela->Gfx_CloseBatch(-3);
  vela->Gfx_FinishScene();
  ASSERT_EQ(2u, Draws().size());
  EXPECT_EQ(2, Draws()[0].count);
  EXPECT_EQ(42.0f, Vertex(Draws()[0], 4).x);
  EXPECT_EQ(1000, Draws()[1].count);
}

TEST_F(BatchingTest, SecondLayerScaleAndOffsetFollowTheSurfaceSizes) {
  const velaTexture base = vela->Texture_New(64, 32);
  const velaTexture layer = vela->Texture_New(16, 8);
  // Builds a quad on a 64 x 32 base with a 16 x 8 layer. The second-layer u extent is layerU1, and
  // the v extent is left as Quad made it.
  auto layered = [&](float scaleU, float offsetU, float offsetV, float layerU1) {
    velaTexturedQuad quad = Quad(0, 0, 10, 10, 0xFFFFFFFF, base);
    quad.tex2 = layer;
    quad.scale2u = scaleU;
    quad.offset2u = offsetU;
    quad.offset2v = offsetV;
    quad.v[1].tx2 = quad.v[2].tx2 = layerU1;
    return quad;
  };
  struct Case {
    velaTexturedQuad quad;
    float su;
    float sv;
  };
  // su = 64 x 1 / (16 x scaleU x layerU1). Case two gives 64 / (16 x 2 x 1) = 2, and case three
  // gives 64 / (16 x 1 x 0.5) = 8. sv is 32 / 8 = 4 throughout.
  const Case cases[] = {
      {layered(1, 0.5f, 0.25f, 1), 4.0f, 4.0f},  // (64 x 1) / (16 x 1) and (32 x 1) / (8 x 1)
      {layered(2, 0.5f, 0.25f, 1), 2.0f, 4.0f},
      {layered(1, 0, 0, 0.5f), 8.0f, 4.0f},
      {layered(1, 0, 0, 0), 1.0f, 4.0f},         // no second-layer extent: that axis stays
      {layered(0, 0, 0.5f, 1), 1.0f, 4.0f},      // zero scale: likewise
  };
  Begin();
  for (const Case& c : cases) {
    vela->Gfx_DrawQuad(&c.quad);
    vela->Gfx_DrawQuad(&c.quad);  // the same transform batches up
  }
  vela->Gfx_FinishScene();
  ASSERT_EQ(5u, Draws().size()) << "a new transform flushes what was queued under the old one";
  for (size_t i = 0; i < 5; ++i) {
    const Matrix4& m = Draws()[i].textureMatrix;
    EXPECT_EQ(2, Draws()[i].count);
    EXPECT_FLOAT_EQ(cases[i].su, m[0]) << i;
    EXPECT_FLOAT_EQ(cases[i].sv, m[5]) << i;
    // The offsets go into the translation slots of the texture matrix with their signs flipped.
    EXPECT_FLOAT_EQ(-cases[i].quad.offset2u, m[8]) << i;
    EXPECT_FLOAT_EQ(-cases[i].quad.offset2v, m[9]) << i;
  }
}

// The projection maps x 0..800 to -1..1 and y 0..600 to 1..-1. A vertex at 0.5 therefore lands at
// -1 + 2 x 0.5 / 800, the centre of the first pixel.
TEST_F(BatchingTest, ProjectionPutsVertexCentresOnPixelCentres) {
  Begin();
  const Matrix4& projection = graphics->current.projection;
  const auto first = Project(projection, 0.5f, 0.5f);
  EXPECT_NEAR(-1.0f + 1.0f / 800.0f, first.first, 1e-6f);
  EXPECT_NEAR(1.0f - 1.0f / 600.0f, first.second, 1e-6f);
  const auto corner = Project(projection, 800.0f, 600.0f);
  EXPECT_NEAR(1.0f, corner.first, 1e-6f);
  EXPECT_NEAR(-1.0f, corner.second, 1e-6f);
}

TEST_F(BatchingTest, ClipRectangleBecomesAViewportOnTheSurface) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    int x, y, w, h;
    int vx, vy, vw, vh;
  };
  // In these cases negative edges are cut to 0 and widths past the right edge are cut to fit. An x
  // beyond the surface keeps its value with width 0. Width 0 at the origin gives the whole 800 x
  // 600 surface, while height 0 with a nonzero width stays 0.
  const Case cases[] = {
      {-10, -10, 100, 100, 0, 0, 90, 90},  {0, 0, 0, 0, 0, 0, 800, 600},      {0, 0, 0, 50, 0, 0, 800, 600},
      {700, 500, 200, 200, 700, 500, 100, 100}, {10, 20, 100, 0, 10, 20, 100, 0}, {900, 10, 50, 50, 900, 10, 0, 50},
      {-200, 0, 100, 10, 0, 0, 0, 10},
      // Edges far outside the surface: cut without overflow.
      {-2000000000, 0, -1000000000, 768, 0, 0, 0, 600}, {kMin, kMin, kMax, kMax, 0, 0, 0, 0},
      {-1000, -1000, kMax, kMax, 0, 0, 800, 600}, {kMax, kMax, kMax, kMax, kMax, kMax, 0, 0},
  };
  Begin();
  for (const Case& c : cases) {
    const velaTexturedQuad quad = Quad(0, 0, 1, 1, 0xFFFFFFFF);
    // A quad is queued before each change, so every SetClipRect has something to flush. That gives
    // one draw per case.
    vela->Gfx_DrawQuad(&quad);
    vela->Gfx_SetClipRect(c.x, c.y, c.w, c.h);
    const platform::Viewport& viewport = graphics->current.viewport;
    EXPECT_EQ((std::vector<int>{c.vx, c.vy, c.vw, c.vh}),
              (std::vector<int>{viewport.x, viewport.y, viewport.width, viewport.height}))
        << c.x << " " << c.y << " " << c.w << " " << c.h;
    EXPECT_EQ(0.0f, viewport.minZ);
    EXPECT_EQ(1.0f, viewport.maxZ);
    // An empty viewport has no first pixel whose centre could be checked.
    if (c.vw == 0 || c.vh == 0) continue;
    // The first pixel of the viewport keeps its screen coordinates.
    const auto centre = Project(graphics->current.projection, float(c.vx) + 0.5f, float(c.vy) + 0.5f);
    // The projection is rebuilt for the viewport's size while keeping screen coordinates. With a
    // viewport at (700, 500), the point (700.5, 500.5) lands at -1 + 1/100, 1 - 1/100.
    EXPECT_NEAR(-1.0f + 1.0f / float(c.vw), centre.first, 1e-5f);
    EXPECT_NEAR(1.0f - 1.0f / float(c.vh), centre.second, 1e-5f);
  }
  vela->Gfx_FinishScene();
  EXPECT_EQ(std::size(cases), Draws().size()) << "each change of the clip rectangle flushed first";
}

TEST_F(BatchingTest, ViewTransformScalesAndRotatesAboutItsCentre) {
  Begin();
  const velaTexturedQuad quad = Quad(0, 0, 1, 1, 0xFFFFFFFF);
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_SetViewTransform(100, 50, 10, 0, float(M_PI / 2), 2, 2);
  EXPECT_EQ(1u, Draws().size()) << "flushed before the change";
  const Matrix4& view = graphics->current.view;
  // Traces the point (101, 50). It lies at (1, 0) from the centre (100, 50), scales by 2 to (2,
  // 0), turns a quarter to (0, -2), and shifts by (10, 0), ending at (110, 48).
  const float x = 101 * view[0] + 50 * view[4] + view[12];
  const float y = 101 * view[1] + 50 * view[5] + view[13];
  EXPECT_NEAR(110.0f, x, 1e-4f);
  EXPECT_NEAR(48.0f, y, 1e-4f);
  // With a vertical scale of 0 the view goes back to the identity matrix.
  vela->Gfx_SetViewTransform(100, 50, 10, 0, 1, 2, 0);
  EXPECT_EQ((Matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), graphics->current.view);
  vela->Gfx_FinishScene();
}

TEST_F(BatchingTest, ClearAndBlendChangesKeepTheOrderOfDrawing) {
  Begin();
  const velaTexturedQuad zwrite = Quad(0, 0, 1, 1, 0xFFFFFFFF, 0, BLEND_COLORADD | BLEND_ZWRITE);
  vela->Gfx_DrawQuad(&zwrite);
  vela->Gfx_ClearScreen(0xFF000000);
  // A custom mode does not add to the earlier flags. Depth writes and additive colour from the
  // first quad are both gone in its draw.
  const velaTexturedQuad custom = Quad(0, 0, 1, 1, 0xFFFFFFFF, 0, BLEND_CUSTOM | 0x20 | 0x8000);
  vela->Gfx_DrawQuad(&custom);
  vela->Gfx_FinishScene();
  const std::vector<std::string> calls = graphics->calls;
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  // The clear is recorded with its colour as a signed int: 0xFF000000 reads as -16777216.
  EXPECT_LT(at("Draw quads 1"), at("Clear -16777216")) << "queued quads land before the clear";
  ASSERT_EQ(2u, Draws().size());
  EXPECT_TRUE(Draws()[0].depthWrite);
  EXPECT_EQ(platform::ColorOp::Add, Draws()[0].colorOp);
  EXPECT_FALSE(Draws()[1].depthWrite) << "custom factors leave nothing of the earlier mode";
  EXPECT_EQ(platform::ColorOp::Modulate, Draws()[1].colorOp);
  EXPECT_EQ(platform::BlendFactor::One, Draws()[1].source);
}

TEST_F(BatchingTest, DeletingABoundTextureDrawsWhatUsedItFirst) {
  const velaTexture texture = vela->Texture_New(8, 8);
  Begin();
  const velaTexturedQuad quad = Quad(0, 0, 1, 1, 0xFFFFFFFF, texture);
  vela->Gfx_DrawQuad(&quad);
  // Deleting the bound texture first flushes the quad that uses it. Only after that does the
  // device get the "Texture 0 0" call, recorded as the last texture call.
  vela->Texture_Delete(texture);
  ASSERT_EQ(1u, Draws().size());
  EXPECT_NE(0u, Draws()[0].texture[0]);
  EXPECT_EQ("Texture 0 0", graphics->Calls("Texture").back());
  vela->Gfx_FinishScene();
}

}  // namespace
