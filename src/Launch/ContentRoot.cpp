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
  if (named && *named) return named;
  if (HoldsContent(programFolder)) return programFolder;
  return builtFrom;
}

}  // namespace Tamberin
