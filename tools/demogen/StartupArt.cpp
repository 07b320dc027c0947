/*
 * Draws the start-up assets: cursors, a window icon, the title logo, a three-state button strip
 * and a full-screen backdrop. Each is painted on a straight-alpha Canvas, where Fill turns a
 * signed-distance function into one-pixel-soft coverage and blends a colour through Over. Outlined
 * draws a shape grown by a rim width in the rim colour, then the shape itself on top. Polygon
 * gives signed distances for point lists such as the arrow cursors and the manor outline.
 * WriteStartupArt saves some images as PNG, the cursors and the icon also as 32-bit BMP, and stops
 * at the first failed write.
 */
#include "StartupArt.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../fontgen/FontRasterizer.h"
#include "SignedDistance.h"

namespace {

constexpr float kPi = 3.14159265f;
// Bold font that Logo opens at two sizes; if either fails to load, Logo returns false without
// saving.
const char kTitleFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

struct Colour {
  float r, g, b, a;
};

// Four-channel linear blend with t unclamped. In Icon, y/32 at pixel centres stays between 0 and
// 1.
Colour Mix(const Colour& x, const Colour& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Hermite ease: 0 at or below e0, 1 at or beyond e1, smooth in between. e1 may lie beyond the
// input's range, as in the vignette's Smooth(0.4, 1.1, …).
float Smooth(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// Straight-alpha pixels, painted over one another.
struct Canvas {
  int width, height;
  std::vector<Colour> pixels;

  // Pixels start as the fill colour, which is fully clear unless one is given.
  Canvas(int w, int h, Colour fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  void Over(int x, int y, const Colour& c, float coverage) {
    // Writes outside the canvas are dropped, so the star loop and Title may address pixels past
    // the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = Clamp01(c.a * coverage);
    // Returning on zero alpha also guarantees that out is above zero before the division below.
    if (a <= 0.0f) return;
    Colour& d = pixels[size_t(y) * width + x];
    const float out = a + d.a * (1.0f - a);
    // Source and destination are weighted by their alphas and divided by the result alpha, so
    // pixels stay straight-alpha.
    const auto blend = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / out; };
    d = {blend(c.r, d.r), blend(c.g, d.g), blend(c.b, d.b), out};
  }

  // Paints the colour where the signed distance (negative inside, in pixels) says, smoothed over a
  // pixel; the colour may vary with the point.
  void Fill(const std::function<float(float, float)>& distance, const std::function<Colour(float, float)>& paint) {
    // Every Fill visits the whole canvas and calls distance once per pixel.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // Coverage is 1 at distance −0.5, 0.5 on the edge and 0 at +0.5, a one-pixel ramp.
        const float coverage = Clamp01(0.5f - distance(px, py));
        if (coverage > 0.0f) Over(x, y, paint(px, py), coverage);
      }
  }
  void Fill(const std::function<float(float, float)>& distance, const Colour& colour) {
    Fill(distance, [&](float, float) { return colour; });
  }
  // A shape with a dark rim: the outline first, then the body inside it.
  void Outlined(const std::function<float(float, float)>& distance, const Colour& body, const Colour& rim,
                float width) {
    // distance − width grows the shape by width pixels; the body painted over it leaves a rim band
    // width pixels wide.
    Fill([&](float x, float y) { return distance(x, y) - width; }, rim);
    Fill(distance, body);
  }

  // Rounds each clamped channel to 8 bits, in R, G, B, A order with rows top first.
  std::vector<uint8_t> Rgba() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Colour& c : pixels)
      for (float v : {c.r, c.g, c.b, c.a}) bytes.push_back(uint8_t(Clamp01(v) * 255.0f + 0.5f));
    return bytes;
  }

