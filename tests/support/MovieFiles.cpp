/*
 * Writes Ogg Theora test movies. WriteMovie sets up a Theora encoder from the spec and writes each
 * stream's header pages in the order Ogg needs. For each picture, FillPlane fills the three
 * planes, the picture is encoded, and its packets are flushed to pages through OggWriter. An
 * optional VorbisTrack is then fed a tone lasting as long as that picture, duplicates included, so
 * sound and video pages interleave. OggWriter owns the file and remembers whether every write
 * succeeded.
 */
#include "MovieFiles.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

// Samples per second of the sound track; it also sets how many samples each picture gets.
constexpr int kSoundRate = 22050;

class OggWriter {
 public:
  explicit OggWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~OggWriter() {
    if (file_) std::fclose(file_);
  }
  bool Ok() const { return file_ && ok_; }
  // Nulling file_ keeps the destructor from closing the file a second time; the result is false if
  // the open, the close or any page write failed.
  bool Close() {
    const bool closed = file_ && std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && ok_;
  }
  // Writes the pages that are full, or every page when flushing.
  void Pages(ogg_stream_state* stream, bool flush) {
    ogg_page page;
    // Without flush, only pages that have filled up come out; flush also forces out a part-filled
    // page. Because ok_ comes first in the &&, nothing more is written after a failed write.
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
      ok_ = ok_ && std::fwrite(page.header, 1, size_t(page.header_len), file_) == size_t(page.header_len) &&
            std::fwrite(page.body, 1, size_t(page.body_len), file_) == size_t(page.body_len);
    }
  }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// A mono track at VBR quality 0.3, on Ogg serial 2 so its pages differ from the video's serial 1;
// the destructor clears in the reverse order of setup.
struct VorbisTrack {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  long written = 0;

  VorbisTrack() {
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, kSoundRate, 0.3f);
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 2);
  }
  ~VorbisTrack() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  void Headers(OggWriter& out) {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    // The identification header gets a page of its own, flushed at once; the other two headers
    // stay queued until WriteMovie flushes this stream after the video headers.
    out.Pages(&stream, true);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
  }
  // `frames` more samples of a tone; none ends the stream.
  void Samples(OggWriter& out, long frames) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(frames));
      // Amplitude 0.4, with the phase advancing 0.05 radians per sample from `written`, so the
      // wave never jumps between calls; at 22050 Hz that is about 175 Hz.
      for (long i = 0; i < frames; ++i) buffer[0][i] = 0.4f * float(std::sin(0.05 * double(written + i)));
      written += frames;
    }
    // A count of zero marks the end of the stream, and blockout then drains the remaining blocks.
    vorbis_analysis_wrote(&dsp, int(frames));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
    }
    out.Pages(&stream, frames == 0);
  }
};

// Component 0 is Y, 1 is Cb and 2 is Cr; a sample at (column, row) covers the frame pixels from
// (column << xShift, row << yShift).
void FillPlane(const th_img_plane& plane, int xShift, int yShift, const MovieSpec& spec, const MoviePicture& picture,
               int component) {
  auto pick = [component](const Ycc& c) { return component == 0 ? c.y : component == 1 ? c.cb : c.cr; };
  for (int row = 0; row < plane.height; ++row) {
    for (int column = 0; column < plane.width; ++column) {
      // A sample that covers any picture pixel takes that pixel's colour, so subsampled chroma
      // stays the picture's along its edges even at odd offsets.
      const int x0 = column << xShift, y0 = row << yShift;
      // The inner clamp moves x0 into the picture, and the outer clamp keeps the result within
      // this sample's own pixels. With xShift 1 and pictureX 3: column 1 gives x0 2, then 3, which
      // is inside, so it takes the picture's colour; column 0 gives 0, then 3, then 1, which is
      // outside, so it takes the border.
      const int x = std::clamp(std::clamp(x0, spec.pictureX, spec.pictureX + spec.pictureWidth - 1), x0,
                               x0 + (1 << xShift) - 1);
      const int y = std::clamp(std::clamp(y0, spec.pictureY, spec.pictureY + spec.pictureHeight - 1), y0,
                               y0 + (1 << yShift) - 1);
      const int px = x - spec.pictureX, py = y - spec.pictureY;
      const bool inside = px >= 0 && py >= 0 && px < spec.pictureWidth && py < spec.pictureHeight;
      // The bottom half adds 2 and the right half adds 1, matching the order of quarters. For a 64
      // x 48 picture, (40, 10) gives 1, the top-right quarter.
      const int quarter = (py >= spec.pictureHeight / 2 ? 2 : 0) + (px >= spec.pictureWidth / 2 ? 1 : 0);
      plane.data[row * plane.stride + column] = pick(inside ? picture.quarters[quarter] : spec.border);
    }
  }
}

}  // namespace

MoviePicture Solid(Ycc colour, int duplicates) {
  MoviePicture picture;
  for (Ycc& quarter : picture.quarters) quarter = colour;
  picture.duplicates = duplicates;
  return picture;
}

