/*
 * Maps texture handles to entries that hold a device texture, its description, the image size, a
 * sharing key, a pending upload and a lock copy. One mutex guards them all, since creation and
 * removal may run off the device thread. Device work happens only on the thread that called
 * Attach. Images created elsewhere wait in pending until Resolve uploads them, and textures
 * removed elsewhere wait in orphans until the renderer has taken deletedElsewhere. Entries made by
 * Share point at one device texture, whose users are counted in shared_ by key.
 */
#include "engine/Render/velaTextureTable.h"

#include <algorithm>

#include "engine/Images/velaDdsReader.h"
#include "engine/Images/velaImageDecoder.h"

using platform::PixelFormat;

namespace {

// The side of a mip level: 256 at level 3 is 32, and no level drops below 1.
int LevelSide(int side, int level) { return std::max(1, side >> level); }

}  // namespace

// Remembers the calling thread as the device thread; earlier entries are dropped without being
// released.
void velaTextureTable::Attach(platform::GraphicsDevice* device) {
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = device;
  caps_ = device->Caps();
  deviceThread_ = std::this_thread::get_id();
  entries_.clear();
  shared_.clear();
}

void velaTextureTable::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (device_) {
    ReleaseOrphans();
    for (auto& entry : entries_)
      if (entry.second.device && entry.second.sharedKey.empty()) device_->ReleaseTexture(entry.second.device);
    for (auto& file : shared_) device_->ReleaseTexture(file.second.device);
  }
  entries_.clear();
  shared_.clear();
  deletedElsewhere_.clear();
  device_ = nullptr;
}

void velaTextureTable::ReleaseOrphans() {
  for (platform::DeviceTexture texture : orphans_) device_->ReleaseTexture(texture);
  orphans_.clear();
}

// Doubles until it reaches side, so 300 becomes 512. Past maxTextureSize it stops one step over:
// with a maximum of 2048, a side of 5000 gives 4096. Callers check the size themselves.
int velaTextureTable::SurfaceSide(int side) const {
  if (!caps_.powerOfTwoTextures) return side;
  int rounded = 1;
  while (rounded < side && rounded <= caps_.maxTextureSize) rounded *= 2;
  return rounded;
}

velaTexture velaTextureTable::Insert(Entry entry) {
  const velaTexture handle = next_++;
  entries_.emplace(handle, std::move(entry));
  return handle;
}

velaTextureTable::Entry* velaTextureTable::Find(velaTexture texture) {
  const auto it = entries_.find(texture);
  return it == entries_.end() ? nullptr : &it->second;
}

velaTexture velaTextureTable::CreateEmpty(int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OnDeviceThread() || !SizeFits(width, height)) return 0;
  Entry entry;
  entry.desc.width = SurfaceSide(width);
  entry.desc.height = SurfaceSide(height);
  entry.desc.format = PixelFormat::A8R8G8B8;
  entry.device = device_->CreateTexture(entry.desc);
  return entry.device ? Insert(std::move(entry)) : 0;
}

velaTexture velaTextureTable::CreateFromMemory(const uint8_t* data, size_t size, bool mipmaps, std::string* error) {
  int maxDimension = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Caps are read under the lock; a maximum of 0 means there is no device, and decoding is
    // skipped.
    maxDimension = device_ ? caps_.maxTextureSize : 0;
  }
  // Decoding takes no lock, so the preloader's thread never holds up the main thread's drawing.
  velaImage image;
  const int32_t decoded = maxDimension ? velaDecodeImage(data, size, maxDimension, &image) : velaResultNotAvailable;
  std::lock_guard<std::mutex> lock(mutex_);
  // A DDS first asks for its own format; other files for 32-bit pixels first.
  const bool dds = velaIsDds(data, size);
  // A non-DDS file tries A8R8G8B8 first and then the image's own format; a DDS tries them in the
  // reverse order.
  const PixelFormat order[2] = {dds ? PixelFormat::Unknown : PixelFormat::A8R8G8B8,
                                dds ? PixelFormat::A8R8G8B8 : PixelFormat::Unknown};
  // A failed decode reports its code in both places of the message.
  int32_t results[2] = {decoded, decoded};
  for (int attempt = 0; attempt < 2; ++attempt) {
    velaTexture texture = 0;
    if (decoded == velaResultOk)
      results[attempt] = device_ ? TryCreate(image, order[attempt], mipmaps, &texture) : velaResultNotAvailable;
    if (texture) return texture;
  }
  *error = "Can't create texture, HRESULT1 = " + std::to_string(results[0]) +
           ", HRESULT2 = " + std::to_string(results[1]);
  return 0;
}

