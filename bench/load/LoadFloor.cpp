// The floor for the game's loading: about the smallest honest program that shows a first frame and
// then loads a list of image files. It opens an SDL window with the game's OpenGL 3.3 core context
// (1024x768, double-buffered, no vsync), clears and presents one frame, then reads each listed file
// whole, decodes it with stb_image into 32-bit RGBA and uploads it with glTexImage2D into a
// GL_RGBA8 texture (the game's format for these images), and presents once more. Each present
// waits for the pixels as the game's does: glFinish, then the swap.
// Usage: vela_bench_loadfloor [--warm] [--images LIST]   (LIST: one path a line; a repeated path
// loads once). --warm loads the list once before the timed loading and deletes those textures: a
// program that has run a while (the game when "Play" is clicked) has its heap's pages in place,
// while a fresh one takes a page fault for each page of its first large buffers, and on a virtual
// machine those cost as much as the decoding.
// Prints "first-frame <ms> images <ms> files <n> bytes <decoded bytes> peak-kb <kB>": the first
// present in milliseconds since the process started (the game's rule, src/Launch/ProcessClock.h),
// the time from after that present (or the warm-up) until the second one, the decoded size of the
// images and the program's peak resident memory with them all loaded.
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "src/Launch/ProcessClock.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void Present(SDL_Window* window) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  SDL_GL_SwapWindow(window);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  bytes->resize(size_t(in.tellg()));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size())));
}

// Each file read, decoded and uploaded into a texture of its own; false after reporting a file
// that does not load.
bool LoadImages(const std::vector<std::string>& files, std::vector<GLuint>* textures, unsigned long long* decoded) {
  textures->assign(files.size(), 0);
  if (!files.empty()) glGenTextures(GLsizei(files.size()), textures->data());
  *decoded = 0;
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < files.size(); ++i) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = ReadFile(files[i], &bytes)
                          ? stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4)
                          : nullptr;
    if (!pixels) {
      std::fprintf(stderr, "cannot load %s\n", files[i].c_str());
      return false;
    }
    glBindTexture(GL_TEXTURE_2D, (*textures)[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    *decoded += 4ull * unsigned(width) * unsigned(height);
  }
  return true;
}

void DeleteImages(std::vector<GLuint>* textures) {
  if (!textures->empty()) glDeleteTextures(GLsizei(textures->size()), textures->data());
  textures->clear();
}

}  // namespace

int main(int argc, char** argv) {
  Tamberin::MillisecondsSinceProcessStart();
  std::vector<std::string> files;
  int arg = 1;
  const bool warm = arg < argc && std::strcmp(argv[arg], "--warm") == 0;
  if (warm) ++arg;
  if (arg + 2 == argc && std::strcmp(argv[arg], "--images") == 0) {
    std::ifstream list(argv[arg + 1]);
    std::set<std::string> seen;
    for (std::string line; std::getline(list, line);)
      if (!line.empty() && seen.insert(line).second) files.push_back(line);
    if (!list.eof()) {
      std::fprintf(stderr, "cannot read %s\n", argv[arg + 1]);
      return 2;
    }
  } else if (arg != argc) {
    std::fprintf(stderr, "usage: %s [--warm] [--images LIST]\n", argv[0]);
    return 2;
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  Present(window);
  const double firstFrame = Tamberin::MillisecondsSinceProcessStart();

  std::vector<GLuint> textures;
  unsigned long long decoded = 0;
  if (warm) {
    if (!LoadImages(files, &textures, &decoded)) return 1;
    DeleteImages(&textures);
    glFinish();
  }
  const auto start = std::chrono::steady_clock::now();
  if (!LoadImages(files, &textures, &decoded)) return 1;
  Present(window);
  const double images = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("first-frame %.1f images %.1f files %zu bytes %llu peak-kb %ld\n", firstFrame, images, files.size(),
              decoded, usage.ru_maxrss);
  DeleteImages(&textures);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