  bool SavePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = Rgba();
    return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
  }

  // 32 bits a pixel with an alpha mask (a version 4 header), rows from the bottom: what the
  // window system's cursor and icon loaders read.
  bool SaveBmp(const std::string& path) const {
    const std::vector<uint8_t> rgba = Rgba();
    std::string file;
    const auto put = [&](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) file.push_back(char(value >> (8 * i)));
    };
    // 14-byte file header plus the 108-byte info header, so pixel data starts at offset 122. For
    // 32 × 32: imageSize = 4096 and the file is 4218 bytes.
    const uint32_t headers = 14 + 108, imageSize = uint32_t(width) * height * 4;
    // Written little-endian, this puts the bytes 'B' then 'M' at the start of the file.
    put('B' | 'M' << 8, 2);
    put(headers + imageSize, 4);
    put(0, 4);
    put(headers, 4);
    put(108, 4);
    put(uint32_t(width), 4);
    // A positive height marks rows stored bottom first, which is why the loop below walks y
    // downward.
    put(uint32_t(height), 4);
    put(1, 2);
    put(32, 2);
    put(3, 4);  // bit fields
    put(imageSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // The channel masks match the B, G, R, A byte order written per pixel below, read as a
    // little-endian 32-bit value.
    put(0x00FF0000, 4);
    put(0x0000FF00, 4);
    put(0x000000FF, 4);
    put(0xFF000000, 4);
    put(0x73524742, 4);  // sRGB
    for (int i = 0; i < 12; ++i) put(0, 4);  // end points and gamma, unused with sRGB
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        // Reorders each RGBA pixel to B, G, R, A to fit the masks.
        file += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
      }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Success needs both the full write and a clean close.
    return std::fclose(out) == 0 && ok;
  }
};

struct Point {
  float x, y;
};

// Distance to the nearest edge segment, negated when an even-odd crossing count puts the point
// inside. j starts at the last point, so the last edge closes the outline back to the first point.
float Polygon(float x, float y, const std::vector<Point>& points) {
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point& a = points[j];
    const Point& b = points[i];
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The projection onto the edge is clamped so that the nearest point stays on the segment.
    const float t = Clamp01(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy));
    best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    // Toggles when the edge spans the horizontal line through y and crosses it to the right of x.
    // The span test ensures b.y ≠ a.y before the division.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * dx) inside = !inside;
  }
  return inside ? -best : best;
}

const Colour kInk{0.08f, 0.06f, 0.05f, 1.0f};
const Colour kIvory{0.99f, 0.97f, 0.9f, 1.0f};
const Colour kGold{0.96f, 0.76f, 0.32f, 1.0f};
const Colour kFlame{1.0f, 0.78f, 0.35f, 1.0f};

// Arrow outline in cursor pixels, tip at (2, 2), inside the 32 × 32 canvas.
const std::vector<Point> kArrow = {{2, 2}, {2, 24}, {8, 18.5f}, {12.5f, 28}, {16.5f, 26}, {12, 17}, {19.5f, 17}};

Canvas PointerCursor() {
  Canvas canvas(32, 32);
  // Shadow: the arrow moved 1.5 px right and down and grown by 1 px, at 35% black, painted first
  // so it lies underneath.
  canvas.Fill([](float x, float y) { return Polygon(x - 1.5f, y - 1.5f, kArrow) - 1.0f; }, {0, 0, 0, 0.35f});
  canvas.Outlined([](float x, float y) { return Polygon(x, y, kArrow); },
                  {1, 1, 1, 1}, kInk, 1.4f);
  // +2.2 shrinks the arrow, so a white band about 2.2 px wide stays inside the ink rim around an
  // ivory-to-gold gradient.
  canvas.Fill([](float x, float y) { return Polygon(x, y, kArrow) + 2.2f; },
              [](float, float y) { return Mix(kIvory, kGold, Clamp01(y / 40.0f)); });
  return canvas;
}

// A pointing hand: the index finger up, three fingers curled, the thumb along the side.
float Hand(float x, float y) {
  // The palm box is joined by min with capsules: the index finger (y 4 to 16), three short curled
  // fingers and a slanted thumb.
  float d = RoundBox(x, y, 15.5f, 21.5f, 7.5f, 7.0f, 3.0f);
  d = std::min(d, Capsule(x, y, 11.0f, 4.0f, 11.0f, 16.0f, 2.6f));
  d = std::min(d, Capsule(x, y, 15.5f, 13.5f, 15.5f, 17.0f, 2.4f));
  d = std::min(d, Capsule(x, y, 19.5f, 14.5f, 19.5f, 18.0f, 2.3f));
  d = std::min(d, Capsule(x, y, 23.0f, 16.0f, 23.0f, 19.5f, 2.0f));
  d = std::min(d, Capsule(x, y, 6.0f, 15.0f, 9.0f, 22.0f, 2.4f));
  return d;
}

