// Smooths how long a frame's own work takes and turns that into an extra wait, so frame starts
// line up with a steady period instead of jittering with the work.
#pragma once

class velaFrameSmoother {
 public:
  // workMs: what this frame's work took; frameLength: the frame length setting in ms.
  // Returns the extra milliseconds to wait before the next frame.
  int Next(int workMs, int frameLength);
  float Smoothed() const { return smoothed_; }

 private:
  float smoothed_ = 0.0f;
};
