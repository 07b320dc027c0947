/*
 * Ranks the back-buffer formats, names them and gives their colour depth, all by rank, and picks
 * the full-screen format by scanning the adapter's modes for the best rank.
 */
#include "engine/Interface/velaDisplayMode.h"

using platform::PixelFormat;

int velaFormatRank(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5: return 1;
    case PixelFormat::X1R5G5B5: return 2;
    case PixelFormat::A1R5G5B5: return 3;
    case PixelFormat::X8R8G8B8: return 4;
    case PixelFormat::A8R8G8B8: return 5;
    default: return 0;
  }
}

const char* velaFormatName(PixelFormat format) {
  static const char* const names[] = {"UNKNOWN", "R5G6B5", "X1R5G5B5", "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};
  // Indexed by rank, so this order must follow velaFormatRank; rank 0 reads "UNKNOWN".
  return names[velaFormatRank(format)];
}

int velaColorDepth(PixelFormat format) { return velaFormatRank(format) < 4 ? 16 : 32; }

PixelFormat velaChooseFullScreenFormat(const std::vector<platform::DisplayMode>& modes, int width, int height,
                                       int colorDepth) {
  PixelFormat best = PixelFormat::Unknown;
  for (const platform::DisplayMode& mode : modes) {
    if (mode.width != width || mode.height != height) continue;
    const int rank = velaFormatRank(mode.format);
    // A depth of 16 skips ranks 4 and 5; any other value lets every format compete. Rank-0 modes
    // never win, because best starts at rank 0.
    if (colorDepth == 16 && rank > 3) continue;
    if (rank > velaFormatRank(best)) best = mode.format;
  }
  return best;
}
