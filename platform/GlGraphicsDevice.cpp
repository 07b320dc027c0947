/*
 * Implements the graphics device on an SDL window's OpenGL context. Open makes the context,
 * CreateDevice sets fixed GL state and then Reset builds the back buffer, and buffer and draw
 * calls refuse to work before these steps. Setters only record values or bump version counters;
 * PrepareDraw turns them into a cached program and its uniforms at each draw and streams the CPU
 * copy of the vertices into one GL buffer. Render targets get one framebuffer per colour/depth
 * pair, kept until either part is released. Close deletes every GL object while the context still
 * exists, then the context.
 */
#include "platform/GlGraphicsDevice.h"

#include <algorithm>

#include "platform/GlBlendFactor.h"
#include "platform/Letterbox.h"

namespace platform {

namespace {

// Starting value for view, projection and texture matrix, set in CreateDevice, so a draw made
// before any SetTransform passes positions through unchanged.
constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Depth 0..1 becomes GL's -1..1. Render targets keep row 0 at the top, so there y is mirrored.
constexpr Matrix4 kToGl = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
// The offset sits in the last row, so these act on row vectors and z becomes 2z-1 (0.25 gives
// -0.5). The mirrored form also turns y into -y and is chosen whenever upright_ is false.
constexpr Matrix4 kToGlMirrored = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

// Exact matches come first. Any other format falls back on its bit depth: 24 or more bits gives
// X8R8G8B8, other 16-bit formats give R5G6B5, and anything smaller is Unknown.
PixelFormat FromSdl(Uint32 format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB565: return PixelFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return PixelFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB8888: return PixelFormat::A8R8G8B8;
    default: break;
  }
  if (SDL_BITSPERPIXEL(format) >= 24) return PixelFormat::X8R8G8B8;
  if (SDL_BITSPERPIXEL(format) == 16) return PixelFormat::R5G6B5;
  return PixelFormat::Unknown;
}

}  // namespace

GlGraphicsDevice::~GlGraphicsDevice() { Close(); }

bool GlGraphicsDevice::Open(void* window) {
  // A second Open without Close is refused, so a live context is never leaked.
  if (context_ || !window) return false;
  window_ = static_cast<SDL_Window*>(window);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return false;
  // epoxy_gl_version reports 10*major+minor, so 33 means GL 3.3; an older or non-current context
  // is torn down again so Open leaves nothing half made.
  if (SDL_GL_MakeCurrent(window_, context_) != 0 || epoxy_gl_version() < 33) {
    Close();
    return false;
  }
  // Starts the size watch that WindowSize consults; Close stops it.
  windowSize_.Follow(window_);
  return true;
}

void GlGraphicsDevice::Close() {
  if (!context_) return;
  // GL objects go first, while context_ is still current, and the context is deleted only at the
  // end.
  programs_.Release();
  program_ = nullptr;
  for (auto& entry : targetFramebuffers_) glDeleteFramebuffers(1, &entry.second);
  targetFramebuffers_.clear();
  textures_.Clear();
  ReleaseVertexBuffer();
  ReleaseIndexBuffer();
  FreeBackBuffer();
  if (samplers_[0]) glDeleteSamplers(2, samplers_);
  samplers_[0] = samplers_[1] = 0;
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  vertexArray_ = 0;
  // Forgets cached bindings so that SetTexture on a later device does not skip a bind because the
  // name matches.
  bound_[0] = bound_[1] = 0;
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  windowSize_.Stop();
  window_ = nullptr;
}

AdapterIdentifier GlGraphicsDevice::Identifier() {
  AdapterIdentifier id;
  if (!context_) return id;
  auto text = [](GLenum name) {
    // glGetString yields null on failure; that becomes an empty string rather than a crash.
    const GLubyte* value = glGetString(name);
    return std::string(value ? reinterpret_cast<const char*>(value) : "");
  };
  id.driver = text(GL_VENDOR) + ", OpenGL " + text(GL_VERSION);
  id.description = text(GL_RENDERER);
  glGetIntegerv(GL_MAJOR_VERSION, &id.version[0]);
  glGetIntegerv(GL_MINOR_VERSION, &id.version[1]);
  return id;
}

DeviceCaps GlGraphicsDevice::Caps() {
  DeviceCaps caps;
  if (!context_) return caps;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &caps.maxSimultaneousTextures);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTextureSize);
  // Reported from the constructor flag, not queried from the driver.
  caps.powerOfTwoTextures = powerOfTwo_;
  return caps;
}