// Gives a new handle to the same device texture. The key's user count rises and the image size
// comes from the file; an unknown key gives 0.
velaTexture velaTextureTable::Share(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = shared_.find(key);
  if (found == shared_.end()) return 0;
  SharedFile& file = found->second;
  Entry entry;
  entry.device = file.device;
  entry.desc = file.desc;
  entry.hasImageSize = true;
  entry.imageWidth = file.imageWidth;
  entry.imageHeight = file.imageHeight;
  entry.sharedKey = key;
  ++file.users;
  return Insert(std::move(entry));
}

void velaTextureTable::Remember(velaTexture texture, const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  Entry* entry = Find(texture);
  // Mip levels would not survive a writable lock's own copy; a texture still waiting for its upload
  // has no device texture to share yet.
  if (!entry || !entry->device || entry->pending || entry->adopted || entry->desc.levels != 1 ||
      !entry->sharedKey.empty() || shared_.count(key))
    return;
  shared_[key] = SharedFile{entry->device, entry->desc, entry->imageWidth, entry->imageHeight, 1};
  entry->sharedKey = key;
}

bool velaTextureTable::Unshare(Entry& entry) {
  // Returns true while other handles still use the device texture, so the caller must not release
  // it. Users at 2 drop to 1 and give true; users at 1 erase the file and give false.
  if (entry.sharedKey.empty()) return false;
  const auto found = shared_.find(entry.sharedKey);
  entry.sharedKey.clear();
  if (found == shared_.end()) return false;
  if (--found->second.users > 0) return true;
  shared_.erase(found);
  return false;
}

bool velaTextureTable::TakeOwnTexture(Entry& entry) {
  const auto found = shared_.find(entry.sharedKey);
  if (found != shared_.end() && found->second.users > 1) {
    // With other users present, the lock copy becomes a new device texture so that writes do not
    // show through the other handles; this needs lockCopy filled by ReadTexture.
    const platform::DeviceTexture own = device_->CreateTextureFrom(entry.desc, entry.lockCopy.data());
    if (!own) return false;
    entry.device = own;
  }
  // Alone on it, the handle keeps the texture, which no longer shows the file once written.
  Unshare(entry);
  return true;
}

int32_t velaTextureTable::TryCreate(velaImage& image, PixelFormat wanted, bool mipmaps, velaTexture* texture) {
  const PixelFormat format = wanted == PixelFormat::Unknown ? image.format : wanted;
  // Pixels without alpha already read as opaque, so they pass for A8R8G8B8; blocks do not convert.
  if (format != image.format && !(format == PixelFormat::A8R8G8B8 && image.format == PixelFormat::X8R8G8B8))
    return velaResultNotAvailable;

  Entry entry;
  entry.desc.width = SurfaceSide(image.width);
  entry.desc.height = SurfaceSide(image.height);
  entry.desc.format = format;
  const bool compressed = platform::IsCompressed(format);
  // A compressed image must already have the surface size, since only uncompressed pixels are
  // written into a larger surface.
  if (entry.desc.width > caps_.maxTextureSize || entry.desc.height > caps_.maxTextureSize ||
      (compressed && (entry.desc.width != image.width || entry.desc.height != image.height)))
    return velaResultNotAvailable;
  const bool fileLevels = image.levels.size() > 1;
  // Without mipmaps, 1 level. With them: the file's levels when it has several, 1 for a single
  // compressed level, and otherwise 0 with generateMipmaps set.
  entry.desc.levels = !mipmaps ? 1 : fileLevels ? int(image.levels.size()) : compressed ? 1 : 0;
  entry.generateMipmaps = mipmaps && !fileLevels && !compressed;
  entry.hasImageSize = true;
  entry.imageWidth = image.width;
  entry.imageHeight = image.height;

  if (OnDeviceThread()) {
    if (!Upload(entry, image)) return velaResultNotAvailable;
  } else {
    // Off the device thread the image waits in pending, with device at 0, until Resolve runs on
    // the device thread.
    entry.pending = std::make_unique<velaImage>(std::move(image));
  }
  *texture = Insert(std::move(entry));
  return velaResultOk;
}

