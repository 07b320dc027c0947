#include "LevelArt.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Straight-alpha RGBA in floats; shapes are painted over with soft (anti-aliased) edges.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0.0f) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints colour at (x, y) with the coverage alpha.
  void Over(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    float* p = &pixels_[(size_t(y) * width_ + x) * 4];
    const float out = alpha + p[3] * (1.0f - alpha);
    if (out <= 0.0f) return;
    for (int i = 0; i < 3; ++i) {
      const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
      p[i] = (src * alpha + p[i] * p[3] * (1.0f - alpha)) / out;
    }
    p[3] = out;
  }

  // A shape given by its signed distance (negative inside) and a colour at each point.
  void Shape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& distance,
             const std::function<Rgb(float, float)>& colour, float alpha = 1.0f, float softness = 1.2f) {
    for (int y = std::max(0, int(y0) - 2); y < std::min(height_, int(y1) + 3); ++y)
      for (int x = std::max(0, int(x0) - 2); x < std::min(width_, int(x1) + 3); ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float coverage = 1.0f - Smooth(-softness, softness, distance(px, py));
        if (coverage > 0.0f) Over(x, y, colour(px, py), coverage * alpha);
      }
  }

  void Ellipse(float cx, float cy, float rx, float ry, const std::function<Rgb(float, float)>& colour,
               float alpha = 1.0f, float softness = 1.2f) {
    Shape(cx - rx, cy - ry, cx + rx, cy + ry,
          [=](float x, float y) {
            const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
            return (d - 1.0f) * std::min(rx, ry);
          },
          colour, alpha, softness);
  }

  void Box(float x0, float y0, float x1, float y1, float radius, const std::function<Rgb(float, float)>& colour,
           float alpha = 1.0f, float softness = 1.2f) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    Shape(x0, y0, x1, y1,
          [=](float x, float y) {
            const float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          colour, alpha, softness);
  }

  // A soft dark blot under an object.
  void Shadow(float cx, float cy, float rx, float ry, float alpha) {
    Ellipse(cx, cy, rx, ry, [](float, float) { return Rgb{0.05f, 0.03f, 0.02f}; }, alpha, std::min(rx, ry) * 0.8f);
  }

  bool Save(const std::string& path) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> bytes(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i)
      bytes[i] = uint8_t(std::clamp(pixels_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
  }

 private:
  int width_, height_;
  std::vector<float> pixels_;
};

std::function<Rgb(float, float)> Flat(Rgb c) {
  return [c](float, float) { return c; };
}

// Wood grain along x.
std::function<Rgb(float, float)> Wood(Rgb base, float seed) {
  return [=](float x, float y) {
    const float grain = 0.85f + 0.1f * std::sin(y * 0.9f + std::sin(x * 0.03f + seed) * 3.0f) +
                        0.05f * std::sin(x * 0.21f + seed);
    return Scale(base, grain);
  };
}

