#include "platform/ZipArchive.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/Paths.h"
#include "platform/ZipCrypto.h"

namespace platform {

namespace {

constexpr unsigned kEncrypted = 0x1;
constexpr unsigned kDataDescriptor = 0x8;
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;
// Deflate cannot expand data by more than this factor.
constexpr uint64_t kMaxDeflateRatio = 1032;

unzFile Zip(void* zip) { return static_cast<unzFile>(zip); }

bool ReadRaw(unzFile zip, uint64_t size, std::vector<unsigned char>* raw) {
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return false;
  raw->resize(size);
  uint64_t done = 0;
  while (done < size) {
    const unsigned chunk = unsigned(std::min<uint64_t>(size - done, 1u << 30));
    const int got = unzReadCurrentFile(zip, raw->data() + done, chunk);
    if (got <= 0) break;
    done += unsigned(got);
  }
  unzCloseCurrentFile(zip);
  return done == size;
}

bool Inflate(const std::vector<unsigned char>& packed, size_t offset, HeapBlock* content) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<unsigned char*>(packed.data() + offset);
  stream.avail_in = uInt(packed.size() - offset);
  // Room for one byte more than expected, so an over-long stream is caught, not truncated.
  stream.next_out = content->data.get();
  stream.avail_out = uInt(std::max<size_t>(content->size, 1));
  const int result = inflate(&stream, Z_FINISH);
  const bool ok = result == Z_STREAM_END && stream.total_out == content->size;
  inflateEnd(&stream);
  return ok;
}

}  // namespace

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(std::string_view path) {
  Close();
  const std::string resolved = ResolvePath(path);
  struct stat info{};
  if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  fileSize_ = uint64_t(info.st_size);
  zip_ = unzOpen64(resolved.c_str());
  return zip_ != nullptr;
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
  if (info.compression_method != kStored && info.compression_method != kDeflated) {
    *error = "unsupported compression method " + std::to_string(info.compression_method);
    return false;
  }
  const bool encrypted = (info.flag & kEncrypted) != 0;
  if (encrypted && password.empty()) {
    *error = "member is encrypted and no password was given";
    return false;
  }
  const uint64_t header = encrypted ? ZipCrypto::kHeaderSize : 0;
  const uint64_t packed = info.compressed_size;
  const uint64_t size = info.uncompressed_size;
  const bool sizesFit = packed <= fileSize_ && packed >= header && packed <= UINT32_MAX && size <= UINT32_MAX &&
                        (info.compression_method == kStored ? size == packed - header
                                                            : size <= (packed - header) * kMaxDeflateRatio + 16);
  if (!sizesFit) {
    *error = "sizes in the directory do not fit the archive";
    return false;
  }

  std::vector<unsigned char> raw;
  if (!ReadRaw(Zip(zip_), packed, &raw)) {
    *error = "member data is truncated";
    return false;
  }
  if (encrypted) {
    ZipCrypto(password).Decrypt(raw.data(), raw.size());
    // The last header byte repeats the CRC's top byte, or the time's when sizes trail the data.
    const unsigned check = (info.flag & kDataDescriptor) ? (info.dosDate >> 8) & 0xFF : (info.crc >> 24) & 0xFF;
    if (raw[ZipCrypto::kHeaderSize - 1] != check) {
      *error = "wrong password";
      return false;
    }
  }

  if (!content->Allocate(size_t(size))) {
    *error = "out of memory";
    return false;
  }
  if (info.compression_method == kStored) {
    std::copy(raw.begin() + header, raw.end(), content->data.get());
  } else if (!Inflate(raw, size_t(header), content)) {
    *error = encrypted ? "cannot decompress (wrong password or damaged member)" : "cannot decompress (damaged member)";
    content->Clear();
    return false;
  }
  if (crc32(0, content->data.get(), uInt(size)) != info.crc) {
    *error = encrypted ? "CRC mismatch (wrong password or damaged member)" : "CRC mismatch (damaged member)";
    content->Clear();
    return false;
  }
  return true;
}

}  // namespace platform