Canvas HandCursor() {
  Canvas canvas(32, 32);
  // Same offset-and-grow shadow as the pointer.
  canvas.Fill([](float x, float y) { return Hand(x - 1.5f, y - 1.5f) - 1.0f; }, {0, 0, 0, 0.35f});
  // Hand is passed as a plain function pointer, which the std::function parameter accepts.
  canvas.Outlined(&Hand, kIvory, kInk, 1.3f);
  // Knuckle creases.
  for (float kx : {13.4f, 17.6f, 21.4f})
    canvas.Fill([kx](float x, float y) { return Capsule(x, y, kx, 15.5f, kx, 18.0f, 0.35f); }, {0.4f, 0.3f, 0.25f, 0.8f});
  return canvas;
}

// A magnifying glass: a brass ring round a pale lens with a glint, a dark handle.
Canvas GlassCursor(int size, float cx, float cy, float radius) {
  Canvas canvas(size, size);
  // Every offset below is designed for radius 9 and scaled by k, so radius 9 gives k = 1.
  const float k = radius / 9.0f;
  const auto handle = [=](float x, float y) {
    return Capsule(x, y, cx + 7.5f * k, cy + 7.5f * k, cx + 15.5f * k, cy + 15.5f * k, 2.6f * k);
  };
  // Shadow under the handle and a disc 2 px wider than the ring, both moved 1.5 px.
  canvas.Fill([=](float x, float y) { return std::min(handle(x - 1.5f, y - 1.5f), Circle(x - 1.5f, y - 1.5f, cx, cy, radius + 2.0f)); },
              {0, 0, 0, 0.3f});
  // The handle is drawn before the lens and ring so the ring covers the handle's inner end.
  canvas.Outlined(handle, {0.35f, 0.2f, 0.12f, 1}, kInk, 1.2f);
  // Lens tint at 35% alpha, one pixel inside the ring.
  canvas.Fill([=](float x, float y) { return Circle(x, y, cx, cy, radius - 1.0f); }, {0.75f, 0.9f, 1.0f, 0.35f});
  canvas.Outlined([=](float x, float y) { return std::fabs(Circle(x, y, cx, cy, radius)) - 1.6f * k; }, kGold, kInk, 1.0f);
  // Short white capsule up and to the left of the centre for the glint.
  canvas.Fill([=](float x, float y) { return Capsule(x, y, cx - 4.0f * k, cy - 2.0f * k, cx - 2.0f * k, cy - 4.5f * k, 0.9f * k); },
              {1, 1, 1, 0.85f});
  return canvas;
}

// A golden arrow pointing along the direction (degrees, 0 to the right, clockwise on screen).
Canvas DoorArrow(float degrees) {
  Canvas canvas(32, 32);
  // Converts to radians. With y pointing down, a positive angle turns clockwise on screen.
  const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  // Arrow pointing along +x in its own frame, tip at 13 and tail at −11, centred on the origin.
  const std::vector<Point> shape = {{-11, -4}, {2, -4}, {2, -10}, {13, 0}, {2, 10}, {2, 4}, {-11, 4}};
  // Into the arrow's own frame: rotate the point back about the centre.
  const auto arrow = [=](float x, float y) {
    const float dx = x - 16.0f, dy = y - 16.0f;
    // Rotates the offset by −a. Example: at 90°, c = 0 and s = 1, so a point 10 px below the
    // centre maps to (10, 0), the tip direction; the arrow points down.
    return Polygon(dx * c + dy * s, -dx * s + dy * c, shape);
  };
  canvas.Fill([=](float x, float y) { return arrow(x - 1.5f, y - 1.5f) - 1.0f; }, {0, 0, 0, 0.35f});
  canvas.Outlined(arrow, kGold, kInk, 1.4f);
  // Shrunk 2.5 px for a paler face inside the gold rim.
  canvas.Fill([=](float x, float y) { return arrow(x, y) + 2.5f; }, {1.0f, 0.92f, 0.6f, 1.0f});
  return canvas;
}