// The room: papered wall with a window, a shelf, a table, a plank floor and a rug.
Canvas Room() {
  Canvas c(1024, 768);
  c.Box(0, 0, 1024, 440, 0, [](float x, float y) {
    const float stripe = 0.93f + 0.07f * (std::fmod(x, 48.0f) < 24.0f ? 1.0f : 0.0f);
    const Rgb paper = Mix(Rgb{0.78f, 0.68f, 0.52f}, Rgb{0.55f, 0.45f, 0.33f}, y / 440.0f);
    return Scale(paper, stripe);
  });
  c.Box(0, 440, 1024, 768, 0, [](float x, float y) {
    const float plank = std::fmod(y - 440.0f, 36.0f) < 2.0f ? 0.55f : 1.0f;
    const float joint = std::fmod(x + std::floor((y - 440.0f) / 36.0f) * 170.0f, 340.0f) < 2.0f ? 0.6f : 1.0f;
    const float depth = 0.7f + 0.3f * (y - 440.0f) / 328.0f;
    return Scale(Wood(Rgb{0.50f, 0.32f, 0.18f}, 1.0f)(x, y), plank * joint * depth);
  });
  c.Box(0, 428, 1024, 446, 0, Flat(Rgb{0.35f, 0.22f, 0.13f}));  // skirting board
  // Window with a sky and a frame.
  c.Shadow(806, 198, 118, 124, 0.35f);
  c.Box(690, 70, 910, 310, 6, Wood(Rgb{0.92f, 0.90f, 0.85f}, 4.0f));
  c.Box(706, 86, 894, 294, 2, [](float, float y) {
    return Mix(Rgb{0.45f, 0.66f, 0.92f}, Rgb{0.86f, 0.92f, 0.98f}, (y - 86.0f) / 208.0f);
  });
  c.Ellipse(790, 240, 55, 18, Flat(Rgb{0.96f, 0.97f, 0.99f}), 0.8f, 6.0f);  // a cloud
  c.Box(797, 86, 803, 294, 0, Flat(Rgb{0.92f, 0.90f, 0.85f}));
  c.Box(706, 187, 894, 193, 0, Flat(Rgb{0.92f, 0.90f, 0.85f}));
  // Shelf on brackets.
  c.Shadow(270, 262, 160, 14, 0.4f);
  c.Box(110, 250, 430, 264, 2, Wood(Rgb{0.55f, 0.34f, 0.18f}, 2.0f));
  for (float x : {150.0f, 390.0f}) c.Box(x - 5, 264, x + 5, 300, 2, Flat(Rgb{0.25f, 0.2f, 0.18f}));
  // Table with legs and a shadow on the floor.
  c.Shadow(490, 652, 200, 22, 0.45f);
  for (float x : {352.0f, 628.0f}) c.Box(x - 9, 486, x + 9, 650, 3, Wood(Rgb{0.42f, 0.25f, 0.13f}, x));
  c.Box(320, 468, 660, 492, 5, Wood(Rgb{0.62f, 0.40f, 0.22f}, 3.0f));
  c.Box(320, 486, 660, 492, 2, Flat(Rgb{0.36f, 0.22f, 0.12f}));
  // Rug.
  c.Ellipse(760, 700, 180, 36, [](float x, float y) {
    const float ring = std::fmod(std::hypot((x - 760.0f) / 5.0f, (y - 700.0f)) , 12.0f) < 6.0f ? 1.0f : 0.8f;
    return Scale(Rgb{0.55f, 0.15f, 0.16f}, ring);
  }, 0.95f, 3.0f);
  return c;
}

// A ring handle drawn as a separate soft ring beside the body.
void Handle(Canvas& c, Rgb glaze) {
  c.Shape(40, 20, 62, 46,
          [](float x, float y) { return std::fabs(std::hypot((x - 48.0f) / 1.0f, (y - 33.0f) / 1.2f) - 9.0f) - 3.0f; },
          [glaze](float, float y) { return Scale(glaze, 0.75f + 0.2f * std::sin(y * 0.2f)); });
}

// A porcelain cup lit from the left, with its handle, the tea inside and a shadow below.
Canvas CupWithHandle(Rgb glaze) {
  Canvas c(64, 64);
  c.Shadow(30, 58, 24, 5, 0.45f);
  Handle(c, glaze);
  c.Box(10, 18, 48, 56, 9, [glaze](float x, float) {
    const float light = 0.6f + 0.5f * std::cos((x - 20.0f) / 38.0f * kPi * 0.9f);
    return Scale(glaze, std::clamp(light, 0.45f, 1.1f));
  });
  c.Ellipse(29, 19, 19, 5, Flat(Scale(glaze, 0.55f)));
  c.Ellipse(29, 20, 15, 3, Flat(Rgb{0.35f, 0.2f, 0.1f}), 0.9f);
  c.Ellipse(18, 34, 3, 10, Flat(Rgb{1, 1, 1}), 0.5f, 3.0f);
  return c;
}

