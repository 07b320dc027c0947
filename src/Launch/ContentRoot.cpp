#include "src/Launch/ContentRoot.h"

#include <filesystem>
#include <system_error>

namespace Tamberin {

namespace {

bool HoldsContent(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_regular_file(folder + "/data/Scripts/GameInit.lua", error);
}

}  // namespace

std::string FindContentRoot(const char* named, const std::string& programFolder, const std::string& builtFrom) {
  // Made absolute against the folder the program was started in: the program then enters the
  // content folder, and the engine finds every file below the root it is given. ".." stays for the
  // system to resolve: after a symbolic link it leads out of the link's target, not back out of
  // the link's name.
  if (named && *named) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::absolute(named, error);
    return error ? named : root.string();
  }
  if (HoldsContent(programFolder)) return programFolder;
  return builtFrom;
}

}  // namespace Tamberin
