// Text fields in whole headless frames: which characters they take, the length limit, the keys
// that edit or act, the blinking cursor, "TextChanged" reaching Lua, and drawing with the font
// the control's attribute names (a '%' drawn as it stands, a bad attribute reported once).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "TestData.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "engine/Drawing/velaFont.h"
#include "gui/CTextField.h"

namespace {

using OrrinFramework::CGUIControl;
using OrrinFramework::CTextField;

// Counts its runs into an int the caller owns, so that int must outlive every run of the action.
class CountingAction : public CGUIControl::Action {
 public:
  explicit CountingAction(int* runs) : runs_(runs) {}
  void Invoke(CGUIControl*) override { ++*runs_; }

 private:
  int* runs_;
};

// Each test starts with an editable field named "name" in the rectangle x 312 to 711, y 284 to
// 483, whose centre is (512, 384), after one frame has already passed.
class CTextFieldTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    field = OrrinFramework::CreateTextField();
    field->SetName("name");
    field->SetRect(312, 284, 400, 200);
    field->SetEditable(true);
    Frame();
  }
  // One frame in which the key's character arrives, as the engine's last character.
  void Type(int chr, float dt = kFrameTime) {
    // Each call queues exactly one key-down event carrying the character, and the frame right
    // after it delivers that event.
    vela->BuildInputEvent(0, INPUT_KEYDOWN, 0, 0, -1, -1, chr);
    Frame(dt);
  }
  void Type(const std::string& text) {
    // Iterating as unsigned char makes a byte such as 0xC0 reach Type as 192 rather than as a
    // negative int.
    for (unsigned char c : text) Type(c);
  }
  std::string Log() {
    // A missing log file yields an empty string rather than failing.
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void UseFont() {
    std::string data;
    ASSERT_TRUE(testsupport::TestDataFolder(&data));
    // Both files are copied into the scene folder so that the bare name set on the next line can
    // be found there.
    for (const char* file : {"sans16.fnt", "sans16.png"})
      std::filesystem::copy_file(data + "/fonts/" + file, folder / file);
    field->SetAttribute("Font name", std::string("sans16.fnt"));
  }
  // The first and last columns of the last frame with a lit pixel in the field's rectangle.
  std::pair<int, int> LitColumns() {
    // The start values let a rectangle with nothing lit come back as {1073741824, -1}, with first
    // greater than second.
    std::pair<int, int> columns{1 << 30, -1};
    for (int y = 284; y < 484; ++y)
      for (int x = 312; x < 712; ++x)
        if ((Pixel(x, y) & 0xFFFFFF) != 0) columns = {std::min(columns.first, x), std::max(columns.second, x)};
    return columns;
  }

  CTextField* field = nullptr;
};

TEST_F(CTextFieldTest, CharacterClasses) {
  const struct {
    unsigned char c;
    bool plain, noSeparators, european, cyrillic;
  } cases[] = {
      {'a', true, true, true, true},      {'Z', true, true, true, true},      {'7', true, true, true, true},
      {'!', false, false, false, false},  {'?', false, false, false, false},  {',', false, false, false, false},
      {'.', true, false, true, true},     {' ', true, false, true, true},     {'(', true, false, true, true},
      {'_', true, false, true, true},     {0xC0, false, false, false, true},  {0xFF, false, false, false, true},
      {0xE4, false, false, true, true},   {0xD6, false, false, true, true},   {0xBF, false, false, false, false},
      {0xE9, false, false, false, true},
  };
  // Each case uses a fresh field and turns on one class at a time, undoing the last before the
  // next. For example, '.' passes by default but fails once separators are off.
  for (const auto& c : cases) {
    // This field is built directly, so it never joins a frame and only Accepts is exercised.
    CTextField f;
    EXPECT_EQ(c.plain, f.Accepts(c.c)) << int(c.c);
    f.SetAcceptsSeparatorCharacters(false);
    EXPECT_EQ(c.noSeparators, f.Accepts(c.c)) << int(c.c);
    f.SetAcceptsSeparatorCharacters(true);
    f.SetAcceptsEuropeanCharacters(true);
    EXPECT_EQ(c.european, f.Accepts(c.c)) << int(c.c);
    f.SetAcceptsEuropeanCharacters(false);
    f.SetAcceptsCyrillicCharacters(true);
    EXPECT_EQ(c.cyrillic, f.Accepts(c.c)) << int(c.c);
  }

  // Typed for real: a byte the classes refuse leaves the text alone.
  Type("a!b, c");
  Type(0xC0);
  // Of "a!b, c", the '!' and ',' are refused, and so is the default-refused 0xC0, which leaves "ab
  // c".
  EXPECT_EQ("ab c", field->GetText());
  // Turning on the Cyrillic class for the live field lets the very byte it refused before through.
  field->SetAcceptsCyrillicCharacters(true);
  Type(0xC0);
  EXPECT_EQ("ab c\xC0", field->GetText());
}

