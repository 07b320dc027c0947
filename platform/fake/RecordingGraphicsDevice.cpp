/*
 * Most calls append a line of text to calls before any scripted failure check, so failed calls are
 * listed too. State setters update current, which each draw copies together with the vertex bytes
 * it would read. Textures and depth surfaces share one id counter starting at 1, so 0 never names
 * one and serves as failure. Besides WriteTexture, only Clear writes pixels; SetRenderTarget
 * chooses which array Clear fills and resets the viewport to that target's size.
 */
#include "platform/fake/RecordingGraphicsDevice.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

const char* FactorName(BlendFactor factor) {
  static const char* const names[] = {"Zero",         "One",       "SrcColor",     "InvSrcColor", "SrcAlpha",
                                      "InvSrcAlpha",  "DestAlpha", "InvDestAlpha", "DestColor",   "InvDestColor"};
  // The table is indexed by the factor's integer value, so entry n must name the factor whose
  // value is n.
  return names[int(factor)];
}

std::string Str(int value) { return std::to_string(value); }

}  // namespace

RecordingGraphicsDevice::RecordingGraphicsDevice() {
  identifier.driver = "recording.drv";
  identifier.description = "Recording device";
  identifier.version[0] = 1;
  identifier.version[1] = 2;
  identifier.version[2] = 3;
  identifier.version[3] = 4;
  // Four texture stages and a 4096-pixel size limit, which CreateTexture checks sizes against.
  caps.maxSimultaneousTextures = 4;
  caps.maxTextureSize = 4096;
  // Draw's matrices default to zeros, so without this a draw made before any setter would record
  // all-zero matrices.
  current.textureMatrix = current.view = current.projection = kIdentity;
}

bool RecordingGraphicsDevice::Open(void*) {
  Record("Open");
  if (failOpen) return false;
  open = true;
  return true;
}

void RecordingGraphicsDevice::Close() {
  Record("Close");
  // Forgets buffers, textures and depth surfaces, but keeps params, the back buffer, the draw
  // state and the record.
  open = deviceCreated = false;
  textures.clear();
  depthSurfaces.clear();
  vertexBuffer = false;
  indices.clear();
}

bool RecordingGraphicsDevice::DesktopMode(DisplayMode* mode) {
  if (!desktopReadable) return false;
  *mode = desktop;
  return true;
}

std::vector<DisplayMode> RecordingGraphicsDevice::FullScreenModes(int width, int height) {
  std::vector<DisplayMode> result = modes;
  if (everySize) {
    // With no scripted modes, FullScreenModes(800, 600) gives 800x600 in R5G6B5 and then in
    // X8R8G8B8.
    result.push_back({width, height, PixelFormat::R5G6B5});
    result.push_back({width, height, PixelFormat::X8R8G8B8});
  }
  return result;
}

bool RecordingGraphicsDevice::CreateDevice(const PresentParams& presentParams) {
  Record("CreateDevice " + Str(presentParams.width) + "x" + Str(presentParams.height) +
         (presentParams.windowed ? " windowed" : " fullscreen") + (presentParams.vsync ? " vsync" : "") +
         (presentParams.depthBuffer ? " depth" : ""));
  if (failCreateDevice) return false;
  deviceCreated = true;
  params = presentParams;
  // One zeroed uint32 per pixel, sized in size_t: 640x480 gives 307200 entries.
  backBuffer.assign(size_t(params.width) * size_t(params.height), 0);
  return true;
}

bool RecordingGraphicsDevice::Reset(const PresentParams& presentParams) {
  Record("Reset " + Str(presentParams.width) + "x" + Str(presentParams.height) +
         (presentParams.windowed ? " windowed" : " fullscreen") + (presentParams.vsync ? " vsync" : ""));
  if (failReset) return false;
  params = presentParams;
  backBuffer.assign(size_t(params.width) * size_t(params.height), 0);
  // A successful reset also makes the device ready again and points target and targetDepth back at
  // 0, so a scripted lost state lasts until then.
  state = DeviceState::Ready;
  target = targetDepth = 0;
  return true;
}

bool RecordingGraphicsDevice::CreateVertexBuffer(int vertices) {
  Record("CreateVertexBuffer " + Str(vertices));
  if (failVertexBuffer) return false;
  vertexBuffer = true;
  verticesLocked = false;
  // Zero-filled, kVertexBytes per vertex; each draw copies its bytes from here.
  vertexMemory_.assign(size_t(vertices) * kVertexBytes, 0);
  return true;
}

void RecordingGraphicsDevice::ReleaseVertexBuffer() {
  Record("ReleaseVertexBuffer");
  vertexBuffer = verticesLocked = false;
}

void* RecordingGraphicsDevice::LockVertices() {
  // A second lock before unlocking returns null; unlocking clears the flag whatever its state.
  if (!vertexBuffer || verticesLocked) return nullptr;
  verticesLocked = true;
  return vertexMemory_.data();
}

