#include "Tamberin/Core/Resources/CResourcePreloadManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "platform/ThreadPriority.h"

namespace Tamberin {

namespace {

// After a load the worker waits this long before the next.
constexpr float kLoadDelay = 0.3f;

}  // namespace

CResourcePreloadManager& CResourcePreloadManager::Instance() {
  static CResourcePreloadManager instance(std::thread::hardware_concurrency());
  return instance;
}

CResourcePreloadManager::CResourcePreloadManager(unsigned processors) {
  // Pushed by the pointer converter itself, which hands scripts a checked handle: an assignment
  // through luabind's globals converts a const pointer and would skip it.
  CScriptManager* host = CScriptManager::Instance();
  luabind::object handle;
  host->Protected([&](lua_State* L) {
    luabind::default_converter<CResourcePreloadManager*>().apply(L, this);
    handle = luabind::object(luabind::from_stack(L, -1));
  });
  host->SetGlobal("GResourcePreloadManager", handle);
  if (processors > 1) worker_ = std::thread(&CResourcePreloadManager::ThreadProc, this);
}

CResourcePreloadManager::~CResourcePreloadManager() { Stop(); }

void CResourcePreloadManager::Stop() {
  {
    // Set under the lock, so the worker cannot miss it between its test and its wait.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wakeUp_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CResourcePreloadManager::PreloadTextures(const std::string& group, const std::vector<std::string>& names) {
  if (names.empty()) return;
  const std::string key = ToLowerPath(group);
  std::lock_guard<std::mutex> lock(mutex_);
  for (SPreloadGroup& existing : groups_) {
    if (existing.name != key) continue;
    existing.distance = 0;
    return;
  }
  SPreloadGroup added;
  added.name = key;
  for (const std::string& name : names) added.textures.push_back({name, false});
  groups_.push_back(std::move(added));
}

std::vector<std::string> CResourcePreloadManager::ParseFolder(const std::string& folder) {
  std::vector<std::string> list;
  if (!folder.empty()) ParseFolderInto(folder, list);
  return list;
}

void CResourcePreloadManager::ParseFolderInto(const std::string& folder, std::vector<std::string>& list) {
  // A name the disk cannot hold (a zero byte in it) lists nothing; walked on, it would stand for
  // the program's folder at every depth.
  const std::string disk = ResourceDiskPath(folder);
  if (disk.empty()) return;
  std::error_code error;
  std::vector<std::filesystem::directory_entry> entries;
  for (std::filesystem::directory_iterator it(disk, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string path = folder + "/" + entry.path().filename().string();
    // A linked folder is not walked: a link back up would never end.
    if (entry.is_symlink(error) && entry.is_directory(error)) continue;
    if (entry.is_directory(error)) {
      ParseFolderInto(path, list);
      continue;
    }
    if (!entry.is_regular_file(error)) continue;
    const uintmax_t size = entry.file_size(error);
    if (error) continue;
    // An extension has no separators, so the path form only lower-cases it.
    const std::string extension = ToLowerPath(ExtractFileExtention(path));
    const bool wanted = (extension == "png" && size < maxSizePng_) ||
                        ((extension == "jpg" || extension == "jpeg") && size < maxSizeJpg_) ||
                        (extension == "dds" && size < maxSizeDds_);
    if (wanted) list.push_back(ToLowerPath(path));
  }
}

void CResourcePreloadManager::SetThreadResourceLoadDelay(float seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = seconds;
}

std::list<SPreloadGroup> CResourcePreloadManager::GetGroups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return groups_;
}

void CResourcePreloadManager::ThreadProc() {
  platform::LowerCurrentThreadToIdle();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The stop is part of the condition: a stop set before the wait is seen, not slept through.
    wakeUp_.wait(lock, [this] { return stop_ || (pending_ && delay_ == 0.0f); });
    if (stop_) return;
    pending_ = false;
    for (SPreloadGroup& group : groups_) {
      if (!LoadGroupTextures(group)) continue;
      pending_ = true;
      delay_ = kLoadDelay;
      break;
    }
  }
}

bool CResourcePreloadManager::LoadGroupTextures(SPreloadGroup& group) {
  for (SPreloadTexture& texture : group.textures) {
    if (texture.loaded) continue;
    // The handle goes at once; the cache keeps the use the flag added.
    CResourceManager::GetInstance().GetTexture(texture.name, true);
    texture.loaded = true;
    return true;
  }
  return false;
}

}  // namespace Tamberin
