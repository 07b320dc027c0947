/*
 * Renders the studio logo, the loading-bar frame and fill, and three comic panels. Each image is a
 * Picture that first takes a colour at every pixel from a background function. Shapes are then
 * layered over it; each shape is a signed-distance function from SignedDistance.h plus a colour
 * function, and Cover and Over turn them into straight-alpha blends. Text takes glyph coverage
 * from FontRasterizer and is drawn in two passes, all shadows and then all letters.
 * WritePeripheryArt runs the generators in a fixed && chain, so the first failure stops the rest
 * and files already written stay on disk.
 */
#include "PeripheryArt.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "../fontgen/FontRasterizer.h"
#include "SignedDistance.h"

namespace {

// Font that each Text call opens; if it cannot be opened, Text returns false and the generator's
// && chain stops before its Save.
const char kWordFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

struct Rgba {
  float r, g, b, a;
};

// Blends all four channels, alpha included. t is not clamped, so callers keep it in 0..1, either
// with Clamp01 or, in BarFill, with the y < 8 test.
Rgba Lerp(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Coverage of a shape from its signed distance (negative inside), smoothed over one pixel.
float Cover(float distance) { return Clamp01(0.5f - distance); }

// Paints `colour` over `base` with the given coverage (straight alpha).
Rgba Over(const Rgba& base, const Rgba& colour, float coverage) {
  // The paint's own alpha is scaled by coverage, so a colour with alpha 0.5 on a pixel that is
  // half covered lays down 0.25.
  const float a = Clamp01(colour.a * coverage);
  const float out = a + base.a * (1.0f - a);
  // When both layers are fully clear the result is clear black, which avoids dividing by zero
  // below.
  if (out <= 0.0f) return {0, 0, 0, 0};
  // Each colour is weighted by its alpha and divided by the result alpha, so pixels stay straight
  // (not premultiplied). Example: opaque white at coverage 0.5 over opaque black gives a = 0.5,
  // out = 1, r = 0.5.
  const auto mix = [&](float s, float d) { return (s * a + d * base.a * (1.0f - a)) / out; };
  return {mix(colour.r, base.r), mix(colour.g, base.g), mix(colour.b, base.b), out};
}

// A picture computed pixel by pixel, then painted over in layers.
class Picture {
 public:
  // The background is sampled at every pixel centre, so each pixel is defined before any shape is
  // drawn; a clear background just returns zero alpha.
  Picture(int width, int height, const std::function<Rgba(float, float)>& background)
      : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {
    ForEach([&](float x, float y, Rgba& p) { p = background(x, y); });
  }

  // A shape given by its signed distance, in a colour that may vary over it.
  void Shape(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& paint) {
    // Every layer visits every pixel of the picture, so its cost is width × height distance calls,
    // however small the shape is.
    ForEach([&](float x, float y, Rgba& p) {
      const float coverage = Cover(distance(x, y));
      // Pixels outside the one-pixel edge ramp keep their old value, and paint is not called for
      // them.
      if (coverage > 0.0f) p = Over(p, paint(x, y), coverage);
    });
  }
  void Shape(const std::function<float(float, float)>& distance, const Rgba& colour) {
    // Capturing colour by reference is enough here, because the inner Shape finishes before this
    // call returns.
    Shape(distance, [&](float, float) { return colour; });
  }

  // The text centred on cx with its baseline at y, with a soft shadow below it.
  bool Text(const char* fontPath, int size, const std::string& text, float cx, int baseline, const Rgba& colour,
            float spacing = 0.0f) {
    // The font is opened at the requested pixel size each time Text is called.
    const FontRasterizer font(fontPath, size);
    if (!font.Ok()) return false;
    std::vector<FontRasterizer::Glyph> glyphs;
    float width = 0.0f;
    for (const char c : text) {
      // Each byte is widened through unsigned char, so the text is read as single-byte characters
      // with codes 0 to 255.
      glyphs.push_back(font.Render(char32_t(static_cast<unsigned char>(c))));
      // Adds spacing after every glyph, and the next line takes off the last one. Example: two
      // glyphs with advance 40 and spacing 14 give 40+14+40+14−14 = 94, the width that is centred
      // on cx.
      width += float(glyphs.back().advance) + spacing;
    }
    width -= spacing;
    // The shadow pass covers the whole string before the colour pass, so no glyph's shadow falls
    // on a neighbouring glyph's body.
    for (const bool shadow : {true, false}) {
      // The pen starts again for each pass, so both passes lay the glyphs out the same way.
      float pen = cx - width / 2.0f;
      for (const FontRasterizer::Glyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y)
          for (int x = 0; x < g.width; ++x) {
            const float coverage = g.coverage[size_t(y) * size_t(g.width) + size_t(x)] / 255.0f;
            // The pen is truncated only here, so fractional spacing builds up across glyphs
            // instead of being lost on each one. g.left and g.top place the bitmap relative to the
            // pen and the baseline, and the shadow sits 2 px right and 3 px down.
            const int px = int(pen) + g.left + x + (shadow ? 2 : 0), py = baseline + g.top + y + (shadow ? 3 : 0);
            if (px >= 0 && py >= 0 && px < width_ && py < height_)
              At(px, py) = Over(At(px, py), shadow ? Rgba{0, 0, 0, 0.55f} : colour, coverage);
          }
        pen += float(g.advance) + spacing;
      }
    }
    return true;
  }

  // Clamps every straight-alpha float to 0..1 and rounds it to 8 bits, four bytes per pixel, rows
  // top first.
  bool Save(const std::string& path) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_)
      for (float v : {p.r, p.g, p.b, p.a}) bytes.push_back(uint8_t(Clamp01(v) * 255.0f + 0.5f));
    // Directory creation reports through an error code instead of throwing, and the result of the
    // PNG write decides success.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
  }

 private:
  // Row-major index with no bounds check. ForEach loops stay in range, and Text tests px and py
  // before calling it.
  Rgba& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  template <class F>
  void ForEach(F&& step) {
    // Passes pixel centres (x + 0.5) so that each distance function samples the middle of the
    // pixel.
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) step(float(x) + 0.5f, float(y) + 0.5f, At(x, y));
  }

  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Palette shared by the mark, the lettering and the comic panels.