void RecordingGraphicsDevice::UnlockVertices() { verticesLocked = false; }

bool RecordingGraphicsDevice::CreateIndexBuffer(int count) {
  Record("CreateIndexBuffer " + Str(count));
  if (failIndexBuffer) return false;
  indices.assign(size_t(count), 0);
  return true;
}

void RecordingGraphicsDevice::ReleaseIndexBuffer() {
  Record("ReleaseIndexBuffer");
  indices.clear();
}

uint16_t* RecordingGraphicsDevice::LockIndices() {
  if (failLockIndices || indices.empty()) return nullptr;
  return indices.data();
}

void RecordingGraphicsDevice::UnlockIndices() {}

void RecordingGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor destination) {
  Record(std::string("Blend ") + FactorName(source) + " " + FactorName(destination));
  current.source = source;
  current.destination = destination;
}

void RecordingGraphicsDevice::SetDepthTest(bool on) { Record(on ? "DepthTest on" : "DepthTest off"); }

void RecordingGraphicsDevice::SetDepthWrite(bool on) {
  Record(on ? "DepthWrite on" : "DepthWrite off");
  current.depthWrite = on;
}

void RecordingGraphicsDevice::SetColorOp(ColorOp op) {
  Record(op == ColorOp::Add ? "ColorOp add" : "ColorOp modulate");
  current.colorOp = op;
}

void RecordingGraphicsDevice::SetSampler(int stage, bool linear, bool clamp) {
  Record("Sampler " + Str(stage) + (linear ? " linear" : " point") + (clamp ? " clamp" : " wrap"));
}

void RecordingGraphicsDevice::SetTexture(int stage, DeviceTexture texture) {
  Record("Texture " + Str(stage) + " " + Str(int(texture)));
  // Only stages 0 and 1 reach the draw state; other stages are only recorded as text.
  if (stage == 0 || stage == 1) current.texture[stage] = texture;
}

void RecordingGraphicsDevice::SetTextureMatrix(const Matrix4& matrix) {
  Record("TextureMatrix");
  current.textureMatrix = matrix;
}

void RecordingGraphicsDevice::SetTransform(Transform which, const Matrix4& matrix) {
  Record(which == Transform::View ? "View" : "Projection");
  (which == Transform::View ? current.view : current.projection) = matrix;
}

void RecordingGraphicsDevice::SetViewport(const Viewport& viewport) {
  Record("Viewport " + Str(viewport.x) + " " + Str(viewport.y) + " " + Str(viewport.width) + " " +
         Str(viewport.height));
  current.viewport = viewport;
}

bool RecordingGraphicsDevice::SetRenderTarget(DeviceTexture colour, DepthSurface depth) {
  Record("RenderTarget " + Str(int(colour)) + " " + Str(int(depth)));
  // Colour 0 means the back buffer; any other colour must be a live texture, while the depth
  // handle is taken unchecked.
  if (failSetRenderTarget || (colour && !textures.count(colour))) return false;
  target = colour;
  targetDepth = depth;
  current.target = colour;
  // The viewport follows the new target: a 256x128 texture gives 0, 0, 256, 128, 0, 1.
  const int width = colour ? textures[colour].desc.width : params.width;
  const int height = colour ? textures[colour].desc.height : params.height;
  current.viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
  return true;
}

void RecordingGraphicsDevice::BeginScene() {
  Record("BeginScene");
  sceneOpen = true;
}

void RecordingGraphicsDevice::EndScene() {
  Record("EndScene");
  sceneOpen = false;
}

void RecordingGraphicsDevice::Clear(uint32_t argb, bool depth) {
  // The colour is printed as a signed int, so 0xFF000000 appears as -16777216.
  Record("Clear " + Str(int(argb)) + (depth ? " depth" : ""));
  // Fills the current target's pixels, or the back buffer when the target is 0; a compressed
  // target has no pixels, so nothing changes.
  std::vector<uint32_t>& surface = target ? textures[target].pixels : backBuffer;
  std::fill(surface.begin(), surface.end(), argb);
}

void RecordingGraphicsDevice::RecordDraw(const char* kind, int count, int vertices) {
  Record(std::string("Draw ") + kind + " " + Str(count));
  Draw draw = current;
  draw.kind = kind;
  draw.count = count;
  // Negative vertex counts count as none, and the copy stops at the buffer's size: asking 30
  // vertices of a 20-vertex buffer copies 20.
  const size_t bytes = std::min(vertexMemory_.size(), size_t(std::max(vertices, 0)) * kVertexBytes);
  draw.vertices.assign(vertexMemory_.begin(), vertexMemory_.begin() + long(bytes));
  draws.push_back(std::move(draw));
}

