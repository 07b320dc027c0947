/*
 * Attach checks a pack outside the lock and adds it under the lock. Fetch holds the lock for the
 * whole lookup. Failures go through Refuse and Fail, which post a short error and log the detail
 * line.
 */
#include "engine/Files/velaResourceLoader.h"

#include "engine/Files/velaPaths.h"
#include "platform/WholeFile.h"
#include "platform/ZipArchive.h"

bool velaResourceLoader::Attach(const std::string& path, const char* password) {
  const std::string key = velaUpperCase(path);
  {
    std::lock_guard<std::mutex> lock(fetchLock_);
    // An early check avoids opening the archive of a pack already attached.
    if (packs_.Contains(key)) return Refuse(path, "already attached");
  }
  // A pack whose directory cannot be read whole would serve nothing: refuse it now.
  platform::ZipArchive archive;
  std::string error;
  // The archive is read without the lock, so a slow directory check does not block fetches.
  if (!archive.Open(path, &error) || !archive.CheckDirectory(&error)) return Refuse(path, error);
  std::lock_guard<std::mutex> lock(fetchLock_);
  // Checked again because another thread may have attached the same key while the lock was
  // released.
  if (packs_.Contains(key)) return Refuse(path, "already attached");
  // A null password is stored as an empty one.
  packs_.Add(path, key, password ? password : "");
  return true;
}

bool velaResourceLoader::Refuse(const std::string& path, const std::string& reason) {
  log_.PostError("Can't attach pack: " + path);
  log_.WriteLine("  " + reason);
  return false;
}

void velaResourceLoader::Detach(const std::string& path) {
  std::lock_guard<std::mutex> lock(fetchLock_);
  packs_.Remove(velaUpperCase(path));
}

void velaResourceLoader::DetachAll() {
  std::lock_guard<std::mutex> lock(fetchLock_);
  packs_.Clear();
}

bool velaResourceLoader::HasPacks() {
  std::lock_guard<std::mutex> lock(fetchLock_);
  return !packs_.Empty();
}

void* velaResourceLoader::Fetch(const char* name, const std::string& diskPath, uint32_t* size) {
  std::lock_guard<std::mutex> lock(fetchLock_);
  // A null name is reported with an empty name in the message.
  if (!name) return Fail("", "no name given");

  platform::HeapBlock content;
  std::string error;
  const auto handOver = [&] {
    // The size is cut to 32 bits.
    if (size) *size = uint32_t(content.size);
    // Ownership of the heap buffer passes to the caller.
    return static_cast<void*>(content.data.release());
  };
  // Absolute names bypass the packs entirely.
  if (!velaIsAbsoluteName(name) && !packs_.Empty()) {
    const velaPackList::Lookup lookup = packs_.Load(velaUpperCase(name), &content, &error);
    if (lookup == velaPackList::Lookup::Loaded) return handOver();
    if (lookup == velaPackList::Lookup::Failed) return Fail(name, error);  // the disk is not tried
  }
  // The disk is read when there are no packs, the name is absolute, or no pack has the member.
  if (!platform::ReadWholeFile(diskPath, &content, &error)) return Fail(name, diskPath + ": " + error);
  return handOver();
}

void* velaResourceLoader::Fail(const char* name, const std::string& reason) {
  log_.PostError(std::string("Can't load resource: ") + name);
  log_.WriteLine("  " + reason);
  return nullptr;
}
