// Writes the demo content that is drawn or synthesised rather than typed: textures, particle
// settings and sound effects. The output is the same on every run and is committed under data/.
//
//   vela_demogen <data folder>
#include <sndfile.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// An arrow pointer: white inside a dark outline, tip at (0, 0).
Image Cursor() {
  Image image(32, 32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x <= y / 2 + 1 && x < 16; ++x) {
      const bool edge = x == 0 || x == y / 2 + 1 || y == 23;
      image.Set(x, y, edge ? 0xFF202020 : 0xFFFFFFFF);
    }
  return image;
}

// Four frames of a ball bouncing on the spot, side by side.
Image BallSheet() {
  Image image(256, 64);
  for (int frame = 0; frame < 4; ++frame) {
    const float squash = 1.0f - 0.12f * float(frame);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = (float(x) - 31.5f) / 28.0f, dy = (float(y) - 63.0f + 28.0f * squash) / (28.0f * squash);
        const float d = dx * dx + dy * dy;
        if (d > 1.0f) continue;
        const float light = 0.55f + 0.45f * (1.0f - d);
        image.Set(frame * 64 + x, y, Argb(1.0f, light, 0.35f * light, 0.2f));
      }
  }
  return image;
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

// A tiled floor of warm stones, for the warp mesh.
Image Stones() {
  Image image(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool mortar = x % 64 < 3 || (y + (x / 64) * 32) % 64 < 3;
      const float shade = 0.6f + 0.4f * std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.07f);
      image.Set(x, y, mortar ? 0xFF3A2E24 : Argb(1.0f, 0.55f * shade + 0.2f, 0.42f * shade + 0.15f, 0.3f * shade));
    }
  return image;
}

void Word(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(char(value >> (8 * i)));
}

void Float(std::string* out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Word(out, bits);
}

// Sparks rising from the emitter and fading from yellow to red.
std::string SparklePsi() {
  std::string record;
  Word(&record, 0);  // sprite: given by whoever loads it
  Word(&record, 80);  // per second
  const float values1[] = {-1.0f, 0.6f, 1.2f, -kPi / 2, 0.7f};  // lifetime, life, direction, spread
  for (float v : values1) Float(&record, v);
  Word(&record, 0);  // not relative
  const float values2[] = {40.0f, 90.0f, 10.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // speed, gravity, radial, tangential
                           1.0f,  0.2f,  0.1f,  0.0f,  3.0f, 0.5f,              // size, spin
                           1.0f,  0.9f,  0.3f,  1.0f,                           // start colour
                           1.0f,  0.2f,  0.0f,  0.0f,                           // end colour
                           0.1f,  0.2f};                                        // colour and alpha variation
  for (float v : values2) Float(&record, v);
  return record;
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

bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  const std::string data = argv[1];
  const bool ok = Cursor().Save(data + "/Textures/cursor.png") && BallSheet().Save(data + "/Textures/ball.png") &&
                  Spark().Save(data + "/Textures/spark.png") && Stones().Save(data + "/Textures/stones.png") &&
                  WriteBytes(data + "/Particles/sparkle.psi", SparklePsi()) && Click(data + "/Sounds/click.wav") &&
                  WriteLevelArt(data) && WriteStartupArt(data) && WritePeripheryArt(data);
  if (!ok) std::fprintf(stderr, "%s: could not write the content under %s\n", argv[0], data.c_str());
  return ok ? 0 : 1;
}