// A lantern: a brass cap and base round a glowing glass body, hung from a ring.
void Lantern(Canvas& canvas, float cx, float cy, float scale) {
  const float k = scale;
  // Circle of radius 26k grown by 20k, a disc of radius 46k. Its alpha eases from 0.55 at the
  // centre to 0 at that edge because d is measured against 46k.
  canvas.Fill([=](float x, float y) { return Circle(x, y, cx, cy, 26.0f * k) - 20.0f * k; },
              [=](float x, float y) {
                const float d = std::hypot(x - cx, y - cy) / (46.0f * k);
                return Colour{1.0f, 0.75f, 0.35f, 0.55f * (1.0f - Smooth(0.0f, 1.0f, d))};
              });
  const Colour brass{0.78f, 0.56f, 0.25f, 1.0f};
  canvas.Outlined([=](float x, float y) { return std::fabs(Circle(x, y, cx, cy - 26.0f * k, 4.5f * k)) - 1.2f * k; },
                  brass, kInk, 1.0f);
  canvas.Outlined([=](float x, float y) { return RoundBox(x, y, cx, cy - 17.0f * k, 10.0f * k, 4.0f * k, 2.0f * k); },
                  brass, kInk, 1.0f);
  // Glass body with its ink rim, then the same box is repainted with a radial gradient over the
  // flat fill.
  canvas.Outlined([=](float x, float y) { return RoundBox(x, y, cx, cy + 2.0f * k, 8.5f * k, 15.0f * k, 3.0f * k); },
                  kFlame, kInk, 1.0f);
  canvas.Fill([=](float x, float y) { return RoundBox(x, y, cx, cy + 2.0f * k, 8.5f * k, 15.0f * k, 3.0f * k); },
              [=](float x, float y) {
                // d reaches 1 at 8k sideways and 12k vertically from a point 4k below cy, giving
                // an oval hot spot.
                const float d = std::hypot((x - cx) / 8.0f, (y - cy - 4.0f * k) / 12.0f) / k;
                return Mix(Colour{1.0f, 1.0f, 0.85f, 1.0f}, Colour{0.95f, 0.55f, 0.15f, 1.0f}, Clamp01(d));
              });
  // Two dark bars at ±4.5k across the glass.
  for (float bar : {-4.5f, 4.5f})
    canvas.Fill([=](float x, float y) { return Capsule(x, y, cx + bar * k, cy - 12.0f * k, cx + bar * k, cy + 16.0f * k, 0.8f * k); },
                {0.35f, 0.22f, 0.1f, 0.9f});
  canvas.Outlined([=](float x, float y) { return RoundBox(x, y, cx, cy + 20.0f * k, 11.0f * k, 3.5f * k, 1.5f * k); },
                  brass, kInk, 1.0f);
}

Canvas Icon() {
  Canvas canvas(32, 32);
  // Rounded dark square filling the icon, fading top to bottom; the lantern at half scale is drawn
  // over it.
  canvas.Fill([](float x, float y) { return RoundBox(x, y, 16, 16, 15.5f, 15.5f, 6.0f); },
              [](float, float y) { return Mix(Colour{0.16f, 0.18f, 0.32f, 1}, Colour{0.06f, 0.06f, 0.12f, 1}, y / 32.0f); });
  Lantern(canvas, 16.0f, 17.0f, 0.5f);
  return canvas;
}

