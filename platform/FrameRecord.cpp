/*
 * Writes and reads the frame record file. Bytes lays the record out through Writer, Save writes
 * those bytes whole, and Load reads a whole file and hands it to Parse. Parse walks the bytes with
 * Reader, checking every count, enum value and texture or target number before it keeps it. Reader
 * fails sticky: after the first short read every read returns zero and Ok stays false, so Parse
 * can read a group of fields and test once. Any failure in Parse leaves the record empty, so a
 * caller never sees a half-read record.
 */
#include "platform/FrameRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/WholeFile.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'V', 'F', 'R', 'A', 'M', 'E', '\r', '\n'};
// A frame holds at most this many primitives in one draw; far above the engine's vertex buffer.
constexpr uint32_t kMaxCount = 1u << 20;
// The smallest command: a clear.
constexpr size_t kClearBytes = 1 + 4 + 1 + 4;

// Appends little-endian fields to a growing buffer: U16 writes the low byte first and U32 the low
// half first, so 0x11223344 becomes 44 33 22 11.
class Writer {
 public:
  void Bytes(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void U8(uint32_t value) { out_.push_back(uint8_t(value)); }
  void U16(uint32_t value) {
    U8(value);
    U8(value >> 8);
  }
  void U32(uint32_t value) {
    U16(value);
    U16(value >> 16);
  }
  void F32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    U32(bits);
  }
  void Matrix(const Matrix4& matrix) {
    // The 16 floats go out in the Matrix4's own element order, and Reader::Matrix fills them back
    // in that order.
    for (float value : matrix) F32(value);
  }
  // Returned by reference so Bytes can move the finished buffer out without copying it.
  std::vector<uint8_t>& Out() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Reads stop at the first shortfall; every later read then fails too.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Gives 0 after a failure, so any later size check against Left fails too.
  size_t Left() const { return ok_ ? size_ - at_ : 0; }
  bool Ok() const { return ok_; }
  const uint8_t* Take(size_t count) {
    // Comparing against the bytes left, rather than at_ + count, keeps a huge count from wrapping
    // past the end.
    if (!ok_ || count > size_ - at_) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* bytes = data_ + at_;
    at_ += count;
    return bytes;
  }
  uint32_t U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint32_t U16() {
    const uint8_t* p = Take(2);
    return p ? uint32_t(p[0] | p[1] << 8) : 0;
  }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    // Each byte is widened before shifting, so the top byte's shift by 24 stays within unsigned
    // arithmetic.
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
  }
  float F32() {
    const uint32_t bits = U32();
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  void Matrix(Matrix4* matrix) {
    for (float& value : *matrix) value = F32();
  }
  // A u8 that must be 0 or 1.
  bool Flag(bool* value) {
    const uint32_t byte = U8();
    *value = byte == 1;
    // A short read yields byte 0, which passes here; the caller's Ok check is what catches it.
    return byte <= 1;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Counts the levels of a full mip chain down to 1x1, e.g. 256x64 halves 256 eight times, giving 9
// levels.
int FullChain(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

bool Side(uint32_t value) { return value >= 1 && value <= uint32_t(FrameRecord::kMaxSide); }

bool Uncompressed(uint32_t format) {
  return format > uint32_t(PixelFormat::Unknown) && format <= uint32_t(PixelFormat::A8R8G8B8);
}

void WritePixels(Writer& out, const std::vector<uint32_t>& pixels) {
  for (uint32_t pixel : pixels) out.U32(pixel);
}

bool ReadPixels(Reader& in, int width, int height, std::vector<uint32_t>* pixels) {
  const size_t count = size_t(width) * size_t(height);
  // Checked before resizing, so a header claiming 16384 x 16384 pixels cannot allocate more than
  // the file's bytes could fill.
  if (count > in.Left() / 4) return false;
  pixels->resize(count);
  for (uint32_t& pixel : *pixels) pixel = in.U32();
  return in.Ok();
}

// The field order here must match ReadDraw exactly; booleans go out as single 0 or 1 bytes.
void WriteDraw(Writer& out, const FrameRecord::Draw& draw) {
  out.U8(uint32_t(draw.kind));
  out.U32(uint32_t(draw.count));
  for (int stage = 0; stage < 2; ++stage) out.U32(draw.texture[stage]);
  for (int stage = 0; stage < 2; ++stage) {
    out.U8(draw.linear[stage]);
    out.U8(draw.clamp[stage]);
  }
  out.U8(uint32_t(draw.source));
  out.U8(uint32_t(draw.destination));
  out.U8(uint32_t(draw.colorOp));
  out.U8(draw.depthTest);
  out.U8(draw.depthWrite);
  out.Matrix(draw.textureMatrix);
  out.Matrix(draw.view);
  out.Matrix(draw.projection);
  out.U32(uint32_t(draw.viewport.x));
  out.U32(uint32_t(draw.viewport.y));
  out.U32(uint32_t(draw.viewport.width));
  out.U32(uint32_t(draw.viewport.height));
  out.F32(draw.viewport.minZ);
  out.F32(draw.viewport.maxZ);
  out.U32(draw.target);
  out.U32(uint32_t(draw.vertices.size()));
  out.Bytes(draw.vertices.data(), draw.vertices.size());
}

// The error names what is wrong; the caller adds which command.
bool ReadDraw(Reader& in, const FrameRecord& record, FrameRecord::Draw* draw, std::string* error) {
  const uint32_t kind = in.U8();
  const uint32_t count = in.U32();
  if (kind > uint32_t(FrameRecord::Kind::Quads) || count < 1 || count > kMaxCount) {
    *error = "bad primitive or count";
    return false;
  }
  draw->kind = FrameRecord::Kind(kind);
  draw->count = int(count);
  // Flag checks are gathered rather than returned on at once, and each read sits left of && so no
  // read is skipped by short-circuiting and the stream stays in step.
  bool flags = true;
  for (int stage = 0; stage < 2; ++stage) {
    draw->texture[stage] = in.U32();
    // Textures are numbered from 1 and 0 is none, so any value up to the texture count is valid.
    if (draw->texture[stage] > record.textures.size()) flags = false;
  }
  for (int stage = 0; stage < 2; ++stage) {
    flags = in.Flag(&draw->linear[stage]) && flags;
    flags = in.Flag(&draw->clamp[stage]) && flags;
  }
  const uint32_t source = in.U8(), destination = in.U8(), colorOp = in.U8();
  flags = in.Flag(&draw->depthTest) && flags;
  flags = in.Flag(&draw->depthWrite) && flags;
  const uint32_t lastFactor = uint32_t(BlendFactor::InvDestColor);
  if (!flags || source > lastFactor || destination > lastFactor || colorOp > uint32_t(ColorOp::Add)) {
    *error = "bad texture or state";
    return false;
  }
  draw->source = BlendFactor(source);
  draw->destination = BlendFactor(destination);
  draw->colorOp = ColorOp(colorOp);
  in.Matrix(&draw->textureMatrix);
  in.Matrix(&draw->view);
  in.Matrix(&draw->projection);
  Viewport& viewport = draw->viewport;
  // The u32 is reinterpreted as signed so negative offsets come back, e.g. 0xFFFFFFF6 reads as
  // -10.
  viewport.x = int32_t(in.U32());
  viewport.y = int32_t(in.U32());
  viewport.width = int32_t(in.U32());
  viewport.height = int32_t(in.U32());
  viewport.minZ = in.F32();
  viewport.maxZ = in.F32();
  draw->target = in.U32();
  const int side = FrameRecord::kMaxSide;
  if (viewport.x < -side || viewport.x > side || viewport.y < -side || viewport.y > side || viewport.width < 0 ||
      viewport.width > side || viewport.height < 0 || viewport.height > side ||
      draw->target > record.textures.size()) {
    *error = "bad viewport or target";
    return false;
  }
  const uint32_t bytes = in.U32();
  // The byte count must equal the draw's vertices times kVertexBytes, e.g. 10 triangles read 30
  // vertices, so 960 bytes.
  if (!in.Ok() || bytes != uint32_t(draw->VertexCount()) * uint32_t(kVertexBytes) || bytes > in.Left()) {
    *error = "vertex bytes do not fit the draw or the file";
    return false;
  }
  const uint8_t* vertices = in.Take(bytes);
  draw->vertices.assign(vertices, vertices + bytes);
  if (draw->kind != FrameRecord::Kind::Quads) return true;
  // Each quad reads 6 indices that must point inside its 4 vertices, e.g. 3 quads read the first
  // 18 indices, each below 12.
  const size_t indices = size_t(count) * 6;
  if (indices > record.indices.size()) {
    *error = "more quads than indices";
    return false;
  }
  for (size_t i = 0; i < indices; ++i) {
    if (record.indices[i] >= count * 4) {
      *error = "an index past the draw's vertices";
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> FrameRecord::Bytes() const {
  Writer out;
  out.Bytes(kMagic, sizeof(kMagic));
  // Every count goes into the header ahead of its section, which lets Parse bound each one against
  // the file's length before reading.
  out.U32(kVersion);
  out.U32(uint32_t(width));
  out.U32(uint32_t(height));
  out.U32(uint32_t(format));
  out.U32(uint32_t(textures.size()));
  out.U32(uint32_t(indices.size()));
  out.U32(uint32_t(commands.size()));
  for (const Texture& texture : textures) {
    out.U32(uint32_t(texture.width));
    out.U32(uint32_t(texture.height));
    out.U32(uint32_t(texture.format));
    out.U32(uint32_t(texture.levels));
    out.U8(texture.generatedLevels);
    WritePixels(out, texture.pixels);
  }
  for (uint16_t index : indices) out.U16(index);
  for (const Command& command : commands) {
    // A clear is kind 0 and a draw kind 1, matching what Parse accepts.
    out.U8(command.clear ? 0 : 1);
    if (command.clear) {
      out.U32(command.argb);
      out.U8(command.clearDepth);
      out.U32(command.target);
    } else {
      WriteDraw(out, command.draw);
    }
  }
  WritePixels(out, result);
  return std::move(out.Out());
}

bool FrameRecord::Save(const std::string& path, std::string* error) const {
  const std::vector<uint8_t> bytes = Bytes();
  std::string writeError;
  if (WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &writeError))
    return true;
  *error = "cannot write " + path + ": " + writeError;
  return false;
}

bool FrameRecord::Load(const std::string& path, std::string* error) {
  HeapBlock bytes;
  std::string readError;
  // On a read failure the record is emptied here; Parse empties it itself on its own failures.
  if (!ReadWholeFile(path, &bytes, &readError)) {
    *this = FrameRecord{};
    *error = "cannot read " + path + ": " + readError;
    return false;
  }
  if (Parse(bytes.data.get(), bytes.size, error)) return true;
  *error = path + ": " + *error;
  return false;
}

bool FrameRecord::Parse(const uint8_t* data, size_t size, std::string* error) {
  *this = FrameRecord{};
  auto fail = [&](const std::string& why) {
    *this = FrameRecord{};
    *error = why;
    return false;
  };
  Reader in(data, size);
  const uint8_t* magic = in.Take(sizeof(kMagic));
  if (!magic || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return fail("not a frame record");
  const uint32_t version = in.U32();
  if (!in.Ok() || version != kVersion) return fail("frame record version " + std::to_string(version) + " unknown");
  const uint32_t w = in.U32(), h = in.U32(), backFormat = in.U32();
  const uint32_t textureCount = in.U32(), indexCount = in.U32(), commandCount = in.U32();
  // Ok is tested before the values, since after a short read they are zeros.
  if (!in.Ok() || !Side(w) || !Side(h) || !Uncompressed(backFormat)) return fail("bad header");
  width = int(w);
  height = int(h);
  format = PixelFormat(backFormat);
  // Each texture takes at least 21 bytes, each command at least a clear's.
  if (textureCount > in.Left() / 21 || indexCount > in.Left() / 2 || commandCount > in.Left() / kClearBytes)
    return fail("counts larger than the file");

  textures.resize(textureCount);
  for (uint32_t i = 0; i < textureCount; ++i) {
    Texture& texture = textures[i];
    const uint32_t tw = in.U32(), th = in.U32(), textureFormat = in.U32(), levels = in.U32();
    const bool flagOk = in.Flag(&texture.generatedLevels);
    // Levels run from 1 up to the full chain, e.g. at most 9 for 256x64, and more than 1 only when
    // generated from level 0, the only level the file stores.
    if (!in.Ok() || !Side(tw) || !Side(th) || !Uncompressed(textureFormat) || !flagOk || levels < 1 ||
        levels > uint32_t(FullChain(int(tw), int(th))) || (levels > 1 && !texture.generatedLevels))
      return fail("bad texture " + std::to_string(i + 1));
    texture.width = int(tw);
    texture.height = int(th);
    texture.format = PixelFormat(textureFormat);
    texture.levels = int(levels);
    if (!ReadPixels(in, texture.width, texture.height, &texture.pixels))
      return fail("texture " + std::to_string(i + 1) + " cut short");
  }
  indices.resize(indexCount);
  // The indices are read in one pass and tested once, relying on Reader's sticky failure.
  for (uint16_t& index : indices) index = uint16_t(in.U16());
  if (!in.Ok()) return fail("indices cut short");

  commands.resize(commandCount);
  for (uint32_t i = 0; i < commandCount; ++i) {
    Command& command = commands[i];
    const uint32_t kind = in.U8();
    std::string why;
    if (kind == 0) {
      command.clear = true;
      command.argb = in.U32();
      const bool depthOk = in.Flag(&command.clearDepth);
      command.target = in.U32();
      // Textures precede commands in the file, so every target number can already be checked
      // against the full count.
      if (!depthOk || command.target > textures.size()) why = "bad clear";
    } else if (kind != 1) {
      why = "unknown command";
    } else {
      // ReadDraw's result is not needed: a non-empty reason is what marks its failure.
      ReadDraw(in, *this, &command.draw, &why);
    }
    // A short read replaces any more specific reason, since later fields were zeros.
    if (!in.Ok()) why = "cut short";
    if (!why.empty()) return fail("command " + std::to_string(i + 1) + ": " + why);
  }
  if (!ReadPixels(in, width, height, &result)) return fail("the frame's pixels cut short");
  // The file must end exactly at the last pixel.
  if (in.Left() != 0) return fail("bytes after the frame's pixels");
  return true;
}

}  // namespace platform
