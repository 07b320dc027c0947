/*
 * Plays a StreamSource through four OpenAL buffers that move between free_ and queued_.
 * QueueFreeBuffers decodes into free buffers and queues them, UnqueueFinished takes back the ones
 * the source has played, and Refill, the audio thread's pass, does both. Every public call takes
 * the device's Lock, because Refill changes the same queue and decoder. wantPlaying_ records what
 * the caller asked for and decodedToEnd_ whether the decoder ran out; with the source state they
 * decide Ended, isPlaying and whether Refill restarts a dry source.
 */
#include "platform/audio/OpenAlStream.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Four buffers of 8192 frames hold about 0.7 s at 44.1 kHz: far longer than a late refill pass.
constexpr int kBufferCount = 4;
constexpr size_t kBufferFrames = 8192;

}  // namespace

// Scratch holds one buffer's worth of interleaved stereo: 2 * 8192 floats.
OpenAlStream::OpenAlStream(std::shared_ptr<OpenAlDevice> device, std::shared_ptr<StreamSource> source)
    : OpenAlOutput(std::move(device)), source_(std::move(source)), scratch_(2 * kBufferFrames) {
  int channels = 0;
  source_->getFormat(channels, rate_);
}

// Also null when the device gave no OpenAL source, or the buffers could not be made.
std::shared_ptr<OpenAlStream> OpenAlStream::Open(std::shared_ptr<OpenAlDevice> device,
                                                 std::shared_ptr<StreamSource> source) {
  std::shared_ptr<OpenAlStream> stream(new OpenAlStream(std::move(device), std::move(source)));
  if (!stream->source() || !stream->CreateBuffers()) return nullptr;
  return stream;
}

// Seeks to frame 0 so decoding starts at the first frame. The first alGetError clears any earlier
// error, so the check sees only alGenBuffers. The stream is registered with the audio thread last,
// once its buffers exist.
bool OpenAlStream::CreateBuffers() {
  OpenAlDevice::Lock lock(device());
  source_->seek(0);
  alGetError();
  ALuint buffers[kBufferCount] = {};
  alGenBuffers(kBufferCount, buffers);
  if (alGetError() != AL_NO_ERROR) return false;
  free_.assign(buffers, buffers + kBufferCount);
  device().AddStream(this);
  return true;
}

// Unregisters from the audio thread before tearing down, under the same lock. Buffers are detached
// from the source before deletion, because OpenAL will not delete buffers still attached to it.
OpenAlStream::~OpenAlStream() {
  if (!source()) return;
  OpenAlDevice::Lock lock(device());
  device().RemoveStream(this);
  alSourceStop(source());
  alSourcei(source(), AL_BUFFER, 0);
  for (const Queued& queued : queued_) free_.push_back(queued.buffer);
  alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
}

// A paused source resumes in place. A stopped or new one rewinds to frame 0 if it had played out,
// then swaps played buffers for freshly filled ones before starting.
void OpenAlStream::play() {
  OpenAlDevice::Lock lock(device());
  wantPlaying_ = true;
  const ALint state = SourceState();
  if (state == AL_PLAYING) return;
  if (state == AL_PAUSED) {
    alSourcePlay(source());
    return;
  }
  if (Ended()) Rewind([](StreamSource& source) { return source.seek(0); });
  UnqueueFinished();
  QueueFreeBuffers();
  alSourcePlay(source());
}

// Pauses rather than stops, so the queue and offset survive for play. The cleared wish also makes
// Refill skip this stream.
void OpenAlStream::stop() {
  OpenAlDevice::Lock lock(device());
  wantPlaying_ = false;
  if (SourceState() == AL_PLAYING) alSourcePause(source());
}

bool OpenAlStream::isPlaying() {
  OpenAlDevice::Lock lock(device());
  return wantPlaying_ && !Ended();
}

void OpenAlStream::reset() { SetPosition(0); }

void OpenAlStream::SetPosition(int frame) {
  Jump([frame](StreamSource& source) { return source.seek(frame); });
}

// A stream that already ended counts as not wanting to play, so a jump after the end leaves it
// stopped at the new place.
void OpenAlStream::Jump(const std::function<int64_t(StreamSource&)>& move) {
  OpenAlDevice::Lock lock(device());
  wantPlaying_ = wantPlaying_ && !Ended();
  Rewind(move);
  if (!wantPlaying_) return;
  QueueFreeBuffers();
  alSourcePlay(source());
}

// With nothing queued, the source's own mark is where the next buffer would start.
int64_t OpenAlStream::HeardMark() {
  OpenAlDevice::Lock lock(device());
  if (Ended()) return -1;
  int64_t into = 0;
  const Queued* heard = Heard(&into);
  return heard ? heard->mark : source_->Mark();
}

