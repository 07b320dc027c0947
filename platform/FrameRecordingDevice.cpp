/*
 * Forwards every call to the wrapped device while mirroring the state a draw needs in state_, the
 * bound textures in stage_ and the target in targetTexture_, so a recorded draw copies its whole
 * state at once. StartRecording opens a record; Clear and the draw calls append commands, Recorded
 * reads a texture back the first time the frame refers to it, and the first Present with the back
 * buffer as target reads the result and ends the recording. Only the first failure is kept, and
 * TakeRecord hands over the record or that reason once per finished frame.
 */
#include "platform/FrameRecordingDevice.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

void FrameRecordingDevice::StartRecording() {
  // Numbers from an earlier record are dropped, so each texture is read back again and numbered in
  // the new record.
  for (auto& entry : textures_) entry.second.recorded = 0;
  record_ = FrameRecord{};
  record_.width = params_.width;
  record_.height = params_.height;
  record_.format = params_.format;
  error_.clear();
  recording_ = true;
  done_ = false;
}

bool FrameRecordingDevice::TakeRecord(FrameRecord* record, std::string* error) {
  if (!done_) {
    *error = "no frame recorded";
    return false;
  }
  // Cleared on failure too, so a second call reports that no frame was recorded.
  done_ = false;
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  *record = std::move(record_);
  record_ = FrameRecord{};
  return true;
}

void FrameRecordingDevice::Fail(const std::string& why) {
  // Only the first reason is kept; later failures often follow from it.
  if (error_.empty()) error_ = why;
}

void FrameRecordingDevice::Close() {
  // Tracked textures and buffer pointers are dropped before the wrapped device closes.
  textures_.clear();
  vertices_ = nullptr;
  lockedIndices_ = nullptr;
  indices_.clear();
  recording_ = false;
  device_->Close();
}

bool FrameRecordingDevice::CreateDevice(const PresentParams& params) {
  params_ = params;
  state_ = FrameRecord::Draw{};
  // The mirrored state starts at its defaults with identity matrices, and the viewport is set to
  // cover the back buffer.
  state_.textureMatrix = state_.view = state_.projection = kIdentity;
  stage_[0] = stage_[1] = 0;
  targetTexture_ = 0;
  ResetSurface(params.width, params.height);
  return device_->CreateDevice(params);
}

bool FrameRecordingDevice::Reset(const PresentParams& params) {
  params_ = params;
  // A reset leaves no texture as target, so clears and draws go to the back buffer again.
  targetTexture_ = 0;
  ResetSurface(params.width, params.height);
  return device_->Reset(params);
}