TEST_F(CTextFieldTest, LengthLimitAndEditingKeys) {
  field->SetMaxLength(3);
  Type("abcd");
  // With a limit of 3, the 'd' is dropped.
  EXPECT_EQ("abc", field->GetText());
  Type(8);
  EXPECT_EQ("ab", field->GetText()) << "Backspace works at the limit";
  Type("xy");
  // After the backspace leaves "ab", only the 'x' of "xy" fits.
  EXPECT_EQ("abx", field->GetText());
  Type(27);
  EXPECT_EQ("abx", field->GetText()) << "Escape changes nothing";

  // A limit of 0 admits no character at all.
  field->SetMaxLength(0);
  field->SetText("");
  Type("a");
  EXPECT_EQ("", field->GetText());
  Type(8);
  EXPECT_EQ("", field->GetText()) << "Backspace on nothing";

  // The field is empty and not editable, so neither typing nor backspace can change it, whatever
  // the limit.
  field->SetMaxLength(-1);
  field->SetEditable(false);
  Type("abc");
  Type(8);
  EXPECT_EQ("", field->GetText()) << "not editable";
}

TEST_F(CTextFieldTest, EnterRunsTheActionAndAClickDoesNot) {
  int runs = 0;
  field->SetAction(new CountingAction(&runs));
  // Character 13 is Enter.
  Type(13);
  EXPECT_EQ(1, runs) << "even with an empty text";
  // The point (500, 380) lies inside the field, so the click lands on it.
  MouseMove(500, 380);
  MouseButton(true, 500, 380);
  MouseButton(false, 500, 380);
  Frame();
  EXPECT_EQ(1, runs);
  // Once the field is not editable, Enter no longer runs the action either.
  field->SetEditable(false);
  Type(13);
  EXPECT_EQ(1, runs);
}

TEST_F(CTextFieldTest, CursorBlinksAndComesBackAfterAnEdit) {
  Type('a', 0.1f);
  std::vector<bool> shown;
  for (int i = 0; i < 12; ++i) {
    shown.push_back(field->IsCursorOn());
    Frame(0.1f);
  }
  // 0.01 s after the edit, then every 0.1 s: on below 0.6, off below 1.2, on again.
  EXPECT_EQ((std::vector<bool>{true, true, true, true, true, true, false, false, false, false, false, false}), shown);
  Frame(0.1f);
  EXPECT_TRUE(field->IsCursorOn());
  Frame(0.5f);
  EXPECT_FALSE(field->IsCursorOn());
  // A backspace counts as an edit, so it restarts the blink with the cursor shown.
  Type(8, 0.1f);
  EXPECT_TRUE(field->IsCursorOn()) << "on at once after an edit";
}

