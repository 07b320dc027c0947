// Axis-aligned float rectangle with an "empty" flag for growing bounds point by point.
#pragma once

class velaRect {
 public:
  float x1, y1, x2, y2;

  velaRect() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), clean_(true) {}
  velaRect(float x1_, float y1_, float x2_, float y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_), clean_(false) {}

  void IncludePoint(float x, float y);
  // Right and bottom edges are outside.
  bool Contains(float x, float y) const;
  // Rectangles that only touch do not overlap.
  bool Overlaps(const velaRect& other) const;

 private:
  bool clean_;
};