bool GlGraphicsDevice::DesktopMode(DisplayMode* mode) {
  SDL_DisplayMode desktop;
  // Without a window, display 0 is asked; a negative index is SDL's failure result.
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0) return false;
  mode->width = desktop.w;
  mode->height = desktop.h;
  mode->format = FromSdl(desktop.format);
  return true;
}

// Full screen covers the desktop and scales the back buffer into it, so every size is shown; the
// formats are those a display adapter offers.
std::vector<DisplayMode> GlGraphicsDevice::FullScreenModes(int width, int height) {
  return {{width, height, PixelFormat::R5G6B5},
          {width, height, PixelFormat::X1R5G5B5},
          {width, height, PixelFormat::X8R8G8B8}};
}

bool GlGraphicsDevice::CreateDevice(const PresentParams& params) {
  // vertexArray_ marks a created device, so a second CreateDevice fails, and Open must come first.
  if (!context_ || vertexArray_) return false;
  glGenVertexArrays(1, &vertexArray_);
  // A core context draws nothing without a bound vertex array; this one stays bound for the
  // device's life.
  glBindVertexArray(vertexArray_);
  glGenSamplers(2, samplers_);
  for (int stage = 0; stage < 2; ++stage) {
    glBindSampler(GLuint(stage), samplers_[stage]);
    // Each stage starts with nearest filtering and clamped edges.
    SetSampler(stage, false, true);
  }
  // Blending stays enabled; One/Zero makes it a plain copy until SetBlendFactors says otherwise.
  glEnable(GL_BLEND);
  // Scissor stays enabled and ApplyViewport sets it to the viewport, so draws are clipped to the
  // viewport.
  glEnable(GL_SCISSOR_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DEPTH_TEST);
  SetDepthWrite(false);
  SetBlendFactors(BlendFactor::One, BlendFactor::Zero);
  // Alignment 4 matches the 32-bit pixels used for upload and read-back, so rows carry no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  view_ = projection_ = textureMatrix_ = kIdentity;
  return Reset(params);
}

bool GlGraphicsDevice::Reset(const PresentParams& params) {
  if (!vertexArray_) return false;
  // The old back buffer is freed first. If the new one fails, backFramebuffer_ stays 0 and Clear,
  // draws and Present return early until a Reset succeeds.
  FreeBackBuffer();
  if (!MakeBackBuffer(params)) return false;
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  return true;
}