TEST_F(CTextFieldTest, TextChangedReachesLuaOncePerChange) {
  // This stops the fixture's own field from taking the keys typed below, so only "typed" changes.
  field->SetEditable(false);
  RunLua(R"(
    typed = CreateTextField()
    typed:SetName("typed")
    typed:SetEditable(true)
    function OnTextChanged(n)
      record(n:GetName(), typed:GetText())
      collectgarbage()
    end
    NotificationCenter:AddObserver("OnTextChanged", "TextChanged", nil)
    typed:SetText("ab")
    typed:SetText("ab")
    local missing = {}
    for _, name in ipairs({"GetText", "SetText", "IsEditable", "SetEditable", "GetMaxLength", "SetMaxLength",
                           "SetTracking", "GetAcceptsSeparatorCharacters", "SetAcceptsSeparatorCharacters",
                           "GetAcceptsEuropeanCharacters", "SetAcceptsEuropeanCharacters",
                           "GetAcceptsCyrillicCharacters", "SetAcceptsCyrillicCharacters", "SetAttribute"}) do
      if type(typed[name]) ~= "function" then missing[#missing + 1] = name end
    end
    record("missing", #missing, table.concat(missing, ","))
  )");
  Frame();  // joins the manager
  Type("c");
  Type("!");
  Type(8);
  // Setting "ab" a second time posts nothing, and the refused '!' posts nothing either. That
  // leaves one entry per real change: "abc" from 'c', then "ab" from the backspace.
  EXPECT_EQ((std::vector<std::string>{"TextChanged ab", "missing 0 ", "TextChanged abc", "TextChanged ab"}), Recorded());
  Frame();
  // The observer forced a garbage collection in each call, yet the field must still be found
  // through the manager.
  auto* typed = dynamic_cast<CTextField*>(Manager().FindByName("typed"));
  ASSERT_NE(nullptr, typed) << "the released notifications left the field alive";
  EXPECT_EQ("ab", typed->GetText());
  EXPECT_TRUE(LuaErrors().empty());
  // The centre keeps its observers for the process: later tests post to a quiet one.
  RunLua("function OnTextChanged() end");
}

TEST_F(CTextFieldTest, DrawsTheTextAsItStands) {
  UseFont();
  const Tamberin::CResourceManager::FontPointer font =
      Tamberin::CResourceManager::GetInstance().GetFont("sans16.fnt", false);
  ASSERT_NE(nullptr, font.Get());
  // The '%' sequences are there to show the text is drawn literally. The expected width is
  // measured on the very same string.
  const std::string text = "50%s%n";
  for (bool editable : {false, true}) {
    field->SetEditable(editable);
    field->SetText(text);
    Frame();
    const auto [left, right] = LitColumns();
    const float width = font.Get()->MeasureText(text.c_str(), true);
    // Centred either way; the cursor, when shown, adds to the right.
    EXPECT_NEAR(512.0f - width / 2.0f, float(left), 3.0f) << editable;
    EXPECT_GE(float(right - left + 1), width - 3.0f) << editable;
  }
  EXPECT_EQ(1.0f, font.Get()->GetScale()) << "the shared font is put back";
}

TEST_F(CTextFieldTest, FontNameThatIsNoStringIsReportedOnce) {
  // The font name is given as a float instead of a string.
  field->SetAttribute("Font name", 3.0f);
  field->SetText("abc");
  // The bad attribute is drawn with for five frames, yet the log must hold its message only once.
  for (int i = 0; i < 5; ++i) Frame();
  const std::string log = Log();
  // The log is HTML, so the quotes in the message appear escaped.
  const std::string message = "the attribute &quot;Font name&quot; does not hold a string";
  const size_t first = log.find(message);
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, log.find(message, first + 1));
  // With no usable font, the field's centre pixel stays dark.
  EXPECT_EQ(0u, (Pixel(512, 384) & 0xFFFFFF));

  auto* other = OrrinFramework::CreateTextField();
  other->SetText("def");
  Frame();
  EXPECT_EQ(0u, (Pixel(512, 384) & 0xFFFFFF)) << "without a font nothing is drawn";
}

}  // namespace
