/*
 * Writes zip archives for tests in two ways. WriteTestZip goes through minizip, storing each
 * member either plain or with traditional zip password encryption; for encrypted members the code
 * deflates and encrypts the bytes itself and hands minizip the finished raw stream. ForcedZip64
 * assembles stored members byte by byte with LittleEndian, marking every size with the zip64
 * overflow value even for small data.
 */
#include "TestZip.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

namespace testsupport {

namespace {

// Keeps a three-key state that is stirred by each password byte and then by each plain byte it
// encrypts, so the bytes must pass through it in stream order, with one instance per member.
class Encrypter {
 public:
  explicit Encrypter(const std::string& password) {
    for (const char c : password) Update(static_cast<unsigned char>(c));
  }
  // The keystream byte comes from keys_[2] before the update with this plain byte.
  unsigned char Encrypt(unsigned char plain) {
    const uint32_t temp = (keys_[2] | 2) & 0xFFFF;
    const unsigned char cipher = plain ^ static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
    Update(plain);
    return cipher;
  }

 private:
  // One step of CRC-32, using zlib's table.
  static uint32_t Crc(uint32_t crc, unsigned char byte) { return get_crc_table()[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
  void Update(unsigned char plain) {
    keys_[0] = Crc(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = Crc(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
  }
  // The scheme's fixed starting keys, before any password byte is mixed in.
  uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// The negative window bits give raw deflate, without a zlib header or trailer. Because the output
// buffer is sized by deflateBound, a single Z_FINISH call completes, and the buffer is then
// trimmed to total_out.
std::string RawDeflate(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, uLong(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

bool WriteEncrypted(zipFile zip, const TestZipMember& member) {
  // The CRC of the uncompressed data, which is passed to minizip when the member is closed.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), uInt(member.data.size()));
  zip_fileinfo info{};
  info.dosDate = 0x5A216B4C;  // a time whose two bytes differ
  // Eleven filler bytes, then the byte that lets a reader check the password.
  std::string plain = "0123456789A";
  // With a data descriptor the check byte is taken from the time field (byte 1 of dosDate);
  // without one, it is the CRC's top byte.
  plain += char(member.dataDescriptor ? (info.dosDate >> 8) & 0xFF : crc >> 24);
  plain += member.deflate ? RawDeflate(member.data) : member.data;
  Encrypter encrypter(member.password);
  // The 12-byte header and the data are encrypted as one continuous stream, header first.
  for (char& c : plain) c = char(encrypter.Encrypt(static_cast<unsigned char>(c)));

  const int method = member.deflate ? Z_DEFLATED : 0;
  const uLong flags = member.dataDescriptor ? 0x1 | 0x8 : 0x1;  // encrypted, sizes after the data
  // Raw mode (the 1 after the level) makes minizip store the bytes as given while still recording
  // the method.
  if (zipOpenNewFileInZip4_64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags,
                              0) != ZIP_OK)
    return false;
  // In raw mode minizip cannot compute the size and CRC itself, so they are supplied here.
  return zipWriteInFileInZip(zip, plain.data(), unsigned(plain.size())) == ZIP_OK &&
         zipCloseFileInZipRaw64(zip, member.data.size(), crc) == ZIP_OK;
}

bool WritePlain(zipFile zip, const TestZipMember& member) {
  zip_fileinfo info{};
  const int method = member.deflate ? Z_DEFLATED : 0;
  if (zipOpenNewFileInZip64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                            Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
    return false;
  return zipWriteInFileInZip(zip, member.data.data(), unsigned(member.data.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
}

// Little-endian fields appended to a byte string.
class LittleEndian {
 public:
  LittleEndian& U16(uint32_t value) { return Bytes(value, 2); }
  LittleEndian& U32(uint32_t value) { return Bytes(value, 4); }
  LittleEndian& U64(uint64_t value) { return Bytes(value, 8); }
  LittleEndian& Text(const std::string& text) {
    out += text;
    return *this;
  }
  std::string out;

 private:
  LittleEndian& Bytes(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) out += char((value >> (8 * i)) & 0xFF);
    return *this;
  }
};

}  // namespace

// The local headers carry the two sizes only in a zip64 extra field (id 1). With offsetsInExtra
// the central directory also moves each local header's offset into its extra field and writes the
// overflow value in its place; otherwise the 32-bit offset is written directly.
std::string ForcedZip64(const std::vector<TestZipMember>& members, bool offsetsInExtra) {
  constexpr uint32_t kOverflow = 0xFFFFFFFFu;
  LittleEndian file, directory;
  for (const TestZipMember& member : members) {
    const uint64_t offset = file.out.size();
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), uInt(member.data.size()));
    LittleEndian local;
    local.U64(member.data.size()).U64(member.data.size());
    file.U32(0x04034B50).U16(45).U16(0).U16(0).U16(0x6000).U16(0x5A21).U32(crc).U32(kOverflow).U32(kOverflow);
    // The extra length is its 4-byte id and size plus the payload: 16 bytes of sizes give 20.
    file.U16(uint32_t(member.name.size())).U16(4 + uint32_t(local.out.size())).Text(member.name);
    file.U16(1).U16(uint32_t(local.out.size())).Text(local.out).Text(member.data);

    LittleEndian central;
    central.U64(member.data.size()).U64(member.data.size());
    if (offsetsInExtra) central.U64(offset);
    directory.U32(0x02014B50).U16(45).U16(45).U16(0).U16(0).U16(0x6000).U16(0x5A21).U32(crc);
    directory.U32(kOverflow).U32(kOverflow).U16(uint32_t(member.name.size())).U16(4 + uint32_t(central.out.size()));
    directory.U16(0).U16(0).U16(0).U32(0).U32(offsetsInExtra ? kOverflow : uint32_t(offset)).Text(member.name);
    directory.U16(1).U16(uint32_t(central.out.size())).Text(central.out);
  }
  // The central directory starts right after the last member's data.
  const uint64_t directoryOffset = file.out.size();
  file.Text(directory.out);
  const uint64_t zip64End = file.out.size();
  // The 44 counts the record's bytes after its signature and size field: 2+2+4+4+8+8+8+8.
  file.U32(0x06064B50).U64(44).U16(45).U16(45).U32(0).U32(0).U64(members.size()).U64(members.size());
  file.U64(directory.out.size()).U64(directoryOffset);
  // The locator points back at the zip64 end record and gives a disk total of 1.
  file.U32(0x07064B50).U32(0).U64(zip64End).U32(1);
  file.U32(0x06054B50).U16(0).U16(0).U16(uint32_t(members.size())).U16(uint32_t(members.size()));
  file.U32(uint32_t(directory.out.size())).U32(uint32_t(directoryOffset)).U16(0);
  return file.out;
}

// An empty password selects the plain path. Once a member fails, the && skips writing the rest,
// but the archive is still closed, and the result is false if either step failed.
bool WriteTestZip(const std::string& path, const std::vector<TestZipMember>& members) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const TestZipMember& member : members)
    ok = ok && (member.password.empty() ? WritePlain(zip, member) : WriteEncrypted(zip, member));
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace testsupport