bool GlGraphicsDevice::MakeBackBuffer(const PresentParams& params) {
  const GLenum format = GlTextureStore::InternalFormat(params.format);
  // InternalFormat gives 0 for a format it cannot store; compressed formats and empty sizes are
  // refused too. This guarantees a width and height of at least 1 later on.
  if (!format || IsCompressed(params.format) || params.width <= 0 || params.height <= 0) return false;
  params_ = params;
  // params_ must be set before this; the query binds framebuffer 0, so it has to come before the
  // object is bound below.
  windowMatchesFormat_ = WindowMatchesFormat(params);
  glGenFramebuffers(1, &backFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
  glGenRenderbuffers(1, &backColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, backColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, format, params.width, params.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColour_);
  if (params.depthBuffer) {
    glGenRenderbuffers(1, &backDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, params.width, params.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // An incomplete framebuffer is deleted at once so no half-built back buffer remains.
    FreeBackBuffer();
    return false;
  }
  // Picks the window or the object, whichever BackFramebuffer chooses, and binds it with a full
  // viewport.
  BindBackBuffer();
  return true;
}

// Drawing straight into the window must give the very pixels the framebuffer object would: the
// same colour bits, an alpha channel only where the format has one (blending reads it), the same
// 16-bit depth where depth is used, and no multisampling.
bool GlGraphicsDevice::WindowMatchesFormat(const PresentParams& params) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  // A single-buffered window draws to the front buffer, so the attachment queried follows the
  // current draw buffer.
  const GLenum colour = drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_LEFT ? GL_FRONT_LEFT : GL_BACK_LEFT;
  auto attachment = [](GLenum which, GLenum what) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint value = 0;
    // Parameters are only asked of an attachment that exists; a missing one reads as 0, so a
    // window without depth fails a depth request.
    if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, what, &value);
    return value;
  };
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  const bool rgb8 = attachment(colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                    attachment(colour, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                    attachment(colour, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
  const int alpha = attachment(colour, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  const int depth = attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  // Drains any errors these queries raised, so later error checks do not see them.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Only the two 8-bit formats can match; 16-bit and alpha-mismatched formats always draw into the
  // framebuffer object.
  const bool formatFits = (params.format == PixelFormat::X8R8G8B8 && alpha == 0) ||
                          (params.format == PixelFormat::A8R8G8B8 && alpha == 8);
  return rgb8 && formatFits && samples == 0 && (!params.depthBuffer || depth == 16);
}

void GlGraphicsDevice::WindowSize(int* width, int* height) {
  // Size fails when there is no report from the watch, and the drawable size from SDL is used
  // instead.
  if (!windowSize_.Size(width, height)) SDL_GL_GetDrawableSize(window_, width, height);
}

GLuint GlGraphicsDevice::BackFramebuffer() {
  int width = 0, height = 0;
  // When the format does not match, the size stays 0x0, which never equals the logical size (at
  // least 1x1), so the object is used.
  if (windowMatchesFormat_) WindowSize(&width, &height);
  // For example, logical 640x480 in a 640x480 window draws directly, but the same back buffer in a
  // 1280x960 window draws into the object.
  direct_ = width == params_.width && height == params_.height;
  return direct_ ? 0 : backFramebuffer_;
}

void GlGraphicsDevice::BindBackBuffer() {
  BindSurface(BackFramebuffer(), params_.width, params_.height, true);
  // Set after BindSurface, which clears the flag for every surface.
  onBackBuffer_ = true;
}

// Both forms of the back buffer have the same size and rows, so the viewport carries over.
void GlGraphicsDevice::BeginScene() {
  // Scenes drawn into a render target keep their framebuffer; only the back buffer is chosen
  // again.
  if (!onBackBuffer_) return;
  const GLuint framebuffer = BackFramebuffer();
  // Skips the rebind when the choice has not changed since the last scene.
  if (framebuffer == currentFramebuffer_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  currentFramebuffer_ = framebuffer;
}

void GlGraphicsDevice::FreeBackBuffer() {
  if (backFramebuffer_) glDeleteFramebuffers(1, &backFramebuffer_);
  if (backColour_) glDeleteRenderbuffers(1, &backColour_);
  if (backDepth_) glDeleteRenderbuffers(1, &backDepth_);
  // Zeroed handles are what Reset, SetRenderTarget, Clear, the draws and Present test to see that
  // there is no back buffer.
  backFramebuffer_ = backColour_ = backDepth_ = 0;
  currentFramebuffer_ = 0;
  onBackBuffer_ = direct_ = false;
}

bool GlGraphicsDevice::CreateVertexBuffer(int vertices) {
  // One vertex buffer at a time, and only on a created device.
  if (!vertexArray_ || vertexBuffer_ || vertices <= 0) return false;
  // vertices_ is the CPU copy that LockVertices hands out. Its contents reach GL at each draw in
  // PrepareDraw, so UnlockVertices has nothing to do.
  vertices_.assign(size_t(vertices) * kVertexBytes, 0);
  // Bound first so the attribute layout below is recorded in the vertex array.
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices) * kVertexBytes, nullptr, GL_STREAM_DRAW);
  streamed_ = 0;
  glEnableVertexAttribArray(0);
  // Offsets 0, 12, 16 and 24 lie one after another in each vertex of kVertexBytes: three position
  // floats, four colour bytes, then two pairs of texture coordinates.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // GL_BGRA as the size reads the colour bytes in B,G,R,A memory order, which is how a packed ARGB
  // dword lies on a little-endian host. GL_TRUE scales each byte to 0..1.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(24));
  return true;
}

void GlGraphicsDevice::ReleaseVertexBuffer() {
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  vertexBuffer_ = 0;
  vertices_.clear();
  // Releases the memory as well as the contents, so LockVertices returns null afterwards.
  vertices_.shrink_to_fit();
}

void* GlGraphicsDevice::LockVertices() { return vertices_.empty() ? nullptr : vertices_.data(); }

bool GlGraphicsDevice::CreateIndexBuffer(int indices) {
  if (!vertexArray_ || indexBuffer_ || indices <= 0) return false;
  glGenBuffers(1, &indexBuffer_);
  // indices_ is the CPU copy handed out by LockIndices and sent to GL only in UnlockIndices.
  indices_.assign(size_t(indices), 0);
  // DrawQuads uses this count to refuse quads the indices do not cover.
  indexCount_ = indices;
  return true;
}

void GlGraphicsDevice::ReleaseIndexBuffer() {
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  indexBuffer_ = 0;
  indexCount_ = 0;
  indices_.clear();
}

uint16_t* GlGraphicsDevice::LockIndices() { return indexBuffer_ ? indices_.data() : nullptr; }

void GlGraphicsDevice::UnlockIndices() {
  if (!indexBuffer_) return;
  // The vertex array records the element-array binding, so it must be bound before this buffer is.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)), indices_.data(),
               GL_STATIC_DRAW);
}

void GlGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor destination) {
  // Kept because the program cache picks a program by these factors.
  blendSource_ = source;
  blendDestination_ = destination;
  glBlendFunc(GlBlendFactor(source), GlBlendFactor(destination));
}