const std::vector<Ycc>& Colours() {
  static const std::vector<Ycc> colours = {{41, 109, 240}, {145, 54, 34},  {81, 90, 240},   {210, 16, 146},
                                           {170, 166, 16}, {106, 202, 222}, {235, 128, 128}, {16, 128, 128}};
  return colours;
}

MovieSpec FramedPicture(int frameWidth, int frameHeight, int x, int y, int width, int height, int pixelFormat) {
  MovieSpec spec;
  spec.frameWidth = frameWidth;
  spec.frameHeight = frameHeight;
  spec.pictureX = x;
  spec.pictureY = y;
  spec.pictureWidth = width;
  spec.pictureHeight = height;
  spec.pixelFormat = pixelFormat;
  return spec;
}

// One solid picture per colour, in order, with the spec's defaults for size and rate.
MovieSpec ColourMovie() {
  MovieSpec spec;
  for (const Ycc& colour : Colours()) spec.pictures.push_back(Solid(colour));
  return spec;
}

bool WriteMovie(const std::string& path, const MovieSpec& spec) {
  th_info info;
  th_info_init(&info);
  info.frame_width = uint32_t(spec.frameWidth);
  info.frame_height = uint32_t(spec.frameHeight);
  info.pic_x = uint32_t(spec.pictureX);
  info.pic_y = uint32_t(spec.pictureY);
  info.pic_width = uint32_t(spec.pictureWidth);
  info.pic_height = uint32_t(spec.pictureHeight);
  info.fps_numerator = spec.fpsNumerator;
  info.fps_denominator = spec.fpsDenominator;
  info.aspect_numerator = info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = th_pixel_fmt(spec.pixelFormat);
  // Theora's highest quality keeps coding shifts small enough for the tests' tolerances.
  info.quality = 63;
  std::unique_ptr<th_enc_ctx, void (*)(th_enc_ctx*)> encoder(th_encode_alloc(&info), th_encode_free);
  th_info_clear(&info);
  if (!encoder) return false;

  OggWriter out(path);
  if (!out.Ok()) return false;
  ogg_stream_state video;
  ogg_stream_init(&video, 1);
  std::unique_ptr<VorbisTrack> sound(spec.vorbisTrack ? new VorbisTrack : nullptr);

  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  // Each stream's first page comes before any other page.
  if (th_encode_flushheader(encoder.get(), &comment, &packet) <= 0) return false;
  ogg_stream_packetin(&video, &packet);
  out.Pages(&video, true);
  if (sound) sound->Headers(out);
  while (th_encode_flushheader(encoder.get(), &comment, &packet) > 0) ogg_stream_packetin(&video, &packet);
  th_comment_clear(&comment);
  out.Pages(&video, true);
  if (sound) out.Pages(&sound->stream, true);

  // 4:2:0 halves chroma in both directions, 4:2:2 only across, and 4:4:4 in neither. For 64 x 48
  // at 4:2:0 the chroma planes are 32 x 24.
  const int xShift = spec.pixelFormat == TH_PF_444 ? 0 : 1;
  const int yShift = spec.pixelFormat == TH_PF_420 ? 1 : 0;
  std::vector<unsigned char> bytes[3];
  th_ycbcr_buffer planes;
  for (int p = 0; p < 3; ++p) {
    planes[p].width = p ? spec.frameWidth >> xShift : spec.frameWidth;
    planes[p].height = p ? spec.frameHeight >> yShift : spec.frameHeight;
    planes[p].stride = planes[p].width;
    bytes[p].resize(size_t(planes[p].width) * size_t(planes[p].height));
    planes[p].data = bytes[p].data();
  }
  for (size_t i = 0; i < spec.pictures.size(); ++i) {
    const MoviePicture& picture = spec.pictures[i];
    for (int p = 0; p < 3; ++p) FillPlane(planes[p], p ? xShift : 0, p ? yShift : 0, spec, picture, p);
    int duplicates = picture.duplicates;
    // Set before the picture goes in, so that picture is followed by that many repeat packets.
    if (duplicates > 0) th_encode_ctl(encoder.get(), TH_ENCCTL_SET_DUP_COUNT, &duplicates, sizeof(duplicates));
    if (th_encode_ycbcr_in(encoder.get(), planes) != 0) return false;
    // The flag on the final picture lets packetout end the video stream.
    const int last = i + 1 == spec.pictures.size();
    while (th_encode_packetout(encoder.get(), last, &packet) > 0) ogg_stream_packetin(&video, &packet);
    // Flushing after every picture makes the video and sound pages alternate picture by picture.
    out.Pages(&video, true);
    // At 10 frames per second this gives 22050 * 1 / 10 = 2205 samples per shown frame, so a
    // picture with 2 duplicates gets 6615.
    if (sound) sound->Samples(out, long(kSoundRate) * spec.fpsDenominator / spec.fpsNumerator * (1 + picture.duplicates));
  }
  if (sound) sound->Samples(out, 0);
  ogg_stream_clear(&video);
  return out.Close();
}

}  // namespace testsupport