void OpenAlStream::setRepeat(bool repeat) {
  OpenAlDevice::Lock lock(device());
  repeat_ = repeat;
}

int OpenAlStream::getLength() { return static_cast<int>(std::min<int64_t>(source_->getLength(), INT_MAX)); }

// The frame is the heard buffer's start plus the offset into it, or the decode position when
// nothing is queued. With a 10000-frame looping source, a buffer starting at 8000 and heard 3000
// in gives 11000 % 10000 = 1000.
int OpenAlStream::getPosition() {
  OpenAlDevice::Lock lock(device());
  if (Ended()) return 0;
  int64_t into = 0;
  const Queued* heard = Heard(&into);
  int64_t position = heard ? heard->start + into : decodePosition_;
  // A buffer that spans the loop point counts on past the last frame.
  const int64_t length = source_->getLength();
  if (length > 0) position %= length;
  return static_cast<int>(std::min<int64_t>(position, INT_MAX));
}

void OpenAlStream::Refill() {
  if (!wantPlaying_) return;
  // Unqueuing first lets this pass refill the buffers just played.
  UnqueueFinished();
  QueueFreeBuffers();
  if (SourceState() != AL_STOPPED) return;
  if (queued_.empty()) {
    wantPlaying_ = false;  // played to the end
    return;
  }
  alSourcePlay(source());  // ran dry before this pass: carry on
}

// Decoding ran out and the source then played its last buffer.
bool OpenAlStream::Ended() const { return decodedToEnd_ && SourceState() == AL_STOPPED; }

// The source's offset counts from the first buffer still queued, so subtracting lengths in order
// finds the buffer. An offset of 10000 over two 8192-frame buffers lands 1808 frames into the
// second.
const OpenAlStream::Queued* OpenAlStream::Heard(int64_t* into) const {
  ALint offset = 0;
  alGetSourcei(source(), AL_SAMPLE_OFFSET, &offset);
  *into = offset;
  for (const Queued& queued : queued_) {
    if (*into < queued.frames) return &queued;
    *into -= queued.frames;
  }
  return nullptr;
}

// Rewinding the source marks all its buffers as processed, so detaching them with AL_BUFFER 0
// succeeds. decodedToEnd_ clears so Ended stays false until the decoder runs out again.
void OpenAlStream::Rewind(const std::function<int64_t(StreamSource&)>& move) {
  alSourceRewind(source());
  alSourcei(source(), AL_BUFFER, 0);
  for (const Queued& queued : queued_) free_.push_back(queued.buffer);
  queued_.clear();
  decodePosition_ = move(*source_);
  decodedToEnd_ = false;
}

// Takes no more than the source reports played, nor more than queued_ tracks.
void OpenAlStream::UnqueueFinished() {
  ALint processed = 0;
  alGetSourcei(source(), AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queued_.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source(), 1, &buffer);
    free_.push_back(buffer);
    queued_.pop_front();
  }
}

// Stops at the first buffer the decoder cannot fill, which stays free.
void OpenAlStream::QueueFreeBuffers() {
  while (!free_.empty()) {
    Queued queued{free_.back(), 0, 0, 0};
    if (!FillBuffer(queued.buffer, &queued)) return;
    alSourceQueueBuffers(source(), 1, &queued.buffer);
    free_.pop_back();
    queued_.push_back(queued);
  }
}

// With repeat on and 3000 frames left, it reads 3000, gets 0, calls LoopBack and fills the
// remaining 5192 from the loop point. rewound stops a source with nothing after LoopBack from
// spinning forever. Once at the end with repeat off, later calls read 0 and return false.
bool OpenAlStream::FillBuffer(ALuint buffer, Queued* queued) {
  queued->start = decodePosition_;
  queued->mark = source_->Mark();
  size_t filled = 0;
  bool rewound = false;
  decodedToEnd_ = false;
  while (filled < kBufferFrames) {
    const size_t got = source_->readStereo(scratch_.data() + 2 * filled, kBufferFrames - filled);
    if (got > 0) {
      filled += got;
      decodePosition_ += static_cast<int64_t>(got);
      rewound = false;
      continue;
    }
    // Nothing after a rewind means nothing to loop.
    if (!repeat_ || rewound) {
      decodedToEnd_ = true;
      break;
    }
    decodePosition_ = source_->LoopBack();
    rewound = true;
  }
  if (filled == 0) return false;
  // The byte size counts two floats per frame.
  alBufferData(buffer, kStereoFloatFormat, scratch_.data(), static_cast<ALsizei>(2 * filled * sizeof(float)), rate_);
  queued->frames = static_cast<int64_t>(filled);
  return true;
}

}  // namespace platform