const Rgba kGold{0.91f, 0.69f, 0.29f, 1.0f};
const Rgba kPaleGold{1.0f, 0.9f, 0.62f, 1.0f};
const Rgba kNight{0.07f, 0.09f, 0.17f, 1.0f};
const Rgba kInk{0.06f, 0.05f, 0.07f, 1.0f};
const Rgba kPaper{0.96f, 0.92f, 0.82f, 1.0f};

// The studio's mark: a W of two chevrons inside a ring, centred on (cx, cy), r the ring radius.
void Mark(Picture& picture, float cx, float cy, float r) {
  // The disc fades from a lighter blue at its top (y = cy − r, t = 0) to kNight at its bottom (y =
  // cy + r, t = 1).
  picture.Shape([=](float x, float y) { return Circle(x, y, cx, cy, r); },
                [=](float, float y) { return Lerp(Rgba{0.16f, 0.2f, 0.36f, 1}, kNight, Clamp01((y - cy + r) / (2 * r))); });
  // Taking |distance| − thickness turns the circle into a band centred on its edge. For r = 150
  // the band reaches 9 px each side, so it is 18 px wide.
  picture.Shape([=](float x, float y) { return std::fabs(Circle(x, y, cx, cy, r)) - r * 0.06f; }, kGold);
  // All the W's proportions derive from r. For r = 150: w = 82.5, top = cy − 57, bottom = cy + 60,
  // stroke = 11.25.
  const float w = r * 0.55f, top = cy - r * 0.38f, bottom = cy + r * 0.4f, stroke = r * 0.075f;
  // Five points trace the W: top left, down, up to a middle peak just above cy, down, top right.
  // The loop joins each point to the next with four capsules.
  const float xs[] = {cx - w, cx - w * 0.5f, cx, cx + w * 0.5f, cx + w};
  const float ys[] = {top, bottom, cy - r * 0.05f, bottom, top};
  for (int i = 0; i < 4; ++i)
    picture.Shape([=](float x, float y) { return Capsule(x, y, xs[i], ys[i], xs[i + 1], ys[i + 1], stroke); },
                  [=](float, float y) { return Lerp(kPaleGold, kGold, Clamp01((y - top) / (bottom - top))); });
}

