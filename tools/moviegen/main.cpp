// Writes the demo's intro movie and its sound, the same on every run:
//
//   vela_moviegen <data folder>    (writes movie/intro.ogv and movie/intro.ogg below it)
#include <cstdio>
#include <filesystem>
#include <string>

#include "IntroMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/movie";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const bool ok = introgen::WriteIntroMovie(folder + "/intro.ogv") && introgen::WriteIntroSound(folder + "/intro.ogg");
  if (!ok) std::fprintf(stderr, "%s: could not write the intro under %s\n", argv[0], folder.c_str());
  return ok ? 0 : 1;
}
