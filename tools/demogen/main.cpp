// Writes the demo content that is drawn or synthesised rather than typed: textures and sound
// effects. The output is the same on every run and is committed under data/.
//
//   vela_demogen <data folder>
#include <sndfile.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "LevelArt.h"
#include "PeripheryArt.h"
#include "StartupArt.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Image {
  int width, height;
  std::vector<uint8_t> rgba;

  Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
  void Set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    p[0] = uint8_t(argb >> 16);
    p[1] = uint8_t(argb >> 8);
    p[2] = uint8_t(argb);
    p[3] = uint8_t(argb >> 24);
  }
  bool Save(const std::string& path) const {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
  }
};

uint32_t Argb(float a, float r, float g, float b) {
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// A soft round glow for particles.
Image Spark() {
  Image image(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
      image.Set(x, y, Argb(std::max(0.0f, 1.0f - d * d), 1.0f, 1.0f, 1.0f));
    }
  return image;
}

// A short falling chirp.
bool Click(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> samples(2205);
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / 22050.0f;
    samples[i] = 0.5f * std::exp(-t * 40.0f) * std::sin(2.0f * kPi * (1200.0f - 4000.0f * t) * t);
  }
  const bool ok = sf_write_float(file, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
  sf_close(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  const std::string data = argv[1];
  const bool ok = Spark().Save(data + "/Textures/spark.png") && Click(data + "/Sounds/click.wav") &&
                  WriteLevelArt(data) && WriteStartupArt(data) && WritePeripheryArt(data);
  if (!ok) std::fprintf(stderr, "%s: could not write the content under %s\n", argv[0], data.c_str());
  return ok ? 0 : 1;
}
