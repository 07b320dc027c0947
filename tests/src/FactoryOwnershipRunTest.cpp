// The real program with what every factory a script can call makes: made many times in play and
// dropped by the script at once, each product has an owner from the start, so the program ends
// cleanly with nothing left over, leaks included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EngineLogs.h"
#include "GameRun.h"
#include "StartupScript.h"

namespace {

using testsupport::Count;
using testsupport::GameRun;
using testsupport::OwnStartupScript;
using testsupport::SanitizerReported;
using testsupport::StartThen;

// One row of the table: a label for the failure trace and a Lua expression that the loop below
// evaluates twenty times.
struct Factory {
  const char* what;
  // A Lua expression that makes one product; "i" counts them.
  std::string make;
};

TEST(FactoryOwnershipRun, WhatEveryFactoryMakesAndTheScriptDropsIsFreedByTheEnd) {
  // A texture path already quoted as a Lua string literal, spliced into several of the expressions
  // below.
  const std::string spark = "'data/Textures/spark.png'";
  // Rows that build a name with i get a different name each time, such as 'm' .. i giving m1 to
  // m20. The rows that call a method on a fresh screen make two products per call, the screen and
  // what it returns.
  const Factory factories[] = {
      {"sprite", "CreateSpriteEntity()"},
      {"movie", "CreateMovieEntity()"},
      {"sound", "CreateSoundEntity('Menu_button_click')"},
      {"music", "CreateMusicEntity('m' .. i)"},
      {"text", "CreateTextEntity(FONT_MAIN, 'MENU_PLAY')"},
      {"text without localization", "CreateTextEntityWOLocalization(FONT_MAIN, 'text')"},
      {"text field", "CreateTextField()"},
      {"button", "CreateButton('ButtonUp', 'ButtonOver', 'ButtonDown', 'b' .. i, nil)"},
      {"slider", "CreateSlider()"},
      {"check box", "CreateCheckBox()"},
      {"progress bar", "CreateProgressBar()"},
      {"animation effector", "CreateAnimationEffector()"},
      {"frames effector", "CreateFramesEffector()"},
      {"self-registering entity", "CreateAutoRegisterEntity()"},
      {"animation entity", "CreateAnimationEntity()"},
      {"particle system", "CreateParticleSystemEntity('data/ParticleSystem/ObjectMoveTail.psi', 'ZoneHighlightParticle')"},
      {"composition element", "CreateCompositionElement(" + spark + ")"},
      {"composition sequence", "CreateCompositionSequence()"},
      {"screen", "CreateScreen()"},
      {"scripted screen", "CreateScriptedScreen('data/Scripts/Plain.lua', 'Plain')"},
      {"load screen", "CreateLoadScreen('load' .. i)"},
      {"logo screen", "CreateLogoScreen('logo' .. i)"},
      {"movie screen", "CreateMovieScreen('movie' .. i)"},
      {"players screen", "CreatePlayersScreen()"},
      {"credits", "CreateCreditsEntity(CreateScreen(), 512, 384, 1, 0, 0, 1024, 768, -4200, 0)"},
      {"a screen's animation", "CreateScreen():CreateAnimation(" + spark + ")"},
      {"a screen's animation by name", "CreateScreen():CreateAnimationByRef('CursorDefault')"},
      {"a game screen's object",
       "CreateScriptedScreen('data/Scripts/Plain.lua', 'Plain'):CreateObject('o', CreateAnimation(" + spark +
           ", 0, 0, 8, 8, 1, 1), 0, 0, 0, 0, 1, 1)"},
      {"animation", "CreateAnimation(" + spark + ", 0, 0, 8, 8, 1, 1)"},
      {"animation by texture", "CreateAnimationByTextureName(" + spark + ")"},
      {"constructed animation entity", "AnimEntity()"},
      {"constructed animation effector", "AnimationEffector()"},
      {"constructed self-registering effector", "AutoRegAnimationEffector()"},
      {"constructed particle system", "CParticleSystemEntity()"},
  };
  for (const Factory& factory : factories) {
    SCOPED_TRACE(factory.what);
    // Each factory gets a fresh content copy and a fresh run, so one factory's leftovers cannot
    // hide in another's count.
    OwnStartupScript content;
    // Plain.lua backs the scripted-screen rows: its Plain function ignores the name and screen it
    // gets and returns an empty table.
    std::ofstream(content.Root() + "data/Scripts/Plain.lua") << "function Plain(name, screen) return {} end\n";
    // Each product goes into a local that is dropped at once, and a full collection follows. A
    // timer 0.2 s later collects again, logs 'played' and exits, so the program's end meets only
    // what the collector left behind.
    StartThen(content, "  for i = 1, 20 do local made = " + factory.make +
                           " end\n"
                           "  collectgarbage('collect')\n"
                           "  GTimerDoString(\"collectgarbage('collect') Log('played') APP:Exit()\", 0.2)");
    GameRun run;
    // The run must end with status 0. Its error output and log text are printed when it does not.
    EXPECT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput() << run.LogText();
    // Any sanitizer report in the error output fails the row.
    EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
    // No entry of the HTML log may be of the Error kind.
    EXPECT_EQ(std::vector<std::string>{}, testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error"));
    const std::vector<std::string> entries = run.LastRunEntries();
    // 'played' logged exactly once shows that the timer ran and the run went on to APP:Exit.
    EXPECT_EQ(1, Count(entries, "Info: Lua: played", "")) << run.LogText();
    // The entity manager reports zero entities left when it is destroyed, so every product was
    // freed by its owner.
    EXPECT_EQ(1, Count(entries, "Info: EntityManager is destroyed: 0", "")) << run.LogText();
  }
}

}  // namespace