// The text in the font's pixels, centred on (cx, baseline), in the colour with a soft shadow.
void Title(Canvas& canvas, const FontRasterizer& font, const std::string& text, float cx, int baseline,
           const Colour& top, const Colour& bottom) {
  std::vector<FontRasterizer::Glyph> glyphs;
  int width = 0;
  for (const char c : text) {
    glyphs.push_back(font.Render(char32_t(static_cast<unsigned char>(c))));
    // Integer advances with no extra spacing; width / 2 uses integer division when the run is
    // centred.
    width += glyphs.back().advance;
  }
  // Pass 0 lays every glyph's shadow 2 px right and 3 px down; pass 1 then draws the letters over
  // them.
  for (const int pass : {0, 1}) {
    int pen = int(cx) - width / 2;
    for (const FontRasterizer::Glyph& g : glyphs) {
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          const float coverage = g.coverage[size_t(y) * g.width + x] / 255.0f;
          const int px = pen + g.left + x, py = baseline + g.top + y;
          if (pass == 0) {
            canvas.Over(px + 2, py + 3, {0, 0, 0, 0.6f}, coverage);
          } else {
            // The top-to-bottom gradient follows each glyph's own bitmap height, so every letter
            // gets the full blend.
            const float t = Clamp01(float(y) / float(std::max(1, g.height)));
            canvas.Over(px, py, Mix(top, bottom, t), coverage);
          }
        }
      pen += g.advance;
    }
  }
}

// The lantern emblem in a ring of light with the title under it; drawn on the dark logo screen.
bool Logo(const std::string& path) {
  Canvas canvas(640, 400);
  // Glow disc of radius 140 at (320, 130) whose alpha eases out from d = 0.2 to the edge.
  canvas.Fill([](float x, float y) { return Circle(x, y, 320, 130, 0) - 140.0f; },
              [](float x, float y) {
                const float d = std::hypot(x - 320.0f, y - 130.0f) / 140.0f;
                return Colour{0.55f, 0.42f, 0.25f, 0.35f * (1.0f - Smooth(0.2f, 1.0f, d))};
              });
  // Two thin gold rings, at radius 92 and radius 100.
  canvas.Fill([](float x, float y) { return std::fabs(Circle(x, y, 320, 130, 92)) - 2.0f; }, {0.85f, 0.66f, 0.32f, 0.9f});
  canvas.Fill([](float x, float y) { return std::fabs(Circle(x, y, 320, 130, 100)) - 0.8f; }, {0.85f, 0.66f, 0.32f, 0.6f});
  Lantern(canvas, 320.0f, 136.0f, 2.3f);
  const FontRasterizer large(kTitleFont, 64), small(kTitleFont, 34);
  // If either font cannot be opened, Logo returns false and nothing is saved.
  if (!large.Ok() || !small.Ok()) return false;
  Title(canvas, large, "Lantern Row", 320.0f, 300, {1.0f, 0.93f, 0.7f, 1}, {0.9f, 0.62f, 0.25f, 1});
  Title(canvas, small, "Birchwood Manor", 320.0f, 352, {0.85f, 0.82f, 0.75f, 1}, {0.65f, 0.6f, 0.52f, 1});
  return canvas.SavePng(path);
}

