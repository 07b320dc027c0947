/*
 * minizip opens the archive and walks its directory, but each member is read here. Its directory
 * entry's fixed part and extra field give the Zip64-corrected sizes and local header offset, both
 * shifted by the leading bytes found at Open. ReadCurrent checks those sizes against the file and
 * the method, reads the packed bytes after the local header, decrypts them whole when the member
 * is encrypted, then copies or inflates them into the caller's block and compares CRCs. Open must
 * succeed first: path_, fileSize_ and leadingBytes_ are set there and used by every ReadCurrent.
 */
#include "platform/ZipArchive.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Paths.h"
#include "platform/ZipCrypto.h"

namespace platform {

namespace {

// Bits of the entry's general-purpose flag.
constexpr unsigned kEncrypted = 0x1;
constexpr unsigned kDataDescriptor = 0x8;
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;
// Deflate cannot expand data by more than this factor.
constexpr uint64_t kMaxDeflateRatio = 1032;

unzFile Zip(void* zip) { return static_cast<unzFile>(zip); }

// A 32-bit size or offset too large for its field; the real value is in the Zip64 extra field.
constexpr uint64_t kZip64Marker = 0xFFFFFFFFu;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr size_t kEndFixedSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kCentralFixedSize = 46;
constexpr size_t kLocalFixedSize = 30;

// Reads count bytes as a little-endian number, as zip fields are stored: bytes {0x34, 0x12} with
// count 2 give 0x1234.
uint64_t LittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Extra field 1 holds, 8 bytes each, only the values whose 32-bit field is the marker, in the
// order uncompressed size, compressed size, local header offset. False when one is missing.
bool ApplyZip64(const std::vector<unsigned char>& extra, uint64_t* size, uint64_t* packed, uint64_t* offset) {
  // Each extra block is a 2-byte id and a 2-byte length followed by its data; a length running
  // past the end is clamped to it.
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint64_t id = LittleEndian(&extra[at], 2);
    const size_t length = size_t(LittleEndian(&extra[at + 2], 2));
    const size_t end = std::min(at + 4 + length, extra.size());
    if (id == 1) {
      size_t field = at + 4;
      for (uint64_t* value : {size, packed, offset}) {
        // Example: with only the uncompressed size marked, the block's first 8 bytes become the
        // size and the other two keep their 32-bit values.
        if (*value != kZip64Marker) continue;
        if (field + 8 > end) return false;
        *value = LittleEndian(&extra[field], 8);
        field += 8;
      }
      return true;
    }
    at = end;
  }
  // Without a Zip64 block, the entry is good only when no field needed one.
  return *size != kZip64Marker && *packed != kZip64Marker && *offset != kZip64Marker;
}

bool ReadAt(std::FILE* file, uint64_t position, void* out, size_t count) {
  // A short read fails, so a field past the end of the file is never taken as zeros.
  return fseeko(file, off_t(position), SEEK_SET) == 0 && std::fread(out, 1, count, file) == count;
}

bool Inflate(const HeapBlock& packed, size_t offset, HeapBlock* content) {
  z_stream stream{};
  // Negative window bits select raw deflate data with no zlib header, as zip members carry.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = packed.data.get() + offset;
  stream.avail_in = uInt(packed.size - offset);
  // Room for one byte more than expected, so an over-long stream is caught, not truncated.
  stream.next_out = content->data.get();
  stream.avail_out = uInt(std::max<size_t>(content->size, 1));
  const int result = inflate(&stream, Z_FINISH);
  // A stream needing more room than the expected size stops short of its end, and one ending early
  // leaves total_out short; both fail.
  const bool ok = result == Z_STREAM_END && stream.total_out == content->size;
  inflateEnd(&stream);
  return ok;
}

// Bytes in front of the archive proper, as self-extracting archives have: the end record sits
// that much further on than its directory offset and size say. minizip walks the directory with
// this shift; the members read here need it too. Zip64 archives are taken as unshifted (minizip
// cannot open them shifted either).
uint64_t LeadingBytes(const std::string& path, uint64_t fileSize) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  // The end record is 22 bytes and its comment at most 65535, so it lies within this tail.
  const uint64_t tail = std::min<uint64_t>(fileSize, kEndFixedSize + 0xFFFF);
  std::vector<unsigned char> bytes(size_t(tail), 0);
  if (!file || tail < kEndFixedSize || !ReadAt(file.get(), fileSize - tail, bytes.data(), bytes.size())) return 0;
  // Searches backwards from the last place a whole record fits, so the signature nearest the end
  // wins.
  for (size_t at = bytes.size() - kEndFixedSize + 1; at-- > 0;) {
    if (LittleEndian(&bytes[at], 4) != kEndSignature) continue;
    // A Zip64 locator right before the end record marks a Zip64 archive, taken as unshifted.
    if (at >= kZip64LocatorSize && LittleEndian(&bytes[at - kZip64LocatorSize], 4) == kZip64LocatorSignature) return 0;
    // Directory offset (at byte 16) plus directory size (at byte 12) is where the end record would
    // sit with no leading bytes.
    const uint64_t directoryEnd = LittleEndian(&bytes[at + 16], 4) + LittleEndian(&bytes[at + 12], 4);
    const uint64_t endPosition = fileSize - tail + at;
    // Example: a directory recorded at 500 with size 200 gives 700; a record found at 800 means
    // 100 leading bytes. A record before its recorded place gives 0.
    return endPosition >= directoryEnd ? endPosition - directoryEnd : 0;
  }
  return 0;
}

}  // namespace

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(std::string_view path, std::string* error) {
  Close();
  const std::string resolved = ResolvePath(path);
  struct stat info{};
  std::string reason;
  // stat runs first so a missing file or a directory gets its own reason, which minizip's failure
  // alone would not give.
  if (stat(resolved.c_str(), &info) != 0) {
    reason = "file not found";
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a file";
  } else {
    fileSize_ = uint64_t(info.st_size);
    path_ = resolved;
    zip_ = unzOpen64(resolved.c_str());
    if (!zip_) reason = "not a zip archive (no readable end record)";
    // Only an archive minizip accepted is scanned for leading bytes.
    leadingBytes_ = zip_ ? LeadingBytes(resolved, fileSize_) : 0;
  }
  // On success the reason is empty, so *error is cleared.
  if (error) *error = reason;
  return zip_ != nullptr;
}

