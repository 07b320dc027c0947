/*
 * Tests the helpers that turn os-release, cpuinfo and meminfo text and locale strings into
 * one-line descriptions, and the live probes that apply them to this machine. The parsers take
 * plain text, so each case feeds its input directly and compares the whole result. The mutation
 * test checks only each result's fixed shape, since mutated text has no single right answer. The
 * last tests read the running system and the locale variables, so they check for patterns rather
 * than exact values.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "ByteMutator.h"
#include "ScopedEnv.h"

namespace {

TEST(SystemInfo, OsDescriptionFromReleaseFileAndKernel) {
  struct Case {
    const char* osRelease;
    const char* kernel;
    const char* release;
    const char* description;
  };
  // The cases cover double-quoted, single-quoted, bare and escaped-quote PRETTY_NAME values, and a
  // bare value loses its trailing space. Without release text the kernel name and release stand
  // alone, without a kernel only the file's name is left, and with neither the result is
  // "Unknown".
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Linux", "6.1.0",
       "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"},
      {"PRETTY_NAME='Single quoted'\n", "Linux", "5.10", "Single quoted, Linux 5.10"},
      {"PRETTY_NAME=Bare \n", "Linux", "5.10", "Bare, Linux 5.10"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"", "Linux", "5.10", "Say \"hi\", Linux 5.10"},
      {"", "Linux", "6.1.0", "Linux 6.1.0"},
      {"PRETTY_NAME=\"Only the file\"", "", "", "Only the file"},
      {"", "", "", "Unknown"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.description, platform::OsDescriptionFrom(c.osRelease, c.kernel, c.release)) << c.osRelease;
}

TEST(SystemInfo, LanguageNameFromLocale) {
  // The code before '_', '.' or '@' picks the language. "C" and "POSIX" count as English, an
  // unknown code comes back as it stands ("xx"), and an empty locale gives "Unknown".
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"}, {"de_AT.UTF-8@euro", "German"}, {"fr", "French"}, {"pt_BR", "Portuguese"},
      {"C.UTF-8", "English"},     {"POSIX", "English"},           {"xx_YY", "xx"},  {"", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(name, platform::LanguageNameFrom(locale)) << locale;
}

TEST(SystemInfo, CpuDescriptionFromCpuinfo) {
  const char cpuinfo[] =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Test CPU @ 2.40GHz\ncpu MHz\t\t: 2399.998\n\n"
      "processor\t: 1\nvendor_id\t: OtherVendor\nmodel name\t: Second\ncpu MHz\t\t: 800.000\n";
  // Only the first processor block counts, so the second block's vendor and 800 MHz never appear.
  // 2399.998 MHz is cut to 2399, not rounded to 2400.
  EXPECT_EQ("GenuineIntel, Test CPU @ 2.40GHz, ~2399 Mhz", platform::CpuDescriptionFrom(cpuinfo));
  // Machines that name none of these still give the line's shape.
  EXPECT_EQ(", , ~0 Mhz", platform::CpuDescriptionFrom("processor : 0\nBogoMIPS : 50.00\n"));
}

TEST(SystemInfo, MemoryDescriptionFromMeminfo) {
  const char meminfo[] =
      "MemTotal:        4194304 kB\nMemFree:          524288 kB\nMemAvailable:    1048576 kB\n"
      "SwapTotal:       2097152 kB\nSwapFree:        2097152 kB\n";
  // kB values are divided by 1024, so 4194304 kB gives 4096.0 mb. Physical available comes from
  // MemAvailable (1024.0), not MemFree (512.0). Virtual adds swap: 4194304 + 2097152 kB gives
  // 6144.0, and 1048576 + 2097152 gives 3072.0.
  EXPECT_EQ("physical 4096.0 mb (available 1024.0 mb), virtual 6144.0 mb (available 3072.0 mb)",
            platform::MemoryDescriptionFrom(meminfo));
  EXPECT_EQ("physical 0.0 mb (available 0.0 mb), virtual 0.0 mb (available 0.0 mb)",
            platform::MemoryDescriptionFrom(""));
}

TEST(SystemInfo, MutatedFilesNeverBreakTheParsers) {
  const std::string seeds[] = {
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian\"\n",
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Test CPU\ncpu MHz\t\t: 2399.998\n",
      "MemTotal:        4194304 kB\nMemAvailable:    1048576 kB\nSwapTotal:       2097152 kB\n",
  };
  testsupport::ByteMutator mutator(7);
  // Every round mutates each seed afresh, and the checks hold whatever the bytes are: a non-empty
  // OS text, a " Mhz" suffix, "physical " at offset 0 and a non-empty language.
  for (int i = 0; i < 300; ++i) {
    EXPECT_FALSE(platform::OsDescriptionFrom(mutator.Mutate(seeds[0]), "Linux", "6.1").empty());
    EXPECT_NE(std::string::npos, platform::CpuDescriptionFrom(mutator.Mutate(seeds[1])).find(" Mhz"));
    EXPECT_EQ(0u, platform::MemoryDescriptionFrom(mutator.Mutate(seeds[2])).find("physical "));
    EXPECT_FALSE(platform::LanguageNameFrom(mutator.Mutate("de_DE.UTF-8")).empty());
  }
}

TEST(SystemInfo, ProbesOfThisMachine) {
  char host[256] = {};
  // The size passed is one less than the buffer, so the zeroed last byte still ends the string if
  // the name is cut short.
  ASSERT_EQ(0, gethostname(host, sizeof(host) - 1));
  EXPECT_EQ(host, platform::GetComputerNameText());
  EXPECT_NE(std::string::npos, platform::GetOsDescription().find("Linux"));
  EXPECT_EQ(0u, platform::GetMemoryDescription().find("physical "));
  // A physical total of 0.0 would mean the real meminfo was not read.
  EXPECT_EQ(platform::GetMemoryDescription().find("physical 0.0"), std::string::npos);
  EXPECT_NE(std::string::npos, platform::GetCpuDescription().find(" Mhz"));
  // No GL context is current on a fresh thread.
  std::string video;
  // A new thread has no GL context current, so the adapter query has nothing to ask and gives
  // "Unknown".
  std::thread([&video] { video = platform::GetVideoAdapterDescription(); }).join();
  EXPECT_EQ("Unknown", video);
}

TEST(SystemInfo, LanguageFollowsTheLocaleVariablesInOrder) {
  testsupport::ScopedEnv env;
  env.Set("LANG", "de_DE.UTF-8");
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  // LANG alone decides here. Setting LC_MESSAGES overrides LANG, and LC_ALL overrides both.
  EXPECT_EQ("German", platform::GetSystemLanguageName());
  env.Set("LC_MESSAGES", "it_IT");
  EXPECT_EQ("Italian", platform::GetSystemLanguageName());
  env.Set("LC_ALL", "sv_SE");
  EXPECT_EQ("Swedish", platform::GetSystemLanguageName());
}

}  // namespace