// Three button faces stacked: up, under the mouse, pressed. Brass-rimmed plaques of dark wood.
bool Buttons(const std::string& path) {
  // Three 256 × 64 faces stacked vertically in a single image.
  constexpr int kW = 256, kH = 64;
  Canvas canvas(kW, kH * 3);
  const Colour woods[3][2] = {{{0.32f, 0.2f, 0.12f, 1}, {0.18f, 0.1f, 0.06f, 1}},
                              {{0.5f, 0.32f, 0.16f, 1}, {0.28f, 0.16f, 0.08f, 1}},
                              {{0.16f, 0.09f, 0.05f, 1}, {0.26f, 0.15f, 0.08f, 1}}};
  for (int face = 0; face < 3; ++face) {
    const float top = float(face * kH);
    // Plaque half sizes of 122 × 26 span x 6 to 250 and top + 6 to top + 58, the same 6 and 52
    // that the gradient's t uses.
    const auto plaque = [=](float x, float y) { return RoundBox(x, y, kW / 2.0f, top + kH / 2.0f, 122.0f, 26.0f, 12.0f); };
    // Shadow: the plaque moved 2 px right and 3 px down.
    canvas.Fill([=](float x, float y) { return plaque(x - 2.0f, y - 3.0f); }, {0, 0, 0, 0.45f});
    canvas.Fill([=](float x, float y) { return plaque(x, y) - 1.0f; }, kInk);
    canvas.Fill(plaque, [=](float x, float y) {
      const float t = (y - top - 6.0f) / 52.0f;
      // The grain may push channels slightly out of range; Rgba() clamps them when the image is
      // saved.
      const float grain = 0.04f * std::sin(x * 0.09f + 3.0f * std::sin(y * 0.21f + x * 0.013f));
      Colour c = Mix(woods[face][0], woods[face][1], Clamp01(t));
      return Colour{c.r + grain, c.g + grain * 0.6f, c.b + grain * 0.3f, 1};
    });
    // The face under the mouse (face 1) gets a brighter rim.
    const Colour rim = face == 1 ? Colour{1.0f, 0.84f, 0.45f, 1} : Colour{0.82f, 0.62f, 0.3f, 1};
    canvas.Fill([=](float x, float y) { return std::fabs(plaque(x, y) + 3.5f) - 1.2f; }, rim);
    for (const float side : {-1.0f, 1.0f})
      canvas.Outlined([=](float x, float y) { return Circle(x, y, kW / 2.0f + side * 106.0f, top + kH / 2.0f, 3.0f); },
                      rim, kInk, 0.8f);
  }
  return canvas.SavePng(path);
}

