// The engine's textures: 32-bit handles (0 = none, never reused) to device textures with their
// surface size, format and, for textures made from images, the image size. Only the thread that
// attached the device talks to it. Loading from memory may run on the texture preloader's thread:
// there the image is only decoded and kept, and the main thread uploads it when the texture is
// first used; a texture deleted there is forgotten by the renderer and released on the main thread
// later. Locks hand out a CPU
// copy of level 0 with rows of surface width x 4 bytes; unlocking a writable lock uploads the
// locked rectangle. A single-level texture made from a file is shared while any handle on it lives:
// the caller files it under a key that names the file's content, and a second load of that content
// gets a handle of its own on the same device texture, nothing read, decoded or uploaded; a
// writable lock first gives its handle a device texture of its own. Read-only locks nest: two frames of one texture can be read at once from the
// one copy, which lives until the last of them is unlocked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Images/velaImage.h"
#include "engine/Interface/velaTypes.h"
#include "platform/GraphicsDevice.h"

class velaTextureTable {
 public:
  // From now on the calling thread is the one that talks to the device.
  void Attach(platform::GraphicsDevice* device);
  // Releases every texture.
  void Detach();

  // An empty A8R8G8B8 texture of one level; 0 when the size does not fit velaImageSizeFits, the
  // device refuses or when called away from the device's thread.
  velaTexture CreateEmpty(int width, int height);
  // Decodes an image file in memory; on failure returns 0 and the message.
  velaTexture CreateFromMemory(const uint8_t* data, size_t size, bool mipmaps, std::string* error);
  // A new handle on the texture filed under the key; 0 when none is.
  velaTexture Share(const std::string& key);
  // Files a texture just made from a file under the key, when it can be shared and the key is free.
  void Remember(velaTexture texture, const std::string& key);
  // Takes over a device texture made elsewhere (render targets).
  velaTexture Adopt(platform::DeviceTexture texture, int width, int height, platform::PixelFormat format);
  // Points a handle at a new device texture; the old one is the caller's to release.
  void Rebind(velaTexture texture, platform::DeviceTexture deviceTexture);
  // Releases any texture; Delete leaves adopted ones to their owner.
  void Remove(velaTexture texture);
  void Delete(velaTexture texture);
  // True on the thread that talks to the device.
  bool IsDeviceThread();
  // Handles deleted on another thread since the last call, for the renderer to forget; their
  // device textures are released only after that.
  std::vector<velaTexture> TakeDeletedElsewhere();

  int Width(velaTexture texture, bool imageSize);
  int Height(velaTexture texture, bool imageSize);
  // Null when the texture cannot be locked: with a message, or without one for formats that
  // have no 32-bit pixels. A texture already locked takes only a read-only lock beside a read-only
  // one. Each granted lock needs its own Unlock.
  uint32_t* Lock(velaTexture texture, bool readOnly, int left, int top, int width, int height, std::string* error);
  void Unlock(velaTexture texture);

  // The device texture to draw with (0 for none); uploads a texture still waiting for it.
  platform::DeviceTexture Resolve(velaTexture texture);
  // A side as the device makes it: rounded up to a power of two when it has to be.
  int SurfaceSide(int side) const;
  // True for a texture size the device takes and velaImageSizeFits allows.
  bool SizeFits(int width, int height) const { return velaImageSizeFits(width, height, caps_.maxTextureSize); }

 private:
  struct Entry {
    platform::DeviceTexture device = 0;
    platform::TextureDesc desc;
    bool adopted = false;
    bool hasImageSize = false;
    int imageWidth = 0;
    int imageHeight = 0;
    std::unique_ptr<velaImage> pending;  // decoded away from the main thread, not uploaded yet
    bool generateMipmaps = false;
    std::vector<uint32_t> lockCopy;
    int locks = 0;  // a writable lock is always alone
    bool lockWritable = false;
    int lockRect[4] = {0, 0, 0, 0};
    std::string sharedKey;  // set while the device texture is filed for sharing
  };
  // A device texture made from a file, with what a handle on it needs.
  struct SharedFile {
    platform::DeviceTexture device = 0;
    platform::TextureDesc desc;
    int imageWidth = 0;
    int imageHeight = 0;
    int users = 0;
  };

  // On success away from the device's thread the image is moved into the entry.
  int32_t TryCreate(velaImage& image, platform::PixelFormat wanted, bool mipmaps, velaTexture* texture);
  bool Upload(Entry& entry, const velaImage& image);
  velaTexture Insert(Entry entry);
  Entry* Find(velaTexture texture);
  bool OnDeviceThread() const { return device_ && std::this_thread::get_id() == deviceThread_; }
  void ReleaseOrphans();
  // Takes the entry off its shared texture; true when other handles still use that texture.
  bool Unshare(Entry& entry);
  // Before a writable lock: a shared entry gets a device texture of its own holding the lock's copy.
  bool TakeOwnTexture(Entry& entry);

  std::mutex mutex_;
  platform::GraphicsDevice* device_ = nullptr;
  platform::DeviceCaps caps_;
  std::thread::id deviceThread_;
  std::unordered_map<velaTexture, Entry> entries_;
  std::vector<platform::DeviceTexture> orphans_;  // deleted off the device thread, not released yet
  std::vector<velaTexture> deletedElsewhere_;     // their handles, until the renderer forgot them
  std::unordered_map<std::string, SharedFile> shared_;
  velaTexture next_ = 1;
};
