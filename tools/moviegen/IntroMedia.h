// The demo's intro: a short Ogg Theora movie of colour bars with a block moving along the bottom,
// and a separate Ogg Vorbis tone that plays beside it. Fixed encoder settings and stream serial
// numbers make every run write the same pictures and sound.
#pragma once

#include <cstdint>
#include <string>

namespace introgen {

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 120;
inline constexpr int kFrames = 48;
inline constexpr int kFramesPerSecond = 24;
inline constexpr int kSoundRate = 44100;
inline constexpr float kSoundSeconds = 2.0f;
inline constexpr float kToneHz = 440.0f;
inline constexpr int kBarCount = 8;

// The colour of bar k (0 on the left), as 0xRRGGBB.
uint32_t BarColor(int bar);
// The colour of pixel (x, y) of frame `frame`, as 0xRRGGBB.
uint32_t PixelColor(int frame, int x, int y);

bool WriteIntroMovie(const std::string& path);
bool WriteIntroSound(const std::string& path);

}  // namespace introgen