bool velaTextureTable::Upload(Entry& entry, const velaImage& image) {
  // An image that covers its whole surface is the texture's first content: one upload, not zeros
  // and then the image.
  const bool whole = !platform::IsCompressed(entry.desc.format) && !image.levels.empty() &&
                     image.width == entry.desc.width && image.height == entry.desc.height;
  // An image smaller than its surface, or a compressed one, gets an empty texture, and every level
  // is then written from level 0 into the top-left corner.
  entry.device = whole ? device_->CreateTextureFrom(entry.desc, image.levels[0].data())
                       : device_->CreateTexture(entry.desc);
  if (!entry.device) return false;
  // A desc.levels of 0 still uploads level 0, and no more levels are written than the file holds.
  const size_t levels = std::min(image.levels.size(), size_t(std::max(entry.desc.levels, 1)));
  for (size_t level = whole ? 1 : 0; level < levels; ++level) {
    const int width = LevelSide(image.width, int(level));
    const int height = LevelSide(image.height, int(level));
    const velaImageLevel& pixels = image.levels[level];
    if (platform::IsCompressed(entry.desc.format)) {
      if (!device_->WriteCompressed(entry.device, int(level), pixels.data(),
                                    platform::LevelBytes(entry.desc.format, width, height))) {
        device_->ReleaseTexture(entry.device);
        entry.device = 0;
        return false;
      }
    } else {
      device_->WriteTexture(entry.device, int(level), 0, 0, width, height, pixels.data(), width);
    }
  }
  if (entry.generateMipmaps) device_->GenerateMipmaps(entry.device);
  return true;
}

// Adopted entries have no image size, so Width and Height with imageSize give 0; Delete, Lock and
// Remember refuse them.
velaTexture velaTextureTable::Adopt(platform::DeviceTexture texture, int width, int height, PixelFormat format) {
  std::lock_guard<std::mutex> lock(mutex_);
  Entry entry;
  entry.device = texture;
  entry.desc.width = width;
  entry.desc.height = height;
  entry.desc.format = format;
  entry.desc.renderTarget = true;
  entry.adopted = true;
  return Insert(std::move(entry));
}

void velaTextureTable::Rebind(velaTexture texture, platform::DeviceTexture deviceTexture) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Entry* entry = Find(texture)) entry->device = deviceTexture;
}

void velaTextureTable::Remove(velaTexture texture) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  // Unshare decides ownership: a device texture that other handles still use is not released.
  const bool stillUsed = Unshare(it->second);
  if (OnDeviceThread()) {
    if (it->second.device && !stillUsed) device_->ReleaseTexture(it->second.device);
  } else {
    // Off the device thread the renderer may still have the texture bound. The device texture
    // waits in orphans, and the handle is reported through TakeDeletedElsewhere.
    if (it->second.device && !stillUsed) orphans_.push_back(it->second.device);
    deletedElsewhere_.push_back(texture);
  }
  entries_.erase(it);
}

bool velaTextureTable::IsDeviceThread() {
  std::lock_guard<std::mutex> lock(mutex_);
  return OnDeviceThread();
}

std::vector<velaTexture> velaTextureTable::TakeDeletedElsewhere() {
  std::vector<velaTexture> taken;
  std::lock_guard<std::mutex> lock(mutex_);
  // Swapping hands over the list and leaves it empty while the lock is held.
  taken.swap(deletedElsewhere_);
  return taken;
}

void velaTextureTable::Delete(velaTexture texture) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* entry = Find(texture);
    // Render-target textures are removed only through the render targets.
    if (!entry || entry->adopted) return;
  }
  Remove(texture);
}

int velaTextureTable::Width(velaTexture texture, bool imageSize) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* entry = Find(texture);
  if (!entry) return 0;
  // imageSize true gives the decoded image's size and false gives the surface's: a 300-wide image
  // on a power-of-two device gives 300 and 512.
  if (imageSize) return entry->hasImageSize ? entry->imageWidth : 0;
  return entry->desc.width;
}