// Full screen: the mark over a soft glow on a night-blue ground, the name under it.
bool StudioLogo(const std::string& path) {
  // Radial fade from a lighter navy at (512, 330) to near black at 620 px away and beyond.
  Picture picture(1024, 768, [](float x, float y) {
    const float d = std::hypot(x - 512.0f, y - 330.0f) / 620.0f;
    return Lerp(Rgba{0.12f, 0.14f, 0.26f, 1}, Rgba{0.02f, 0.02f, 0.05f, 1}, Clamp01(d));
  });
  // Glow disc whose alpha is 0.22 at the centre and falls as 1 − d² to 0 at radius 230.
  picture.Shape([](float x, float y) { return Circle(x, y, 512, 330, 230); },
                [](float x, float y) {
                  const float d = std::hypot(x - 512.0f, y - 330.0f) / 230.0f;
                  return Rgba{0.95f, 0.7f, 0.3f, 0.22f * (1.0f - d * d)};
                });
  Mark(picture, 512, 330, 150);
  // If either font size fails, Text returns false and the && chain ends before Save.
  return picture.Text(kWordFont, 84, "WENDMARK", 512, 600, kPaleGold, 14.0f) &&
         picture.Text(kWordFont, 30, "interactive", 512, 648, Rgba{0.72f, 0.74f, 0.82f, 1}, 8.0f) && picture.Save(path);
}

// The mark and the name side by side on a clear ground, for the credits.
bool StudioLogoMini(const std::string& path) {
  // Clear ground, so only the mark and the lettering carry alpha.
  Picture picture(400, 96, [](float, float) { return Rgba{0, 0, 0, 0}; });
  Mark(picture, 48, 48, 40);
  return picture.Text(kWordFont, 38, "WENDMARK", 226, 62, kPaleGold, 3.0f) && picture.Save(path);
}

// A brass frame with a see-through middle, drawn over the fill.
bool BarFrame(const std::string& path) {
  Picture picture(420, 44, [](float, float) { return Rgba{0, 0, 0, 0}; });
  // The outer box has half sizes 209 × 21 in the 420 × 44 picture, which leaves a one-pixel
  // margin; the inner box shares its centre.
  const auto outer = [](float x, float y) { return RoundBox(x, y, 210, 22, 209, 21, 12); };
  const auto inner = [](float x, float y) { return RoundBox(x, y, 210, 22, 200, 13, 7); };
  // max(outer, −inner) cuts the inner box out of the outer one, leaving a brass ring with an
  // untouched clear middle.
  picture.Shape([=](float x, float y) { return std::max(outer(x, y), -inner(x, y)); },
                [](float, float y) { return Lerp(kPaleGold, Rgba{0.55f, 0.37f, 0.14f, 1}, Clamp01(y / 44.0f)); });
  picture.Shape([=](float x, float y) { return std::fabs(inner(x, y)) - 0.8f; }, Rgba{0.2f, 0.12f, 0.05f, 0.9f});
  return picture.Save(path);
}

// The fill: warm gold with a lighter band along its top.
bool BarFill(const std::string& path) {
  // Only the top 8 rows blend from pale to kGold; every row below is plain kGold.
  Picture picture(64, 32, [](float, float y) {
    return y < 8.0f ? Lerp(Rgba{1.0f, 0.88f, 0.55f, 1}, kGold, y / 8.0f) : kGold;
  });
  return picture.Save(path);
}

// Panel size shared by Border and all three panels.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 420;

// A comic frame: a paper border round the scene.
void Border(Picture& picture) {
  // Negating the inset box's distance paints everything outside it, so a 10 px paper margin frames
  // whatever was drawn before.
  picture.Shape([](float x, float y) {
    const float inside = RoundBox(x, y, kPanelWidth / 2.0f, kPanelHeight / 2.0f, kPanelWidth / 2.0f - 10, kPanelHeight / 2.0f - 10, 4);
    return -inside;
  }, kPaper);
  picture.Shape([](float x, float y) {
    return std::fabs(RoundBox(x, y, kPanelWidth / 2.0f, kPanelHeight / 2.0f, kPanelWidth / 2.0f - 10, kPanelHeight / 2.0f - 10, 4)) - 1.5f;
  }, kInk);
}

// Fractional part of a scaled sine: a value in [0, 1) that is the same on every run for the same
// coordinates.
float Hash(float x, float y) {
  const float s = std::sin(x * 12.9898f + y * 78.233f) * 43758.547f;
  return s - std::floor(s);
}