void RecordingGraphicsDevice::DrawPrimitives(Primitive kind, int count) {
  const bool lines = kind == Primitive::Lines;
  // Lines read two vertices each and triangles three; quads below read four.
  RecordDraw(lines ? "lines" : "triangles", count, count * (lines ? 2 : 3));
}

void RecordingGraphicsDevice::DrawQuads(int count) { RecordDraw("quads", count, count * 4); }

void RecordingGraphicsDevice::WaitForFrame() { Record("WaitForFrame"); }

void RecordingGraphicsDevice::Present() {
  Record("Present");
  ++presents;
}

bool RecordingGraphicsDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!deviceCreated) return false;
  *pixels = backBuffer;
  *width = params.width;
  *height = params.height;
  return true;
}

DeviceTexture RecordingGraphicsDevice::CreateTexture(const TextureDesc& desc) {
  Record("CreateTexture " + Str(desc.width) + "x" + Str(desc.height) + (desc.renderTarget ? " target" : ""));
  if (failTextures || (desc.renderTarget && failRenderTargetTextures)) return 0;
  // With the default limit of 4096, a width or height of 4096 passes and 4097 fails; zero or
  // negative sizes fail too.
  if (desc.width <= 0 || desc.height <= 0 || desc.width > caps.maxTextureSize || desc.height > caps.maxTextureSize)
    return 0;
  Texture texture;
  texture.desc = desc;
  // Compressed textures get no pixel array, so WriteTexture and Clear skip them and ReadTexture
  // fails.
  if (!IsCompressed(desc.format)) texture.pixels.assign(size_t(desc.width) * size_t(desc.height), 0);
  // Textures and depth surfaces draw ids from one counter, so a texture then a depth surface get 1
  // and 2.
  const DeviceTexture id = nextId_++;
  textures[id] = std::move(texture);
  return id;
}

void RecordingGraphicsDevice::ReleaseTexture(DeviceTexture texture) {
  Record("ReleaseTexture " + Str(int(texture)));
  textures.erase(texture);
}

void RecordingGraphicsDevice::WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height,
                                           const uint32_t* pixels, int rowPixels) {
  Record("WriteTexture " + Str(int(texture)) + " " + Str(level) + " " + Str(x) + " " + Str(y) + " " + Str(width) +
         " " + Str(height));
  const auto it = textures.find(texture);
  // Only level 0 of a live uncompressed texture gets pixels; other writes are only recorded.
  if (it == textures.end() || level != 0 || it->second.pixels.empty()) return;
  const int surfaceWidth = it->second.desc.width;
  // Source row r starts at r*rowPixels and lands at (y+r)*surfaceWidth+x: on a 16-wide texture at
  // x 2, y 1, row 0 fills indices 18 to 21 for width 4.
  for (int row = 0; row < height; ++row)
    std::copy(pixels + size_t(row) * size_t(rowPixels), pixels + size_t(row) * size_t(rowPixels) + width,
              it->second.pixels.begin() + long(y + row) * surfaceWidth + x);
}

bool RecordingGraphicsDevice::WriteCompressed(DeviceTexture texture, int level, const void*, size_t size) {
  Record("WriteCompressed " + Str(int(texture)) + " " + Str(level) + " " + Str(int(size)));
  const auto it = textures.find(texture);
  if (it == textures.end()) return false;
  it->second.compressedLevels.push_back(size);
  return true;
}

void RecordingGraphicsDevice::GenerateMipmaps(DeviceTexture texture) {
  Record("GenerateMipmaps " + Str(int(texture)));
  const auto it = textures.find(texture);
  if (it != textures.end()) ++it->second.mipmapGenerations;
}

bool RecordingGraphicsDevice::ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) {
  const auto it = textures.find(texture);
  // Fails for an unknown id and for a compressed texture, which holds no pixels.
  if (it == textures.end() || it->second.pixels.empty()) return false;
  *pixels = it->second.pixels;
  return true;
}

DepthSurface RecordingGraphicsDevice::CreateDepthSurface(int width, int height) {
  Record("CreateDepthSurface " + Str(width) + "x" + Str(height));
  if (failDepthSurfaces) return 0;
  const DepthSurface id = nextId_++;
  depthSurfaces[id] = {width, height};
  return id;
}

void RecordingGraphicsDevice::ReleaseDepthSurface(DepthSurface surface) {
  Record("ReleaseDepthSurface " + Str(int(surface)));
  depthSurfaces.erase(surface);
}

std::vector<std::string> RecordingGraphicsDevice::Calls(const std::string& prefix) const {
  std::vector<std::string> result;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) result.push_back(call);
  return result;
}

void RecordingGraphicsDevice::ClearRecord() {
  // Resources and draw state stay; only the record of calls and draws is cleared.
  calls.clear();
  draws.clear();
}

}  // namespace platform
