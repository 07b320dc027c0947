/*
 * Encodes the intro as two Ogg files: a Theora movie of colour bars above a grey band with an
 * orange block moving right, and a Vorbis file of a faded sine tone. OggFile owns the output and
 * stops writing after the first failed write. Both writers feed header packets first and flush
 * them, then data packets, draining pages through an ogg_stream_state. Planes turns PixelColor
 * into 4:2:0 YCbCr planes sized to whole 16-pixel blocks.
 */
#include "IntroMedia.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace introgen {

namespace {

// Each logical stream in an Ogg file gets its own serial number.
constexpr int kMovieSerial = 0x1E70;
constexpr int kSoundSerial = 0x1E71;
constexpr int kBarsHeight = 88;
constexpr int kBlockSize = 16;
constexpr int kBlockTop = 96;
constexpr uint32_t kBand = 0x303030;
constexpr uint32_t kBlock = 0xFF9020;

class OggFile {
 public:
  explicit OggFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~OggFile() {
    if (file_) std::fclose(file_);
  }
  OggFile(const OggFile&) = delete;
  OggFile& operator=(const OggFile&) = delete;

  // Ok becomes false if the file did not open or any page write failed, and Pages then stops
  // writing.
  bool Ok() const { return file_ && ok_; }
  // Writes the full pages, or every page when flushing.
  void Pages(ogg_stream_state* stream, bool flush) {
    ogg_page page;
    // ogg_stream_pageout yields only full pages, while ogg_stream_flush also forces out a partly
    // filled one.
    while (Ok() && (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)))
      ok_ = std::fwrite(page.header, 1, size_t(page.header_len), file_) == size_t(page.header_len) &&
            std::fwrite(page.body, 1, size_t(page.body_len), file_) == size_t(page.body_len);
  }
  // Close reports a failed close as well as any earlier write failure. Nulling file_ stops the
  // destructor from closing the file again.
  bool Close() {
    const bool closed = file_ && std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && ok_;
  }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// Studio-range BT.601, as the player converts back.
uint8_t Luma(uint32_t rgb) {
  const float r = float(rgb >> 16 & 0xFF), g = float(rgb >> 8 & 0xFF), b = float(rgb & 0xFF);
  // White, with every channel at 255, gives 16 + 0.859 × 255 ≈ 235, and black gives 16: the studio
  // range.
  return uint8_t(std::lround(16.0f + 0.257f * r + 0.504f * g + 0.098f * b));
}
uint8_t Blue(uint32_t rgb) {
  const float r = float(rgb >> 16 & 0xFF), g = float(rgb >> 8 & 0xFF), b = float(rgb & 0xFF);
  // The coefficients sum to zero, so every grey, white included, gives 128.
  return uint8_t(std::lround(128.0f - 0.148f * r - 0.291f * g + 0.439f * b));
}
uint8_t Red(uint32_t rgb) {
  const float r = float(rgb >> 16 & 0xFF), g = float(rgb >> 8 & 0xFF), b = float(rgb & 0xFF);
  return uint8_t(std::lround(128.0f + 0.439f * r - 0.368f * g - 0.071f * b));
}

struct Planes {
  std::vector<unsigned char> bytes[3];
  th_ycbcr_buffer buffer;

  Planes() {
    for (int p = 0; p < 3; ++p) {
      buffer[p].width = p ? kFrameWidth / 2 : kFrameWidth;
      buffer[p].height = p ? kFrameHeight / 2 : kFrameHeight;
      buffer[p].stride = buffer[p].width;
      // The planes start as black (Y 16, Cb and Cr 128). Padding outside the picture is never
      // drawn, so it stays black.
      bytes[p].assign(size_t(buffer[p].width) * size_t(buffer[p].height), p ? 128 : 16);
      buffer[p].data = bytes[p].data();
    }
  }
  // Chroma from the top-left pixel of each 2 x 2 square: every edge of the picture is even.
  void Draw(int frame) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t rgb = PixelColor(frame, x, y);
        bytes[0][size_t(y) * kFrameWidth + x] = Luma(rgb);
        // Chroma is stored only at even x and y, one sample for each 2 × 2 square.
        if (x % 2 || y % 2) continue;
        const size_t chroma = size_t(y / 2) * (kFrameWidth / 2) + size_t(x / 2);
        bytes[1][chroma] = Blue(rgb);
        bytes[2][chroma] = Red(rgb);
      }
  }

  static constexpr int kFrameWidth = 160;  // whole 16-pixel blocks
  static constexpr int kFrameHeight = 128;
};

}  // namespace

uint32_t BarColor(int bar) {
  static const uint32_t kBars[kBarCount] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                            0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  // There is no range check, so bar must lie in 0 to kBarCount - 1.
  return kBars[bar];
}

