// A composition built and played by a script on a screen, end to end on the running engine: two
// elements with life-time windows linked by name, a frame-synchronised strip, a clip rectangle
// and an object's end action, checked by pixel probes frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "CompositionHarness.h"
#include "scene/CSpriteExEntity.h"
#include "scene/EntityManager.h"

namespace {

// The fixture adds nothing: the harness's Step, Picture and Rgb serve the tests as they are.
class CompositionScriptTest : public testsupport::CompositionHarness {};

TEST_F(CompositionScriptTest, ScriptedSequencePlaysItsWindowsAndEndsOnce) {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  Picture("red.png", kRed, 40);
  Picture("blue.png", kBlue, 40);
  // Four 10 x 10 frames side by side.
  std::vector<uint32_t> strip;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) strip.push_back(std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}[size_t(x / 10)]);
  testsupport::WriteImage(folder / "strip.png", 40, 10, strip);
  // Drawn after the sequence, well outside its clip rectangle.
  auto* marker = new Tamberin::CSpriteExEntity();
  marker->SetSprite(Picture("green.png", kGreen, 40));
  marker->SetXY(620, 320);
  // Layer 1 puts it after the sequence, so a clip rectangle left set by the sequence would cut it
  // off.
  marker->SetLayer(1);
  Manager().Add(marker);

  RunLua(R"(
    screen = CreateScreen()
    screen:SetName("screen")
    local seq = CreateCompositionSequence()
    seq:SetName("seq")
    local a = CreateCompositionElement("red.png")
    a:SetName("a") a:SetXY(100, 100)
    a:GetEffector():SetLifeTime(0, 1)
    local b = CreateCompositionElement("blue.png")
    b:SetName("b") b:SetXY(20, 0)
    b:GetEffector():SetLifeTime(0.5, 1.5)
    local c = CreateCompositionElement("strip.png")
    c:SetName("c") c:SetXY(100, 200)
    -- The element shows its animation's frames while the animation plays.
    local strip = c:GetTexture()
    strip:SetFrames(4) strip:SetTextureRect(0, 0, 10, 10) strip:SetMode(0) strip:Play()
    c:GetEffector():SetLifeTime(0, 2)
    c:SetFrameSynchronizationActive(true)
    seq:AddElement(a) seq:AddElement(b) seq:AddElement(c)
    seq:RegisterParentInfo("b", "a")
    seq:SetClippingRect(0, 0, 150, 768)
    seq:SetDuration(2)
    local watcher = {}
    function watcher.Finished(...)
      local s = ...
      record("finished", select("#", ...), s:GetName(), s:GetCurrentTime())
    end
    seq:SetEndAction("Finished", watcher)
    seq:AttachTo(screen)
    seq:Play()
  )");
  ASSERT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  // A step of 0 lets the script's objects join without moving any clock.
  Step(0.0f);
  // The manager finds the sequence by its parent's name and its own, joined with a dot.
  ASSERT_NE(nullptr, Manager().FindByName("screen.seq"));

  const uint32_t kNone = 0;
  // The probes: a covers x 100..139; b, placed at (20, 0) in a's frame, covers 120..159. Probe x
  // 105 is a alone, 130 is the overlap, 145 is b alone, and 155 is b's area beyond the clip edge
  // of 150.
  const struct {
    float dt;
    uint32_t aOnly, overlap, bOnly, strip;
  } frames[] = {
      // t = 0.25: only a; the strip's first frame.
      {0.25f, kRed, kRed, kNone, kRed},
      // t = 0.75: both, the first added on top; b is placed in a's frame.
      {0.5f, kRed, kRed, kBlue, kGreen},
      // t = 1.25: a's window is over.
      {0.5f, kNone, kBlue, kBlue, kBlue},
      // t = 1.75: b's too.
      {0.5f, kNone, kNone, kNone, kWhite},
  };
  // The running time goes into each failure message to show which frame failed.
  float t = 0.0f;
  for (const auto& f : frames) {
    Step(f.dt);
    t += f.dt;
    EXPECT_EQ(f.aOnly & 0xFFFFFF, Rgb(105, 105)) << t;
    EXPECT_EQ(f.overlap & 0xFFFFFF, Rgb(130, 105)) << t;
    EXPECT_EQ(f.bOnly & 0xFFFFFF, Rgb(145, 105)) << t;
    EXPECT_EQ(0u, Rgb(155, 105)) << "clipped at " << t;
    EXPECT_EQ(f.strip & 0xFFFFFF, Rgb(105, 205)) << t;
    EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(625, 325)) << "the clip rectangle was given back at " << t;
  }
  // At t = 1.75 the duration of 2 is not yet reached, so the end action has not run.
  EXPECT_TRUE(Recorded().empty());

  Step(0.5f);
  // At t = 2.25 the action gets a single argument, the sequence, and its clock reads 2.25, past
  // the end.
  EXPECT_EQ((std::vector<std::string>{"finished 1 seq 2.25"}), Recorded()) << "the sequence alone";
  EXPECT_NE(nullptr, Manager().FindByName("screen.seq"));
  Step(0.5f);
  // The sequence stays for the update that ends it and is gone at the next one.
  EXPECT_EQ(nullptr, Manager().FindByName("screen.seq")) << "deleted at the next update";
  Step(0.5f);
  // A further step records nothing new, so the end action ran only once.
  EXPECT_EQ(1u, Recorded().size());
  EXPECT_TRUE(LuaErrors().empty());
}

TEST_F(CompositionScriptTest, ScriptsReachEveryOperation) {
  Picture("red.png", kRed);
  RunLua(R"(
    local seq = CreateCompositionSequence()
    local e = CreateCompositionElement("red.png")
    local missing = {}
    local function check(object, names)
      for _, name in ipairs(names) do
        if type(object[name]) ~= "function" then missing[#missing + 1] = name end
      end
    end
    local element = {"GetTexture", "GetEffector", "GetParentElement", "SetParentElement", "SetHotSpot",
                     "SetBlendColor", "SetVisible", "SetFrameSynchronizationActive"}
    check(e, element)
    check(seq, element)
    check(seq, {"Play", "PlayWithDelay", "PlayFrom", "AddElement", "RemoveElement", "RegisterParentInfo",
                "GetDuration", "SetDuration", "GetSpeed", "SetSpeed", "IsCyclic", "SetCyclic", "Rewind",
                "IsDestroysOnEnd", "SetDestroysOnEnd", "Pause", "Resume", "SetConsiderParentOpacity",
                "GetCurrentTime", "SetEndAction", "GetElementByName", "SetClippingRect", "SetX"})
    record(#missing, table.concat(missing, ","))
    seq:AddElement(e)
    seq:SetDuration(3)
    seq:Rewind(true)
    record(seq:GetCurrentTime(), seq:IsDestroysOnEnd(), seq:GetTexture() == nil)
    seq:Rewind(1.5)
    seq:PlayFrom(0.5)
    record(seq:GetCurrentTime())
  )");
  // The records: no missing names and an empty list ("0 "); Rewind(true) putting the clock at the
  // duration of 3, with destroy-on-end true and no texture on a sequence; then PlayFrom placing it
  // at 0.5 after the Rewind to 1.5.
  EXPECT_EQ((std::vector<std::string>{"0 ", "3 true true", "0.5"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