int velaTextureTable::Height(velaTexture texture, bool imageSize) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* entry = Find(texture);
  if (!entry) return 0;
  if (imageSize) return entry->hasImageSize ? entry->imageHeight : 0;
  return entry->desc.height;
}

platform::DeviceTexture velaTextureTable::Resolve(velaTexture texture) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A texture the renderer may still have bound is released once the renderer forgot it.
  if (!orphans_.empty() && deletedElsewhere_.empty() && OnDeviceThread()) ReleaseOrphans();
  Entry* entry = Find(texture);
  if (!entry) return 0;
  if (entry->pending && OnDeviceThread()) {
    // Uploaded once; a texture the device refuses stays empty instead of being retried each frame.
    Upload(*entry, *entry->pending);
    entry->pending.reset();
  }
  return entry->device;
}

uint32_t* velaTextureTable::Lock(velaTexture texture, bool readOnly, int left, int top, int width, int height,
                                 std::string* error) {
  // Resolve takes the mutex itself and may upload a pending texture, so it runs before the lock
  // here.
  const platform::DeviceTexture device = Resolve(texture);
  std::lock_guard<std::mutex> lock(mutex_);
  Entry* entry = Find(texture);
  if (entry && entry->desc.format != PixelFormat::A8R8G8B8 && entry->desc.format != PixelFormat::X8R8G8B8)
    return nullptr;
  const int surfaceWidth = entry ? entry->desc.width : 0;
  const int surfaceHeight = entry ? entry->desc.height : 0;
  // A zero width or height locks the whole surface.
  if (width == 0 || height == 0) {
    left = top = 0;
    width = surfaceWidth;
    height = surfaceHeight;
  }
  // Render targets live on the device only, as do textures still waiting for another thread.
  const bool shared = entry && entry->locks > 0;
  // A second lock is allowed only when it and the first lock are both read-only, and it shares the
  // first lock's copy. The bounds test subtracts rather than adds, so left + width cannot
  // overflow.
  const bool lockable = entry && device && !entry->adopted && (!shared || (readOnly && !entry->lockWritable)) &&
                        OnDeviceThread() && left >= 0 && top >= 0 && width > 0 && height > 0 &&
                        left <= surfaceWidth - width && top <= surfaceHeight - height;
  // Only the first lock reads the texture into lockCopy; a writable lock on a shared texture takes
  // its own device texture first.
  if (!lockable || (!shared && !device_->ReadTexture(device, &entry->lockCopy)) ||
      (!readOnly && !entry->sharedKey.empty() && !TakeOwnTexture(*entry))) {
    if (entry && !shared) entry->lockCopy.clear();
    *error = "Can't lock texture";
    return nullptr;
  }
  ++entry->locks;
  // The pointer addresses the copy with the surface width as row pitch: surface 256, left 10 and
  // top 2 give offset 522.
  if (shared) return entry->lockCopy.data() + size_t(top) * size_t(surfaceWidth) + size_t(left);
  // Only the first lock's rectangle and writability are kept; nested read-only locks change
  // neither.
  entry->lockWritable = !readOnly;
  entry->lockRect[0] = left;
  entry->lockRect[1] = top;
  entry->lockRect[2] = width;
  entry->lockRect[3] = height;
  return entry->lockCopy.data() + size_t(top) * size_t(surfaceWidth) + size_t(left);
}

void velaTextureTable::Unlock(velaTexture texture) {
  std::lock_guard<std::mutex> lock(mutex_);
  Entry* entry = Find(texture);
  if (!entry || entry->locks == 0) return;
  if (--entry->locks > 0) return;
  // The last unlock writes back the first lock's rectangle, only when that lock was writable and
  // only on the device thread, and then frees the copy.
  if (entry->lockWritable && OnDeviceThread()) {
    const int* rect = entry->lockRect;
    const size_t offset = size_t(rect[1]) * size_t(entry->desc.width) + size_t(rect[0]);
    device_->WriteTexture(entry->device, 0, rect[0], rect[1], rect[2], rect[3], entry->lockCopy.data() + offset,
                          entry->desc.width);
  }
  entry->lockCopy.clear();
  entry->lockCopy.shrink_to_fit();
}