uint32_t PixelColor(int frame, int x, int y) {
  // Integer division splits the width into kBarCount equal strips, and x in 0 to kWidth - 1 maps
  // to bars 0 to kBarCount - 1.
  if (y < kBarsHeight) return BarColor(x * kBarCount / kWidth);
  // The block starts at the left edge and moves 3 pixels per frame.
  const int left = frame * 3;
  const bool block = x >= left && x < left + kBlockSize && y >= kBlockTop && y < kBlockTop + kBlockSize;
  return block ? kBlock : kBand;
}

bool WriteIntroMovie(const std::string& path) {
  th_info info;
  th_info_init(&info);
  // The coded frame is the padded plane size, and the pic fields crop it back to the picture at
  // the top-left.
  info.frame_width = Planes::kFrameWidth;
  info.frame_height = Planes::kFrameHeight;
  info.pic_width = kWidth;
  info.pic_height = kHeight;
  info.pic_x = 0;
  info.pic_y = 0;
  info.fps_numerator = kFramesPerSecond;
  info.fps_denominator = 1;
  info.aspect_numerator = info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.quality = 56;
  // A shift of 6 allows at most 64 frames between keyframes.
  info.keyframe_granule_shift = 6;
  // The deleter frees the encoder on every return path.
  std::unique_ptr<th_enc_ctx, void (*)(th_enc_ctx*)> encoder(th_encode_alloc(&info), th_encode_free);
  th_info_clear(&info);
  if (!encoder) return false;

  OggFile out(path);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kMovieSerial);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  bool ok = out.Ok();
  // The first header alone on the first page, the others after it.
  if (ok && th_encode_flushheader(encoder.get(), &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    out.Pages(&stream, true);
    while (th_encode_flushheader(encoder.get(), &comment, &packet) > 0) ogg_stream_packetin(&stream, &packet);
    out.Pages(&stream, true);
  } else {
    ok = false;
  }
  th_comment_clear(&comment);

  Planes planes;
  for (int frame = 0; ok && frame < kFrames; ++frame) {
    planes.Draw(frame);
    ok = th_encode_ycbcr_in(encoder.get(), planes.buffer) == 0;
    // The final frame passes a nonzero last flag so that its packet ends the stream. Each packet
    // that is ready is queued before pages are drained.
    while (ok && th_encode_packetout(encoder.get(), frame + 1 == kFrames, &packet) > 0)
      ogg_stream_packetin(&stream, &packet);
    // Only full pages are written between frames. The remainder is flushed after the loop.
    out.Pages(&stream, false);
  }
  out.Pages(&stream, true);
  ogg_stream_clear(&stream);
  // Close runs first, so the file is closed even when encoding failed.
  return out.Close() && ok;
}

bool WriteIntroSound(const std::string& path) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Mono VBR at quality 0.4. On failure only info has been set up, so only it is cleared.
  if (vorbis_encode_init_vbr(&info, 1, kSoundRate, 0.4f) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSoundSerial);

  OggFile out(path);
  ogg_packet id, comments, codebooks;
  // Vorbis has three header packets, and all of them are flushed onto their own pages before any
  // audio.
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  out.Pages(&stream, true);

  // A soft tone with short fades at both ends, so it starts and stops without a click.
  const long total = long(kSoundSeconds * kSoundRate);
  // The fades last a fiftieth of a second at each end.
  const long fade = kSoundRate / 50;
  constexpr long kChunk = 4096;
  auto encode = [&](long count) {
    vorbis_analysis_wrote(&dsp, int(count));  // 0 ends the stream
    // Every block that the analysed samples make ready is encoded, and its packets are queued.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
    }
    out.Pages(&stream, false);
  };
  // Samples go in chunks of 4096, and the last chunk holds whatever remains.
  for (long done = 0; done < total; done += kChunk) {
    const long count = std::min(kChunk, total - done);
    float** buffer = vorbis_analysis_buffer(&dsp, int(count));
    for (long i = 0; i < count; ++i) {
      const long n = done + i;
      // The envelope rises from 0 to 1 over the first fade samples, holds at 1, and falls back to
      // 0 at the last sample, n = total - 1.
      const float envelope = float(std::min({n, total - 1 - n, fade})) / float(fade);
      buffer[0][i] = 0.3f * envelope * std::sin(2.0f * 3.14159265f * kToneHz * float(n) / float(kSoundRate));
    }
    encode(count);
  }
  // Writing zero samples tells the encoder the input has ended, so it emits its final packets.
  encode(0);
  out.Pages(&stream, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // The result reflects opening the file, every page write and the close.
  return out.Close();
}

}  // namespace introgen