void FrameRecordingDevice::ResetSurface(int width, int height) {
  state_.viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

bool FrameRecordingDevice::CreateVertexBuffer(int vertices) { return device_->CreateVertexBuffer(vertices); }

void FrameRecordingDevice::ReleaseVertexBuffer() {
  vertices_ = nullptr;
  device_->ReleaseVertexBuffer();
}

void* FrameRecordingDevice::LockVertices() {
  void* vertices = device_->LockVertices();
  // The pointer is kept so a recorded draw can copy its vertex bytes from the start of the buffer.
  vertices_ = static_cast<const uint8_t*>(vertices);
  return vertices;
}

bool FrameRecordingDevice::CreateIndexBuffer(int indices) {
  if (!device_->CreateIndexBuffer(indices)) return false;
  // Kept only when the device succeeds; UnlockIndices copies this many indices.
  indexCapacity_ = indices;
  return true;
}

void FrameRecordingDevice::ReleaseIndexBuffer() {
  lockedIndices_ = nullptr;
  indexCapacity_ = 0;
  indices_.clear();
  device_->ReleaseIndexBuffer();
}

uint16_t* FrameRecordingDevice::LockIndices() {
  lockedIndices_ = device_->LockIndices();
  return lockedIndices_;
}

// The device's index buffer cannot be read back, so its contents are kept as they are handed over.
void FrameRecordingDevice::UnlockIndices() {
  if (lockedIndices_) {
    // The device's buffer is as large as it was made; the engine fills it whole before unlocking.
    indices_.assign(lockedIndices_, lockedIndices_ + indexCapacity_);
  }
  lockedIndices_ = nullptr;
  device_->UnlockIndices();
}

void FrameRecordingDevice::SetBlendFactors(BlendFactor source, BlendFactor destination) {
  state_.source = source;
  state_.destination = destination;
  device_->SetBlendFactors(source, destination);
}

void FrameRecordingDevice::SetDepthTest(bool on) {
  state_.depthTest = on;
  device_->SetDepthTest(on);
}

void FrameRecordingDevice::SetDepthWrite(bool on) {
  state_.depthWrite = on;
  device_->SetDepthWrite(on);
}

void FrameRecordingDevice::SetColorOp(ColorOp op) {
  state_.colorOp = op;
  device_->SetColorOp(op);
}

void FrameRecordingDevice::SetSampler(int stage, bool linear, bool clamp) {
  // Only stages 0 and 1 are mirrored; any other stage is just forwarded.
  if (stage == 0 || stage == 1) {
    state_.linear[stage] = linear;
    state_.clamp[stage] = clamp;
  }
  device_->SetSampler(stage, linear, clamp);
}

void FrameRecordingDevice::SetTexture(int stage, DeviceTexture texture) {
  // The device unbinds what it does not know.
  if (stage == 0 || stage == 1) stage_[stage] = textures_.count(texture) ? texture : 0;
  device_->SetTexture(stage, texture);
}

void FrameRecordingDevice::SetTextureMatrix(const Matrix4& matrix) {
  state_.textureMatrix = matrix;
  device_->SetTextureMatrix(matrix);
}

void FrameRecordingDevice::SetTransform(Transform which, const Matrix4& matrix) {
  (which == Transform::View ? state_.view : state_.projection) = matrix;
  device_->SetTransform(which, matrix);
}

void FrameRecordingDevice::SetViewport(const Viewport& viewport) {
  state_.viewport = viewport;
  device_->SetViewport(viewport);
}

bool FrameRecordingDevice::SetRenderTarget(DeviceTexture colour, DepthSurface depth) {
  // The mirrored target changes only when the device takes it.
  if (!device_->SetRenderTarget(colour, depth)) return false;
  targetTexture_ = colour;
  const auto it = textures_.find(colour);
  // The viewport follows the new surface, e.g. a 256x256 target gives 0, 0, 256, 256, 0 to 1; 0 or
  // an untracked texture gives the back buffer's size.
  if (colour && it != textures_.end())
    ResetSurface(it->second.desc.width, it->second.desc.height);
  else
    ResetSurface(params_.width, params_.height);
  return true;
}

// Recorded first: a target is read back as the frame found it.
void FrameRecordingDevice::Clear(uint32_t argb, bool depth) {
  if (recording_) {
    FrameRecord::Command command;
    command.clear = true;
    command.argb = argb;
    command.clearDepth = depth;
    command.target = Recorded(targetTexture_);
    record_.commands.push_back(std::move(command));
  }
  device_->Clear(argb, depth);
}

void FrameRecordingDevice::DrawPrimitives(Primitive kind, int count) {
  // Every primitive other than lines is recorded as triangles.
  RecordDraw(kind == Primitive::Lines ? FrameRecord::Kind::Lines : FrameRecord::Kind::Triangles, count);
  device_->DrawPrimitives(kind, count);
}

void FrameRecordingDevice::DrawQuads(int count) {
  RecordDraw(FrameRecord::Kind::Quads, count);
  device_->DrawQuads(count);
}

void FrameRecordingDevice::RecordDraw(FrameRecord::Kind kind, int count) {
  // Draws of no primitives are not recorded but still reach the device.
  if (!recording_ || count <= 0) return;
  FrameRecord::Draw draw = state_;
  draw.kind = kind;
  draw.count = count;
  // Vertices times 32 bytes, e.g. 4 quads read 16 vertices, so 512 bytes.
  const size_t bytes = size_t(draw.VertexCount()) * kVertexBytes;
  if (!vertices_) return Fail("a draw without vertices");
  if (kind == FrameRecord::Kind::Quads) {
    const size_t used = size_t(count) * 6;
    // indices_ holds the last index data handed over at unlock, since the device's copy cannot be
    // read back.
    if (used > indices_.size()) return Fail("a draw of more quads than the index buffer holds");
    // The record's index data grows to the largest quad draw so far, e.g. draws of 5 then 10 quads
    // keep the first 60 indices.
    if (used > record_.indices.size()) record_.indices.assign(indices_.begin(), indices_.begin() + long(used));
  }
  draw.vertices.assign(vertices_, vertices_ + bytes);
  // Textures and target are resolved at draw time, reading pixels back on first use in the frame.
  for (int stage = 0; stage < 2; ++stage) draw.texture[stage] = Recorded(stage_[stage]);
  draw.target = Recorded(targetTexture_);
  record_.commands.push_back(FrameRecord::Command{});
  record_.commands.back().draw = std::move(draw);
}

uint32_t FrameRecordingDevice::Recorded(DeviceTexture texture) {
  const auto it = textures_.find(texture);
  // 0, the record's none, for no texture or one the device never created.
  if (!texture || it == textures_.end()) return 0;
  TextureState& state = it->second;
  // A texture already in this record keeps its number until it changes.
  if (state.recorded) return state.recorded;
  const TextureDesc& desc = state.desc;
  if (IsCompressed(desc.format)) {
    Fail("the frame uses a compressed texture, which cannot be read back");
    return 0;
  }
  // Only level 0 is read back, so more levels are recordable only when generated from it.
  if (desc.levels != 1 && !state.generatedLevels) {
    Fail("the frame uses a texture with loaded mip levels, which cannot be read back");
    return 0;
  }
  FrameRecord::Texture copy;
  if (!device_->ReadTexture(texture, &copy.pixels)) {
    Fail("a texture of the frame cannot be read back");
    return 0;
  }
  copy.width = desc.width;
  copy.height = desc.height;
  copy.format = desc.format;
  copy.levels = desc.levels;
  copy.generatedLevels = state.generatedLevels;
  // A description with 0 levels is recorded with its full chain count, e.g. 9 for 256x64, the most
  // Parse allows.
  if (desc.levels == 0) {
    copy.levels = 1;
    for (int side = std::max(desc.width, desc.height); side > 1; side /= 2) ++copy.levels;
  }
  record_.textures.push_back(std::move(copy));
  // Numbers start at 1 in file order, so the new texture's number is the count after the push.
  state.recorded = uint32_t(record_.textures.size());
  return state.recorded;
}

void FrameRecordingDevice::Changed(DeviceTexture texture) {
  const auto it = textures_.find(texture);
  if (it != textures_.end()) it->second.recorded = 0;
}

void FrameRecordingDevice::Present() {
  // A present while a texture is the target does not end the recording.
  if (recording_ && targetTexture_ == 0) {
    int width = 0, height = 0;
    // The result must match the record's size exactly, since the file stores width times height
    // pixels.
    if (!device_->ReadBackBuffer(&record_.result, &width, &height) || width != record_.width ||
        height != record_.height)
      Fail("the back buffer cannot be read back");
    recording_ = false;
    done_ = true;
  }
  device_->Present();
}

DeviceTexture FrameRecordingDevice::CreateTexture(const TextureDesc& desc) {
  const DeviceTexture texture = device_->CreateTexture(desc);
  // A new texture starts with no generated levels and unrecorded; a failed creation returns 0 and
  // is not tracked.
  if (texture) textures_[texture] = TextureState{desc, false, 0};
  return texture;
}

DeviceTexture FrameRecordingDevice::CreateTextureFrom(const TextureDesc& desc, const uint32_t* pixels) {
  const DeviceTexture texture = device_->CreateTextureFrom(desc, pixels);
  if (texture) textures_[texture] = TextureState{desc, false, 0};
  return texture;
}

void FrameRecordingDevice::ReleaseTexture(DeviceTexture texture) {
  // Untracked and unbound from the mirrored stages, so later draws record no texture there.
  textures_.erase(texture);
  for (DeviceTexture& bound : stage_)
    if (bound == texture) bound = 0;
  device_->ReleaseTexture(texture);
}

void FrameRecordingDevice::WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height,
                                        const uint32_t* pixels, int rowPixels) {
  device_->WriteTexture(texture, level, x, y, width, height, pixels, rowPixels);
  const auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  // Levels written one by one are not ones mip generation would give.
  it->second.generatedLevels = false;
  // The next use in the frame reads the pixels back again.
  it->second.recorded = 0;
}

bool FrameRecordingDevice::WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) {
  // Marked as changed before forwarding, whether or not the write succeeds.
  Changed(texture);
  return device_->WriteCompressed(texture, level, data, size);
}

void FrameRecordingDevice::GenerateMipmaps(DeviceTexture texture) {
  device_->GenerateMipmaps(texture);
  const auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  // Generated levels can be rebuilt from level 0, so the texture becomes recordable, read back
  // afresh on next use.
  it->second.generatedLevels = true;
  it->second.recorded = 0;
}

}  // namespace platform
