// The periphery screens as scripts see them: the classes with their bases, the factories, the bar
// handed over and taken back, the credits' speed, and the empty class "ComicScreen".
#include <gtest/gtest.h>

#include "ScreensFixture.h"

namespace {

using Lines = std::vector<std::string>;

class ScreensLuaTest : public testsupport::ScreensFixture {};

TEST_F(ScreensLuaTest, ScriptsMakeAndDriveTheScreens) {
  // Each record call is one line of Recorded, with its values separated by spaces, so the first
  // call gives "load nil".
  RunLua(R"(
    local load = CreateLoadScreen("load")
    record(load:GetName(), load:GetProgressBar())
    local bar = CreateProgressBar()
    load:SetProgressBar(bar)
    record(load:GetProgressBar() ~= nil, bar:GetParent():GetName())
    load:SetProgressBar(nil)
    record(load:GetProgressBar(), load:IsDestroy())

    local movie = CreateMovieScreen("movie")
    movie:SetDuration(3) movie:SetTerminatesOnAnyKey(false) movie:SetFadesOutOnEnd(true)
    record(movie:TerminatesOnAnyKey(), movie:FadesOutOnEnd(), movie:Precache(42), movie:GetZ())
    movie:Purge(42)

    local logo = CreateLogoScreen("logo")
    logo:SetDuration(2)
    logo:SetLogo("missing.png")
    logo:SetCELogo("missing.png", 1, 2, 0.5)
    logo:Show()
    logo:Finish()
    record(logo:IsVisible())

    local credits = CreateCreditsEntity(CreateScreen(), 512, 384, 1, 0, 0, 1024, 768, -4200, 0)
    credits:SetScrollingSpeed(0)
    record(credits:GetName(), credits:GetScrX(), credits:GetScrY(), credits:GetZ())
  )");
  // In order: the load screen starts without a bar; a bar handed over gets the screen as its
  // parent; taking it back with nil clears it and does not destroy the screen; the movie's flags,
  // Precache result and depth follow, then the logo's visibility after Finish and the credits'
  // name and position.
  EXPECT_EQ((Lines{"load nil", "true load", "nil false", "false true true -1", "false", "Credits 512 384 1"}),
            Recorded());
  EXPECT_EQ(Lines{}, LuaErrors());
}

TEST_F(ScreensLuaTest, ComicScreenIsANameOnly) {
  RunLua(R"(
    record(ComicScreen ~= nil, pcall(ComicScreen))
    record(pcall(function() return ComicScreen.Show end))
  )");
  const Lines recorded = Recorded();
  ASSERT_EQ(2u, recorded.size());
  // Only the start of each line is compared, because pcall's failure message follows "false"; the
  // first line checks that calling ComicScreen fails, and the second that reading Show from it
  // fails.
  EXPECT_EQ("true false", recorded[0].substr(0, 10)) << "no constructor: " << recorded[0];
  EXPECT_EQ("false", recorded[1].substr(0, 5)) << "no members: " << recorded[1];
}

}  // namespace