// One: the manor under the moon, its windows lit.
bool PanelManor(const std::string& path) {
  Picture picture(kPanelWidth, kPanelHeight, [](float x, float y) {
    Rgba sky = Lerp(Rgba{0.05f, 0.06f, 0.16f, 1}, Rgba{0.2f, 0.18f, 0.36f, 1}, Clamp01(y / 300.0f));
    // The hash is taken per whole pixel and only values above 0.995 become stars, and only in the
    // upper 220 rows.
    if (y < 220 && Hash(std::floor(x), std::floor(y)) > 0.995f) sky = Lerp(sky, kPaper, 0.8f);
    return sky;
  });
  // Faint glow disc of radius 46, then the solid moon of radius 24 on top of it.
  picture.Shape([](float x, float y) { return Circle(x, y, 215, 80, 46); },
                [](float x, float y) { return Rgba{1, 0.9f, 0.6f, 0.25f * Clamp01(1.0f - std::hypot(x - 215, y - 80) / 46.0f)}; });
  picture.Shape([](float x, float y) { return Circle(x, y, 215, 80, 24); }, Rgba{1.0f, 0.96f, 0.82f, 1});
  const Rgba wall{0.1f, 0.08f, 0.12f, 1};
  // House body from x 55 to 245 and y 230 to 370.
  picture.Shape([](float x, float y) { return RoundBox(x, y, 150, 300, 95, 70, 0); }, wall);
  picture.Shape([](float x, float y) {
    // The roof: a gable from the apex down to the eaves.
    constexpr float kSlope = 72.0f / 105.0f;
    // Distance to the two roof lines through the apex (150, 160), each of slope 72/105, divided by
    // √(1 + k²) to make it a true distance. max with y − 232 cuts the roof at the eaves. At x =
    // 150 ± 105 the lines reach y = 232, the eave corners.
    return std::max((kSlope * std::fabs(x - 150) - (y - 160)) / std::sqrt(1 + kSlope * kSlope), y - 232);
  }, wall);
  // Chimney on the right slope, drawn in the wall colour so it joins the roof.
  picture.Shape([](float x, float y) { return RoundBox(x, y, 200, 205, 9, 30, 0); }, wall);
  // Four columns by two rows of lit windows, each fading from yellow at the top to orange at the
  // bottom.
  for (float wx : {85.0f, 125.0f, 175.0f, 215.0f})
    for (float wy : {275.0f, 325.0f})
      picture.Shape([=](float x, float y) { return RoundBox(x, y, wx, wy, 9, 13, 2); },
                    [=](float, float y) { return Lerp(Rgba{1, 0.9f, 0.5f, 1}, Rgba{0.95f, 0.6f, 0.2f, 1}, Clamp01((y - wy + 13) / 26)); });
  picture.Shape([](float x, float y) { return 365 + 6.0f * std::sin(x * 0.04f) - y; }, Rgba{0.06f, 0.1f, 0.08f, 1});
  // The border goes last so it covers every layer at the edges.
  Border(picture);
  return picture.Save(path);
}