// A gold coin with a rim, a star and a shine.
Canvas Coin() {
  Canvas c(40, 40);
  c.Shadow(21, 36, 16, 3, 0.4f);
  c.Ellipse(20, 19, 17, 17, [](float x, float y) {
    const float light = 0.75f + 0.35f * (1.0f - std::hypot(x - 14.0f, y - 12.0f) / 24.0f);
    return Scale(Rgb{0.95f, 0.72f, 0.2f}, light);
  });
  c.Ellipse(20, 19, 12, 12, Flat(Rgb{0.82f, 0.58f, 0.12f}), 0.8f);
  c.Shape(8, 7, 32, 31, [](float x, float y) {
    const float a = std::atan2(y - 19.0f, x - 20.0f), r = std::hypot(x - 20.0f, y - 19.0f);
    return r - (5.0f + 3.0f * std::cos(5.0f * a));
  }, Flat(Rgb{1.0f, 0.88f, 0.45f}));
  c.Ellipse(14, 12, 4, 3, Flat(Rgb{1, 1, 1}), 0.6f, 2.5f);
  return c;
}

// A brass key lying on the floor.
Canvas Key() {
  Canvas c(72, 36);
  c.Shadow(38, 30, 32, 4, 0.4f);
  const auto brass = [](float, float y) { return Scale(Rgb{0.85f, 0.66f, 0.25f}, 1.05f - (y - 8.0f) / 40.0f); };
  c.Shape(2, 4, 30, 30, [](float x, float y) { return std::fabs(std::hypot(x - 15.0f, y - 17.0f) - 9.0f) - 4.0f; },
          brass);
  c.Box(26, 14, 66, 20, 2, brass);
  for (float x : {52.0f, 60.0f}) c.Box(x, 20, x + 5, 28, 1, brass);
  c.Box(28, 14, 64, 15.5f, 1, Flat(Rgb{1.0f, 0.93f, 0.7f}), 0.7f);
  return c;
}

// A wooden chest with iron bands and a lock plate.
Canvas Chest() {
  Canvas c(180, 140);
  c.Shadow(92, 128, 86, 12, 0.5f);
  c.Box(8, 40, 172, 128, 6, Wood(Rgb{0.5f, 0.3f, 0.15f}, 5.0f));
  c.Box(6, 12, 174, 48, 16, [](float x, float y) {
    return Scale(Wood(Rgb{0.58f, 0.36f, 0.19f}, 6.0f)(x, y), 0.8f + 0.3f * (1.0f - (y - 12.0f) / 36.0f));
  });
  for (float x : {30.0f, 150.0f}) c.Box(x - 7, 12, x + 7, 128, 2, Flat(Rgb{0.28f, 0.28f, 0.3f}));
  c.Box(6, 44, 174, 50, 1, Flat(Rgb{0.22f, 0.2f, 0.2f}));
  c.Box(78, 44, 102, 74, 4, [](float, float y) { return Scale(Rgb{0.85f, 0.7f, 0.3f}, 1.1f - (y - 44.0f) / 60.0f); });
  c.Ellipse(90, 58, 3, 5, Flat(Rgb{0.1f, 0.08f, 0.05f}));
  return c;
}

// One part of the HUD strip: dark wood with a brass frame.
Canvas PanelPart() {
  Canvas c(256, 96);
  c.Box(0, 4, 256, 96, 0, [](float x, float y) { return Scale(Wood(Rgb{0.32f, 0.2f, 0.12f}, 8.0f)(x, y), 0.9f); });
  c.Box(0, 0, 256, 6, 0, Flat(Rgb{0.78f, 0.6f, 0.28f}));
  c.Box(8, 12, 248, 90, 6, Flat(Rgb{0.16f, 0.1f, 0.06f}), 0.5f);
  return c;
}

// Three states of the hint button side by side: up, over, down.
Canvas HintButton() {
  Canvas c(3 * 96, 64);
  for (int state = 0; state < 3; ++state) {
    const float x0 = float(state * 96), glow = state == 1 ? 1.2f : state == 2 ? 0.8f : 1.0f;
    c.Shadow(x0 + 50, 54, 36, 6, 0.5f);
    c.Box(x0 + 10, 8 + state * 2, x0 + 86, 54 + state * 2, 14, [=](float, float y) {
      return Scale(Rgb{0.25f, 0.45f, 0.75f}, glow * (1.15f - (y - 8.0f) / 80.0f));
    });
    // A lamp: the hint's sign.
    c.Ellipse(x0 + 48, 28 + state * 2, 10, 11, Flat(Scale(Rgb{1.0f, 0.9f, 0.45f}, glow)));
    c.Box(x0 + 43, 38 + state * 2, x0 + 53, 45 + state * 2, 2, Flat(Rgb{0.75f, 0.75f, 0.78f}));
  }
  return c;
}

