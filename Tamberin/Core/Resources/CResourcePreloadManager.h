// Groups of textures that scripts name for a coming screen, for a worker thread to load into the
// resource manager's cache one at a time, and the listing of a folder tree's image files within
// size limits per format. The worker exists only on machines with more than one processor and
// runs at idle priority; it waits for work until the owner stops it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tamberin/Core/Script/CLifeline.h"

namespace Tamberin {

struct SPreloadTexture {
  std::string name;
  bool loaded = false;
};

struct SPreloadGroup {
  std::string name;  // lower-cased native path of the script's group name
  std::list<SPreloadTexture> textures;
  int32_t distance = 0;
};

class CResourcePreloadManager {
 public:
  // Made on first use (by the application's start), published to Lua as "GResourcePreloadManager";
  // destroyed at process exit.
  static CResourcePreloadManager& Instance();

  // The worker starts only when more than one processor is reported.
  explicit CResourcePreloadManager(unsigned processors);
  // Stops and joins the worker.
  ~CResourcePreloadManager();
  CResourcePreloadManager(const CResourcePreloadManager&) = delete;
  CResourcePreloadManager& operator=(const CResourcePreloadManager&) = delete;

  // A group already named (ignoring case and separators) is only made current again.
  void PreloadTextures(const std::string& group, const std::vector<std::string>& names);
  // The image files below the folder within the size limits, as lower-cased native paths.
  std::vector<std::string> ParseFolder(const std::string& folder);
  // Tells the worker to end and waits for it; later calls do nothing.
  void Stop();

  void SetMaxSizePNG(uint32_t bytes) { maxSizePng_ = bytes; }
  void SetMaxSizeJPG(uint32_t bytes) { maxSizeJpg_ = bytes; }
  void SetMaxSizeDDS(uint32_t bytes) { maxSizeDds_ = bytes; }
  void SetThreadResourceLoadDelay(float seconds);
  void SetFPSThrashold(uint32_t fps) { fpsThreshold_ = fps; }
  // 0 is stored as 1.
  void SetDistanceToPurge(uint32_t count) { distanceToPurge_ = count ? count : 1; }
  void SetFPSBufferSize(uint32_t count) { fpsBufferSize_ = count; }

  bool HasWorker() const { return worker_.joinable(); }
  // A copy of the groups, for tests.
  std::list<SPreloadGroup> GetGroups() const;
  uint32_t GetDistanceToPurge() const { return distanceToPurge_; }
  // Scripts reach the instance through a checked handle: after it is gone their calls fail.
  const CLifeline& GetLifeline() const { return lifeline_; }

 private:
  void ThreadProc();
  // Loads the group's first texture not yet loaded; false when all are.
  bool LoadGroupTextures(SPreloadGroup& group);
  void ParseFolderInto(const std::string& folder, std::vector<std::string>& list);

  CLifeline lifeline_;
  std::list<SPreloadGroup> groups_;
  // Read by the frame-rate gate that would let the worker load; nothing here opens that gate.
  uint32_t fpsThreshold_ = 40;
  bool pending_ = false;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool stop_ = false;
  float delay_ = 3.0f;
  uint32_t maxSizePng_ = 500000;
  uint32_t maxSizeJpg_ = 300000;
  uint32_t maxSizeDds_ = 2000000;
  uint32_t distanceToPurge_ = 4;
  uint32_t fpsBufferSize_ = 10;
};

}  // namespace Tamberin