void GlGraphicsDevice::SetDepthTest(bool on) {
  if (on)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

void GlGraphicsDevice::SetDepthWrite(bool on) {
  // Kept for program selection and so Clear can restore the mask after forcing it on.
  depthWrite_ = on;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlGraphicsDevice::SetSampler(int stage, bool linear, bool clamp) {
  // Before CreateDevice the samplers are 0 and the call is ignored.
  if (stage < 0 || stage > 1 || !samplers_[stage]) return;
  const GLuint sampler = samplers_[stage];
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
}

void GlGraphicsDevice::SetTexture(int stage, DeviceTexture texture) {
  if (stage < 0 || stage > 1) return;
  // An unknown handle unbinds the stage rather than binding a name the store does not own.
  if (texture && !textures_.Find(texture)) texture = 0;
  // bound_ skips redundant binds and tells PrepareDraw which stages hold a texture.
  if (bound_[stage] == texture) return;
  bound_[stage] = texture;
  glActiveTexture(GL_TEXTURE0 + GLenum(stage));
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlGraphicsDevice::SetTextureMatrix(const Matrix4& matrix) {
  textureMatrix_ = matrix;
  // Each program records the version it last received, so PrepareDraw uploads the matrix lazily to
  // whichever program draws next.
  ++textureVersion_;
}

void GlGraphicsDevice::SetTransform(Transform which, const Matrix4& matrix) {
  (which == Transform::View ? view_ : projection_) = matrix;
  ++transformVersion_;
}

void GlGraphicsDevice::SetViewport(const Viewport& viewport) {
  viewport_ = viewport;
  ApplyViewport();
}

void GlGraphicsDevice::ApplyViewport() {
  // Viewport y counts from the top. On bottom-up surfaces it is turned round: with height 480, y 0
  // and height 100 give GL y 380. Render targets already flip rows in the transform, so y is used
  // as is.
  const int y = upright_ ? surfaceHeight_ - viewport_.y - viewport_.height : viewport_.y;
  glViewport(viewport_.x, y, viewport_.width, viewport_.height);
  // The scissor follows the viewport, so draws outside it are clipped.
  glScissor(viewport_.x, y, viewport_.width, viewport_.height);
  // With the depth mapping in kToGl, minZ and maxZ select the part of the depth buffer this
  // viewport writes.
  glDepthRange(viewport_.minZ, viewport_.maxZ);
}

void GlGraphicsDevice::BindSurface(GLuint framebuffer, int width, int height, bool upright) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  currentFramebuffer_ = framebuffer;
  onBackBuffer_ = false;
  // The mirror matrix depends on upright_, so every program's transform becomes stale.
  if (upright != upright_) ++transformVersion_;
  upright_ = upright;
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  // Each new surface starts with a viewport covering all of it and full depth range.
  viewport_ = Viewport{0, 0, width, height, 0.0f, 1.0f};
  ApplyViewport();
}

bool GlGraphicsDevice::SetRenderTarget(DeviceTexture colour, DepthSurface depth) {
  // Without a back buffer there is nothing to return to, so render targets are refused too.
  if (!backFramebuffer_) return false;
  if (!colour) {
    BindBackBuffer();
    return true;
  }
  const GlTextureStore::Info* texture = textures_.Find(colour);
  // depth must be a surface made by CreateDepthSurface; it is attached as a renderbuffer.
  if (!texture || (depth && !textures_.HasDepth(depth))) return false;

  // Looking up the pair inserts a 0 entry on the first use, which the test below fills in.
  GLuint& framebuffer = targetFramebuffers_[{colour, depth}];
  if (!framebuffer) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &framebuffer);
      targetFramebuffers_.erase({colour, depth});
      // The failed entry is removed and the previous framebuffer rebound, so a refused target
      // leaves drawing where it was.
      glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
      return false;
    }
  }
  BindSurface(framebuffer, texture->width, texture->height, false);
  return true;
}