bool ZipArchive::CheckDirectory(std::string* error) {
  unz_global_info64 global{};
  if (!zip_ || unzGetGlobalInfo64(Zip(zip_), &global) != UNZ_OK) {
    *error = "no archive open";
    return false;
  }
  uint64_t entries = 0;
  // An empty directory counts as walked to its end with no entries.
  int result = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(Zip(zip_));
  for (; result == UNZ_OK; result = unzGoToNextFile(Zip(zip_))) ++entries;
  // Any stop other than the end of the list, or a count differing from the end record's, means the
  // walk went wrong. The walk moves the current member, so reading starts again with GoToFirst.
  if (result != UNZ_END_OF_LIST_OF_FILE || entries != global.number_entry) {
    *error = "the directory is damaged (read " + std::to_string(entries) + " of " +
             std::to_string(global.number_entry) + " entries)";
    return false;
  }
  return true;
}

void ZipArchive::Close() {
  if (zip_) unzClose(Zip(zip_));
  zip_ = nullptr;
}

bool ZipArchive::GoToFirst() { return zip_ && unzGoToFirstFile(Zip(zip_)) == UNZ_OK; }

bool ZipArchive::GoToNext() { return zip_ && unzGoToNextFile(Zip(zip_)) == UNZ_OK; }

std::string ZipArchive::CurrentName() {
  char name[260] = {};
  if (!zip_ || unzGetCurrentFileInfo64(Zip(zip_), nullptr, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
    return std::string();
  return name;
}

bool ZipArchive::ReadCurrent(std::string_view password, HeapBlock* content, std::string* error) {
  unz_file_info64 info{};
  if (!zip_ || unzGetCurrentFileInfo64(Zip(zip_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    *error = "unreadable directory entry";
    return false;
  }
  // Only stored (0) and deflated (8) members are handled.
  if (info.compression_method != kStored && info.compression_method != kDeflated) {
    *error = "unsupported compression method " + std::to_string(info.compression_method);
    return false;
  }
  const bool encrypted = (info.flag & kEncrypted) != 0;
  if (encrypted && password.empty()) {
    *error = "member is encrypted and no password was given";
    return false;
  }
  // minizip reads neither the Zip64 extra field nor, for that, the local header offset: both
  // are taken here, and the member's bytes read directly.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "rb"), std::fclose);
  unsigned char central[kCentralFixedSize];
  std::vector<unsigned char> extra(info.size_file_extra);
  // The entry's own directory bytes are read for the 32-bit local header offset at byte 42, which
  // minizip does not hand out; the signature confirms the position.
  if (!file || !ReadAt(file.get(), leadingBytes_ + unzGetOffset64(Zip(zip_)), central, sizeof central) ||
      LittleEndian(central, 4) != kCentralSignature ||
      unzGetCurrentFileInfo64(Zip(zip_), nullptr, nullptr, 0, extra.data(), uLong(extra.size()), nullptr, 0) !=
          UNZ_OK) {
    *error = "unreadable directory entry";
    return false;
  }
  // An encrypted member's data starts with a 12-byte header counted in its compressed size.
  const uint64_t header = encrypted ? ZipCrypto::kHeaderSize : 0;
  uint64_t packed = info.compressed_size;
  uint64_t size = info.uncompressed_size;
  uint64_t offset = LittleEndian(central + 42, 4);
  if (!ApplyZip64(extra, &size, &packed, &offset)) {
    *error = "Zip64 extra field is missing or too short";
    return false;
  }
  // Offsets in the directory count from the archive proper.
  offset += leadingBytes_;
  // Example: a stored encrypted member of 100 bytes must have 112 packed; a deflated one with 112
  // packed may unpack to at most 100 * 1032 + 16 bytes. Sizes above 32 bits are refused, as
  // Inflate and crc32 here take uInt lengths.
  const bool sizesFit = packed <= fileSize_ && packed >= header && packed <= UINT32_MAX && size <= UINT32_MAX &&
                        (info.compression_method == kStored ? size == packed - header
                                                            : size <= (packed - header) * kMaxDeflateRatio + 16);
  if (!sizesFit) {
    *error = "sizes in the directory do not fit the archive";
    return false;
  }

  unsigned char local[kLocalFixedSize];
  if (!ReadAt(file.get(), offset, local, sizeof local) || LittleEndian(local, 4) != kLocalSignature) {
    *error = "local header not found";
    return false;
  }
  // Data begins after the 30-byte local header, its name (length at byte 26) and its extra field
  // (length at byte 28), which can differ from the directory's.
  const uint64_t start = offset + kLocalFixedSize + LittleEndian(local + 26, 2) + LittleEndian(local + 28, 2);
  // Subtracting only once start is known to fit keeps the check from wrapping.
  if (start > fileSize_ || packed > fileSize_ - start) {
    *error = "member data is truncated";
    return false;
  }
  HeapBlock raw;
  if (!raw.Allocate(size_t(packed))) {
    *error = "out of memory";
    return false;
  }
  if (!ReadAt(file.get(), start, raw.data.get(), raw.size)) {
    *error = "member data is truncated";
    return false;
  }
  if (encrypted) {
    // The whole block is decrypted, header included, because the keys are stepped by every
    // decrypted byte from the first.
    ZipCrypto(password).Decrypt(raw.data.get(), raw.size);
    // The last header byte repeats the CRC's top byte, or the time's when sizes trail the data.
    const unsigned check = (info.flag & kDataDescriptor) ? (info.dosDate >> 8) & 0xFF : (info.crc >> 24) & 0xFF;
    // Only this one byte is compared here; a wrong password that passes it is caught by inflate or
    // the CRC.
    if (raw.data[ZipCrypto::kHeaderSize - 1] != check) {
      *error = "wrong password";
      return false;
    }
  }

  if (!content->Allocate(size_t(size))) {
    *error = "out of memory";
    return false;
  }
  if (info.compression_method == kStored) {
    // Stored data minus the encryption header is the content; its length was already checked equal
    // to size.
    std::copy(raw.data.get() + header, raw.data.get() + raw.size, content->data.get());
  } else if (!Inflate(raw, size_t(header), content)) {
    *error = encrypted ? "cannot decompress (wrong password or damaged member)" : "cannot decompress (damaged member)";
    content->Clear();
    return false;
  }
  // The CRC covers the unpacked bytes; on mismatch the content is cleared, so no unchecked bytes
  // reach the caller.
  if (crc32(0, content->data.get(), uInt(size)) != info.crc) {
    *error = encrypted ? "CRC mismatch (wrong password or damaged member)" : "CRC mismatch (damaged member)";
    content->Clear();
    return false;
  }
  return true;
}

}  // namespace platform