// Twelve frames of a glowing ring that opens up and fades, 153 x 113 each.
Canvas HintStrip() {
  Canvas c(12 * 153, 113);
  for (int frame = 0; frame < 12; ++frame) {
    const float t = float(frame) / 11.0f, x0 = float(frame * 153);
    const float radius = 18.0f + 30.0f * t, fade = 1.0f - 0.7f * t;
    c.Shape(x0, 0, x0 + 153, 113,
            [=](float x, float y) { return std::fabs(std::hypot(x - x0 - 76.5f, y - 56.5f) - radius) - 5.0f; },
            Flat(Rgb{1.0f, 0.95f, 0.6f}), fade, 4.0f);
    c.Ellipse(x0 + 76.5f, 56.5f, radius * 0.6f, radius * 0.6f, Flat(Rgb{1.0f, 1.0f, 0.85f}), 0.35f * fade, 10.0f);
  }
  return c;
}

void Word(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(char(value >> (8 * i)));
}

void Float(std::string* out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Word(out, bits);
}

// The tail behind a found object: short-lived golden sparks that drift back and fade.
std::string ObjectMoveTailPsi() {
  std::string record;
  Word(&record, 0);                          // sprite: given by whoever loads it
  Word(&record, 120);                        // emission, particles per second
  Float(&record, -1.0f);                     // system lifetime: endless
  Float(&record, 0.35f);                     // particle life, minimum
  Float(&record, 0.7f);                      // particle life, maximum
  Float(&record, 0.0f);                      // direction
  Float(&record, 2.0f * kPi);                // spread: all round
  Word(&record, 0);                          // direction not relative to the movement
  Float(&record, 10.0f);                     // speed, minimum
  Float(&record, 40.0f);                     // speed, maximum
  Float(&record, 0.0f);                      // gravity, minimum
  Float(&record, 20.0f);                     // gravity, maximum
  Float(&record, -10.0f);                    // radial acceleration, minimum
  Float(&record, 0.0f);                      // radial acceleration, maximum
  Float(&record, 0.0f);                      // tangential acceleration, minimum
  Float(&record, 0.0f);                      // tangential acceleration, maximum
  Float(&record, 0.9f);                      // size at start
  Float(&record, 0.2f);                      // size at end
  Float(&record, 0.2f);                      // size variation
  Float(&record, 0.0f);                      // spin at start
  Float(&record, 2.0f);                      // spin at end
  Float(&record, 0.5f);                      // spin variation
  for (float v : {1.0f, 0.92f, 0.55f, 1.0f}) Float(&record, v);  // colour at start: r, g, b, a
  for (float v : {1.0f, 0.6f, 0.2f, 0.0f}) Float(&record, v);    // colour at end
  Float(&record, 0.1f);                      // colour variation
  Float(&record, 0.1f);                      // alpha variation
  return record;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool WriteLevelArt(const std::string& data) {
  const std::string scenes = data + "/Texture/Scenes/";
  return Room().Save(scenes + "Level1/room.png") &&
         CupWithHandle(Rgb{0.92f, 0.93f, 0.96f}).Save(scenes + "Level1/cup1.png") &&
         CupWithHandle(Rgb{0.45f, 0.62f, 0.85f}).Save(scenes + "Level1/cup2.png") &&
         Coin().Save(scenes + "Level1/coin.png") && Key().Save(scenes + "Level1/key.png") &&
         Chest().Save(scenes + "Level1/chest.png") && PanelPart().Save(data + "/Texture/Panel/part.png") &&
         HintButton().Save(data + "/Texture/Panel/hint_button.png") &&
         HintStrip().Save(scenes + "Common/Bat_Hint2(153x113x12)_04.png") &&
         WriteBytes(data + "/ParticleSystem/ObjectMoveTail.psi", ObjectMoveTailPsi());
}