void GlGraphicsDevice::Clear(uint32_t argb, bool depth) {
  if (!backFramebuffer_) return;
  // The scissor is lifted so the whole surface is cleared, not only the viewport.
  glDisable(GL_SCISSOR_TEST);
  // Unpacks ARGB: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255.
  glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
               float(argb >> 24) / 255.0f);
  GLbitfield mask = GL_COLOR_BUFFER_BIT;
  if (depth) {
    // glClear respects the depth mask, so writing is forced on for the clear and restored from
    // depthWrite_ afterwards.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(mask);
  if (depth) glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
  glEnable(GL_SCISSOR_TEST);
}

bool GlGraphicsDevice::PrepareDraw(int vertices, GLint* first) {
  if (!vertexBuffer_ || !backFramebuffer_ || vertices <= 0 ||
      size_t(vertices) * kVertexBytes > vertices_.size())
    return false;
  GlProgramCache::Program* program =
      programs_.For(bound_[0] != 0, colorOp_, bound_[1] != 0, blendSource_, blendDestination_, depthWrite_);
  if (!program) return false;
  if (program != program_) {
    glUseProgram(program->id);
    program_ = program;
  }
  if (program->transformVersion != transformVersion_) {
    // Vertices are multiplied by view, then projection, then the GL mapping for the current
    // surface's row order.
    const Matrix4 transform = Multiply(Multiply(view_, projection_), upright_ ? kToGl : kToGlMirrored);
    glUniformMatrix4fv(program->transform, 1, GL_FALSE, transform.data());
    program->transformVersion = transformVersion_;
  }
  if (program->textureVersion != textureVersion_) {
    const Matrix4& m = textureMatrix_;
    // Columns 0 and 1 of the texture matrix, first three rows each, give the U and V coefficients
    // for the incoming coordinates.
    glUniform3f(program->textureU, m[0], m[4], m[8]);
    glUniform3f(program->textureV, m[1], m[5], m[9]);
    program->textureVersion = textureVersion_;
  }
  // Each draw's vertices go after the previous draw's, so the driver neither waits for a draw nor
  // makes (and clears) a new buffer for every one; only a full buffer is given up for a fresh one.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizeiptr capacity = GLsizeiptr(vertices_.size());
  const GLsizeiptr bytes = GLsizeiptr(vertices) * kVertexBytes;
  // For example, with capacity 3200 and 3000 bytes used, a 320-byte draw overflows, so the buffer
  // is orphaned and this draw starts at 0.
  if (streamed_ + bytes > capacity) {
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    streamed_ = 0;
  }
  // Each draw sends the copy from its start, so callers write every draw's vertices at the
  // beginning of the locked memory.
  glBufferSubData(GL_ARRAY_BUFFER, streamed_, bytes, vertices_.data());
  *first = GLint(streamed_ / kVertexBytes);
  streamed_ += bytes;
  return true;
}

void GlGraphicsDevice::DrawPrimitives(Primitive kind, int count) {
  // count is in primitives: 4 triangles need 12 vertices, and 4 lines need 8.
  const int perPrimitive = kind == Primitive::Lines ? 2 : 3;
  GLint first = 0;
  if (count <= 0 || !PrepareDraw(count * perPrimitive, &first)) return;
  glDrawArrays(kind == Primitive::Lines ? GL_LINES : GL_TRIANGLES, first, count * perPrimitive);
}

void GlGraphicsDevice::DrawQuads(int count) {
  GLint first = 0;
  // Each quad takes 4 vertices and 6 indices. first is passed as the base vertex, so the indices
  // count from this draw's first vertex wherever it was streamed.
  if (count <= 0 || count * 6 > indexCount_ || !PrepareDraw(count * 4, &first)) return;
  glDrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr, first);
}

