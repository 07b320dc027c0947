#include "platform/video/TheoraReader.h"

#include <ogg/ogg.h>
#include <sys/stat.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstring>

#include "platform/Paths.h"

namespace platform {

namespace {

constexpr long kReadSize = 8192;

bool Acceptable(const th_info& info) {
  // The decoder's own buffers grow with the frame.
  constexpr uint32_t maxSide = TheoraReader::kMaxFrameSide;
  const bool knownFormat = info.pixel_fmt == TH_PF_420 || info.pixel_fmt == TH_PF_422 || info.pixel_fmt == TH_PF_444;
  // Slower than a frame in ten seconds is no movie: the clock would not show its frames.
  const bool usableRate = info.fps_numerator != 0 && uint64_t(info.fps_numerator) * 10 >= info.fps_denominator;
  return knownFormat && usableRate && info.fps_denominator != 0 && info.pic_width != 0 &&
         info.pic_height != 0 && info.frame_width <= maxSide && info.frame_height <= maxSide &&
         info.pic_x + info.pic_width <= info.frame_width && info.pic_y + info.pic_height <= info.frame_height;
}

}  // namespace

struct TheoraReader::State {
  std::FILE* file = nullptr;
  ogg_sync_state sync;
  ogg_stream_state stream;
  bool streamKept = false;
  int serial = 0;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  // The first video packet, read with the headers and decoded first.
  std::vector<unsigned char> firstPacket;
  ogg_packet first{};
  bool firstPending = false;

  State() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~State() {
    if (decoder) th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (streamKept) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    if (file) std::fclose(file);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The next whole page; false at the end of the file. Bytes that belong to no page are skipped.
  bool ReadPage(ogg_page* page) {
    for (;;) {
      const int result = ogg_sync_pageout(&sync, page);
      if (result == 1) return true;
      if (result < 0) continue;
      char* buffer = ogg_sync_buffer(&sync, kReadSize);
      if (!buffer) return false;
      const size_t got = std::fread(buffer, 1, size_t(kReadSize), file);
      if (got == 0) return false;
      ogg_sync_wrote(&sync, long(got));
    }
  }

  // The next packet of the kept stream; false when no page brings one.
  bool NextPacket(ogg_packet* packet) {
    for (;;) {
      const int result = ogg_stream_packetout(&stream, packet);
      if (result == 1) return true;
      if (result < 0) continue;  // a gap in the stream, reported once
      ogg_page page;
      if (!ReadPage(&page)) return false;
      if (ogg_page_serialno(&page) == serial) ogg_stream_pagein(&stream, &page);
    }
  }

  // Reads the pages that begin streams and keeps the first Theora one with its first header.
  void FindTheoraStream() {
    ogg_page page;
    while (ReadPage(&page)) {
      if (!ogg_page_bos(&page)) {
        if (streamKept && ogg_page_serialno(&page) == serial) ogg_stream_pagein(&stream, &page);
        return;
      }
      if (streamKept) continue;
      ogg_stream_state candidate;
      ogg_stream_init(&candidate, ogg_page_serialno(&page));
      ogg_stream_pagein(&candidate, &page);
      th_info_clear(&info);
      th_info_init(&info);
      th_comment_clear(&comment);
      th_comment_init(&comment);
      ogg_packet packet;
      if (ogg_stream_packetout(&candidate, &packet) == 1 && th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
        stream = candidate;
        streamKept = true;
        serial = ogg_page_serialno(&page);
      } else {
        ogg_stream_clear(&candidate);
      }
    }
  }

  // Gives the remaining header packets to the header decoder; the first it does not accept is
  // kept as the first video packet. False when the headers are cut off.
  bool ReadHeaders() {
    ogg_packet packet;
    do {
      if (!NextPacket(&packet)) return false;
    } while (th_decode_headerin(&info, &comment, &setup, &packet) > 0);
    firstPacket.assign(packet.packet, packet.packet + packet.bytes);
    first = packet;
    first.packet = firstPacket.data();
    firstPending = true;
    return true;
  }
};

std::unique_ptr<TheoraReader> TheoraReader::Open(const std::string& path, OpenResult* result) {
  auto state = std::make_unique<State>();
  const std::string resolved = ResolvePath(path);
  // A pipe or a device could keep the open, or every read, waiting for ever.
  struct stat info{};
  if (stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode)) state->file = std::fopen(resolved.c_str(), "rb");
  if (!state->file) {
    *result = OpenResult::CantOpen;
    return nullptr;
  }
  state->FindTheoraStream();
  if (!state->streamKept || !state->ReadHeaders() || !state->setup || !Acceptable(state->info) ||
      !(state->decoder = th_decode_alloc(&state->info, state->setup))) {
    *result = OpenResult::NoTheora;
    return nullptr;
  }
  *result = OpenResult::Opened;
  return std::unique_ptr<TheoraReader>(new TheoraReader(std::move(state)));
}

TheoraReader::TheoraReader(std::unique_ptr<State> state) : state_(std::move(state)) {
  const th_info& info = state_->info;
  picture_.frameWidth = int(info.frame_width);
  picture_.frameHeight = int(info.frame_height);
  picture_.x = int(info.pic_x);
  picture_.y = int(info.pic_y);
  picture_.width = int(info.pic_width);
  picture_.height = int(info.pic_height);
  picture_.fpsNumerator = info.fps_numerator;
  picture_.fpsDenominator = info.fps_denominator;
}

TheoraReader::~TheoraReader() = default;

TheoraReader::Packet TheoraReader::DecodeNext(std::vector<uint32_t>* pixels) {
  ogg_packet packet;
  if (state_->firstPending) {
    packet = state_->first;
    state_->firstPending = false;
  } else if (!state_->NextPacket(&packet)) {
    return Packet::End;
  }
  const int result = th_decode_packetin(state_->decoder, &packet, nullptr);
  if (result == TH_DUPFRAME) return Packet::Duplicate;
  if (result != 0) return Packet::Rejected;
  Pack(pixels);
  return Packet::Picture;
}

void TheoraReader::Rewind() {
  ogg_sync_reset(&state_->sync);
  ogg_stream_reset(&state_->stream);
  state_->firstPending = false;
  std::clearerr(state_->file);
  std::fseek(state_->file, 0, SEEK_SET);
}

void TheoraReader::Pack(std::vector<uint32_t>* pixels) const {
  th_ycbcr_buffer planes;
  th_decode_ycbcr_out(state_->decoder, planes);
  // 4:2:0 halves chroma both ways, 4:2:2 across only, 4:4:4 not at all.
  const int xShift = (state_->info.pixel_fmt & 1) ? 0 : 1;
  const int yShift = (state_->info.pixel_fmt & 2) ? 0 : 1;
  pixels->resize(size_t(picture_.width) * size_t(picture_.height));
  uint32_t* out = pixels->data();
  for (int row = 0; row < picture_.height; ++row) {
    const int y = picture_.y + row;
    // Strides may be negative: the planes are stored bottom-up.
    const unsigned char* luma = planes[0].data + ptrdiff_t(y) * planes[0].stride;
    const unsigned char* cb = planes[1].data + ptrdiff_t(y >> yShift) * planes[1].stride;
    const unsigned char* cr = planes[2].data + ptrdiff_t(y >> yShift) * planes[2].stride;
    for (int column = 0; column < picture_.width; ++column) {
      const int x = picture_.x + column;
      *out++ = uint32_t(luma[x]) << 16 | uint32_t(cb[x >> xShift]) << 8 | uint32_t(cr[x >> xShift]);
    }
  }
}

}  // namespace platform