// Dusk over the manor: a deep blue sky with stars and a moon, the house's dark outline with lit
// windows, lanterns along the row in front.
bool Backdrop(const std::string& path) {
  Canvas canvas(1024, 768);
  // A constant distance of −1 gives full coverage, so the sky covers every pixel.
  canvas.Fill([](float, float) { return -1.0f; }, [](float x, float y) {
    const float t = y / 768.0f;
    Colour sky = Mix(Colour{0.05f, 0.06f, 0.16f, 1}, Colour{0.32f, 0.2f, 0.3f, 1}, Smooth(0.0f, 0.75f, t));
    const float vignette = 1.0f - 0.35f * Smooth(0.4f, 1.1f, std::hypot(x - 512.0f, y - 384.0f) / 640.0f);
    return Colour{sky.r * vignette, sky.g * vignette, sky.b * vignette, 1};
  });
  // Linear congruential generator with a fixed seed, so the star field comes out the same on every
  // run.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Keeps the top 24 bits and scales them into [0, 1).
    return float(seed >> 8) / float(1 << 24);
  };
  for (int i = 0; i < 140; ++i) {
    const float sx = next() * 1024.0f, sy = next() * 380.0f, size = 0.4f + next() * 0.9f, glow = 0.4f + 0.6f * next();
    // Each star touches a 5 × 5 block; coverage size + 0.5 − distance gives it a soft radius close
    // to size.
    for (int y = int(sy) - 2; y <= int(sy) + 2; ++y)
      for (int x = int(sx) - 2; x <= int(sx) + 2; ++x)
        canvas.Over(x, y, {1, 0.97f, 0.9f, glow}, Clamp01(size + 0.5f - std::hypot(x + 0.5f - sx, y + 0.5f - sy)));
  }
  canvas.Fill([](float x, float y) { return Circle(x, y, 820, 130, 110); }, [](float x, float y) {
    const float d = std::hypot(x - 820.0f, y - 130.0f) / 110.0f;
    return Colour{0.95f, 0.9f, 0.75f, 0.25f * (1.0f - d)};
  });
  canvas.Fill([](float x, float y) { return Circle(x, y, 820, 130, 38); }, {0.97f, 0.94f, 0.82f, 1});
  // A dark disc offset up and to the right covers most of the moon, leaving a crescent.
  canvas.Fill([](float x, float y) { return Circle(x, y, 836, 122, 34); }, {0.1f, 0.1f, 0.2f, 0.9f});
  // The manor: a long house with two gables, a tower and chimneys.
  const Colour house{0.04f, 0.035f, 0.06f, 1};
  // The outline runs from the bottom edge at x 120, over both gables and the tower, back down at x
  // 800. Polygon closes it along the bottom.
  const std::vector<Point> manor = {{120, 768}, {120, 470}, {200, 400}, {280, 470}, {280, 440}, {420, 440},
                                    {420, 330}, {450, 270}, {480, 330}, {480, 440}, {640, 440}, {640, 470},
                                    {720, 395}, {800, 470}, {800, 768}};
  canvas.Fill([&](float x, float y) { return Polygon(x, y, manor); }, house);
  // Two chimneys in the house colour.
  for (const float cx : {320.0f, 600.0f})
    canvas.Fill([=](float x, float y) { return RoundBox(x, y, cx, 420.0f, 10.0f, 30.0f, 1.0f); }, house);
  const Colour lit{1.0f, 0.78f, 0.4f, 1};
  const float windows[][2] = {{170, 520}, {230, 520}, {330, 500}, {380, 500}, {450, 370},
                              {520, 500}, {570, 500}, {690, 520}, {750, 520}, {330, 590}, {690, 600}};
  for (const auto& w : windows) {
    // Soft glow box around each window that fades linearly over 30 px.
    canvas.Fill([&](float x, float y) { return RoundBox(x, y, w[0], w[1], 24.0f, 30.0f, 12.0f); }, [&](float x, float y) {
      const float d = std::hypot(x - w[0], y - w[1]) / 30.0f;
      return Colour{1.0f, 0.7f, 0.3f, 0.35f * (1.0f - d)};
    });
    canvas.Fill([&](float x, float y) { return RoundBox(x, y, w[0], w[1], 9.0f, 13.0f, 2.0f); }, lit);
    // Thin vertical and horizontal bars in the house colour cross each pane.
    canvas.Fill([&](float x, float y) {
      return std::min(RoundBox(x, y, w[0], w[1], 0.8f, 13.0f, 0.0f), RoundBox(x, y, w[0], w[1], 9.0f, 0.8f, 0.0f));
    }, house);
  }
  // The row: a path of lanterns on posts in front of the house.
  canvas.Fill([](float, float y) { return 690.0f - y; }, {0.06f, 0.05f, 0.07f, 1});
  // Five posts with a lantern on each, drawn after the ground strip so they stand on it.
  for (const float lx : {60.0f, 250.0f, 512.0f, 774.0f, 964.0f}) {
    canvas.Fill([=](float x, float y) { return Capsule(x, y, lx, 640.0f, lx, 768.0f, 3.0f); }, {0.02f, 0.02f, 0.03f, 1});
    Lantern(canvas, lx, 620.0f, 0.9f);
  }
  return canvas.SavePng(path);
}

}  // namespace

bool WriteStartupArt(const std::string& data) {
  const std::string textures = data + "/Textures/", cursors = data + "/cursors/";
  // ok carries through every write; each && skips the rest once one has failed.
  bool ok = PointerCursor().SavePng(textures + "cursor_default.png") && HandCursor().SavePng(textures + "cursor_active.png") &&
            GlassCursor(32, 12.0f, 12.0f, 9.0f).SavePng(textures + "cursor_glass.png");
  // Pairs each BMP file number with the direction its arrow points.
  const struct {
    int number;
    float degrees;
  } arrows[] = {{102, 90}, {104, 180}, {105, 135}, {106, 225}, {108, 0}, {109, 45}, {110, 315}, {111, 270}};
  for (const auto& arrow : arrows) ok = ok && DoorArrow(arrow.degrees).SaveBmp(cursors + std::to_string(arrow.number) + ".bmp");
  ok = ok && PointerCursor().SaveBmp(cursors + "103.bmp") && GlassCursor(32, 12.0f, 12.0f, 9.0f).SaveBmp(cursors + "107.bmp");
  // The icon goes to a file named 101 in the parent of the data folder, with no extension.
  return ok && Icon().SaveBmp(data + "/../101") && Logo(textures + "logo.png") && Buttons(textures + "buttons.png") &&
         Backdrop(textures + "backdrop.png");
}