// Two: the key found in an open chest, glowing.
bool PanelKey(const std::string& path) {
  Picture picture(kPanelWidth, kPanelHeight, [](float x, float y) {
    const float d = std::hypot(x - 150, y - 200) / 260.0f;
    return Lerp(Rgba{0.45f, 0.28f, 0.14f, 1}, Rgba{0.12f, 0.07f, 0.05f, 1}, Clamp01(d));
  });
  // Glow whose alpha is 0.45 at (150, 190) and falls linearly to 0 at radius 110.
  picture.Shape([](float x, float y) { return Circle(x, y, 150, 190, 110); },
                [](float x, float y) { return Rgba{1, 0.85f, 0.45f, 0.45f * Clamp01(1.0f - std::hypot(x - 150, y - 190) / 110.0f)}; });
  const Rgba wood{0.42f, 0.24f, 0.1f, 1}, band{0.75f, 0.55f, 0.22f, 1};
  // Chest body, then a band along its top edge and a vertical band down its middle.
  picture.Shape([](float x, float y) { return RoundBox(x, y, 150, 320, 105, 55, 6); }, wood);
  picture.Shape([](float x, float y) { return RoundBox(x, y, 150, 262, 105, 8, 3); }, band);
  picture.Shape([](float x, float y) { return RoundBox(x, y, 150, 320, 12, 55, 2); }, band);
  // The key: a ring, a shaft and two teeth, tilted up out of the chest.
  const float c = std::cos(-0.5f), s = std::sin(-0.5f);
  // Rotates the point about (150, 190) into the key's own frame, where u runs along the shaft. The
  // fixed angle of −0.5 rad tilts the key.
  const auto local = [=](float x, float y, float* u, float* v) {
    *u = (x - 150) * c - (y - 190) * s;
    *v = (x - 150) * s + (y - 190) * c;
  };
  picture.Shape([=](float x, float y) {
    float u, v;
    local(x, y, &u, &v);
    // Key ring: a 14 px wide band on a circle of radius 22 centred 55 px back along the shaft.
    const float ring = std::fabs(Circle(u, v, -55, 0, 22)) - 7;
    const float shaft = RoundBox(u, v, 15, 0, 55, 6, 3);
    const float teeth = std::min(RoundBox(u, v, 55, 14, 6, 12, 1), RoundBox(u, v, 38, 12, 5, 9, 1));
    // min joins the ring, the shaft and both teeth into a single shape, so the gradient runs over
    // them all.
    return std::min({ring, shaft, teeth});
  }, [](float, float y) { return Lerp(kPaleGold, kGold, Clamp01((y - 150) / 90.0f)); });
  Border(picture);
  return picture.Save(path);
}

// Three: the door thrown open, light pouring out onto the path.
bool PanelDoor(const std::string& path) {
  Picture picture(kPanelWidth, kPanelHeight, [](float, float y) {
    return Lerp(Rgba{0.1f, 0.1f, 0.2f, 1}, Rgba{0.16f, 0.12f, 0.2f, 1}, Clamp01(y / kPanelHeight));
  });
  picture.Shape([](float x, float y) { return RoundBox(x, y, 150, 200, 120, 170, 0); }, Rgba{0.22f, 0.16f, 0.16f, 1});
  // The doorway is a box from y 105 to 325 joined with a circle of radius 55 centred on its top
  // edge, which gives an arched opening.
  picture.Shape([](float x, float y) { return std::min(RoundBox(x, y, 150, 215, 55, 110, 0), Circle(x, y, 150, 105, 55)); },
                [](float x, float y) {
                  const float d = std::hypot(x - 150, y - 170) / 140.0f;
                  return Lerp(Rgba{1, 0.97f, 0.82f, 1}, Rgba{1, 0.72f, 0.3f, 1}, Clamp01(d));
                });
  // The light on the ground, widening towards the viewer.
  picture.Shape([](float x, float y) {
    // The pool of light begins 110 px wide at y = 325 and widens by 0.9 px on each side per row
    // downward.
    const float half = 55 + (y - 325) * 0.9f;
    return std::max({325 - y, std::fabs(x - 150) - half});
  }, [](float, float y) { return Rgba{1, 0.85f, 0.5f, 0.55f * Clamp01(1.0f - (y - 325) / 95.0f)}; });
  // The open door leaf, seen edge-on at the left.
  picture.Shape([](float x, float y) {
    // The door leaf is the area between x 65 and 95, cut by a top and a bottom edge that slope at
    // different rates, so it reads as seen at an angle.
    const float top = 50 + (x - 65) * 0.35f, bottom = 325 + (x - 65) * 0.1f;
    return std::max({65 - x, x - 95, top - y, y - bottom});
  }, Rgba{0.36f, 0.2f, 0.1f, 1});
  picture.Shape([](float x, float y) { return Circle(x, y, 88, 200, 4); }, kGold);
  Border(picture);
  return picture.Save(path);
}

}  // namespace

// The images are written in this order, and && stops at the first one that fails.
bool WritePeripheryArt(const std::string& data) {
  return StudioLogo(data + "/Texture/logo/logo.png") && StudioLogoMini(data + "/Texture/logo/wendmark_mini.png") &&
         BarFrame(data + "/Texture/loading/bar_frame.png") && BarFill(data + "/Texture/loading/bar_fill.png") &&
         PanelManor(data + "/Texture/comic/panel1.png") && PanelKey(data + "/Texture/comic/panel2.png") &&
         PanelDoor(data + "/Texture/comic/panel3.png");
}