void GlGraphicsDevice::Present() {
  if (!backFramebuffer_) return;
  // When drawing went straight into the window there is nothing to copy, and the frame is only
  // swapped.
  if (!direct_) {
    int width = 0, height = 0;
    WindowSize(&width, &height);
    const Letterbox box = FitLetterbox(width, height, params_.width, params_.height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    // The scissor would clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    // The window is cleared black only when bars remain beside the box.
    if (box.width != width || box.height != height) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool exact = box.width == params_.width && box.height == params_.height;
    // The box counts y from the top and GL from the bottom. In an 800-high window, a box at y 40
    // and 720 high covers GL rows 40 to 760.
    glBlitFramebuffer(0, 0, params_.width, params_.height, box.x, height - box.y - box.height, box.x + box.width,
                      height - box.y, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_SCISSOR_TEST);
    // Rebinding as GL_FRAMEBUFFER restores both the read and draw bindings to the surface in use.
    glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
  }
  SDL_GL_SwapWindow(window_);
}

// The back buffer's rows run bottom-up; the caller gets them top-down.
bool GlGraphicsDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!backFramebuffer_) return false;
  const size_t row = size_t(params_.width);
  // Pixels are 4-byte BGRA, a packed ARGB dword per pixel on a little-endian host, and pack
  // alignment 4 leaves no row padding.
  pixels->assign(row * size_t(params_.height), 0);
  // Reads whichever form of the back buffer was last chosen.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : backFramebuffer_);
  glReadPixels(0, 0, params_.width, params_.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
  glBindFramebuffer(GL_FRAMEBUFFER, currentFramebuffer_);
  // Swaps row pairs from the outside in until they meet. For height 1, bottom starts at 0 and
  // nothing is swapped; a height of at least 1 is ensured by MakeBackBuffer.
  for (size_t top = 0, bottom = size_t(params_.height) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels->begin() + long(top * row), pixels->begin() + long((top + 1) * row),
                     pixels->begin() + long(bottom * row));
  *width = params_.width;
  *height = params_.height;
  return true;
}

DeviceTexture GlGraphicsDevice::CreateTexture(const TextureDesc& desc) {
  return context_ ? textures_.Create(desc) : 0;
}

DeviceTexture GlGraphicsDevice::CreateTextureFrom(const TextureDesc& desc, const uint32_t* pixels) {
  // Compressed formats are refused because the pixels given are 32-bit values.
  return context_ && !IsCompressed(desc.format) ? textures_.Create(desc, pixels) : 0;
}

void GlGraphicsDevice::ForgetFramebuffers(GLuint texture, GLuint depth) {
  for (auto it = targetFramebuffers_.begin(); it != targetFramebuffers_.end();) {
    // A zero argument matches nothing on that side, so one call forgets by texture or by depth
    // surface.
    const bool uses = (texture && it->first.first == texture) || (depth && it->first.second == depth);
    if (!uses) {
      ++it;
      continue;
    }
    // If the framebuffer being deleted is the one in use, drawing moves to the back buffer first.
    if (!onBackBuffer_ && it->second == currentFramebuffer_) BindBackBuffer();
    glDeleteFramebuffers(1, &it->second);
    // erase returns the next entry, so iteration continues past the removed one.
    it = targetFramebuffers_.erase(it);
  }
}

void GlGraphicsDevice::ReleaseTexture(DeviceTexture texture) {
  if (!textures_.Find(texture)) return;
  // Framebuffers that use the texture go before the texture itself.
  ForgetFramebuffers(texture, 0);
  for (GLuint& bound : bound_)
    if (bound == texture) bound = 0;
  textures_.Release(texture);
}

void GlGraphicsDevice::WriteTexture(DeviceTexture texture, int level, int x, int y, int width, int height,
                                    const uint32_t* pixels, int rowPixels) {
  textures_.Write(texture, level, x, y, width, height, pixels, rowPixels);
}

bool GlGraphicsDevice::WriteCompressed(DeviceTexture texture, int level, const void* data, size_t size) {
  return textures_.WriteCompressed(texture, level, data, size);
}

void GlGraphicsDevice::GenerateMipmaps(DeviceTexture texture) { textures_.GenerateMipmaps(texture); }

bool GlGraphicsDevice::ReadTexture(DeviceTexture texture, std::vector<uint32_t>* pixels) {
  return textures_.Read(texture, pixels);
}

DepthSurface GlGraphicsDevice::CreateDepthSurface(int width, int height) {
  return context_ ? textures_.CreateDepth(width, height) : 0;
}

void GlGraphicsDevice::ReleaseDepthSurface(DepthSurface surface) {
  if (!textures_.HasDepth(surface)) return;
  // Framebuffers that use the surface go before the surface itself.
  ForgetFramebuffers(0, surface);
  textures_.ReleaseDepth(surface);
}

}  // namespace platform
