/*
 * Wraps a platform sound back end. Each load or open turns a named file into bytes through the
 * Bytes helper, hands them to the back end and reports failures to the log. The backEnd_ pointer,
 * set by Start and cleared by Stop, gates every call. noSound_ makes sample and stream loads
 * return a dummy handle. Streams that decode from a fetched file keep that buffer in streams_
 * until StreamClose or Stop gives it back.
 */
#include "engine/Interface/velaSound.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

namespace {

// The bytes an operation decodes: the caller's, or for size 0 the file the data names, fetched
// and given back when this goes unless kept.
class Bytes {
 public:
  // A nonzero size means data is the caller's bytes, used as they are. Size 0 means data is a file
  // name that Resource_Fetch reads into a buffer and measures into size_; a failed fetch leaves
  // data_ null, which every caller tests.
  Bytes(VELA& files, const void* data, uint32_t size) : files_(files), data_(data), size_(size) {
    if (size) return;
    fetched_ = files.Resource_Fetch(static_cast<const char*>(data), &size_);
    data_ = fetched_;
  }
  // Gives back only a buffer it still owns, so Keep() turns the discard off.
  ~Bytes() {
    if (fetched_) files_.Resource_Discard(fetched_);
  }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;

  const void* data() const { return data_; }
  uint32_t size() const { return size_; }
  // The fetched buffer, now the caller's to give back; null when the bytes were the caller's.
  void* Keep() { return std::exchange(fetched_, nullptr); }

 private:
  VELA& files_;
  const void* data_;
  uint32_t size_;
  void* fetched_ = nullptr;
};

// Scales 0-100 to 0.0-1.0 and -100-100 to -1.0-1.0: 75 becomes 0.75.
float Level(int value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

void velaSound::Start(platform::SoundBackEnd& backEnd, int sampleRate) {
  backEnd_ = &backEnd;
  // backEnd_ is set even when Open fails, so Loaded() is true in no-sound mode and calls still
  // reach the back end.
  noSound_ = !backEnd.Open(sampleRate);
  if (noSound_) {
    log_.WriteLine("BASS Init failed, using no sound");
    return;
  }
  log_.WriteLine("Sound Device: " + backEnd.DeviceName());
  log_.WriteLine("Sample rate: " + std::to_string(sampleRate) + "\n");
}

void velaSound::Stop() {
  if (!backEnd_) return;
  backEnd_->Close();
  backEnd_ = nullptr;
  // Cleared so the next Start decides no-sound afresh; the stream buffers are given back only
  // after the back end has closed.
  noSound_ = false;
  for (const FetchedStream& listed : streams_) files_.Resource_Discard(listed.buffer);
  streams_.clear();
}

void velaSound::ApplyVolumes(int effect, int music, int stream) {
  if (!backEnd_) return;
  backEnd_->SetGroupVolume(platform::SoundBackEnd::Group::Samples, Level(effect));
  backEnd_->SetGroupVolume(platform::SoundBackEnd::Group::Music, Level(music));
  backEnd_->SetGroupVolume(platform::SoundBackEnd::Group::Streams, Level(stream));
}

void velaSound::Advance(uint32_t milliseconds) {
  if (backEnd_) backEnd_->Advance(milliseconds);
}

velaSample velaSound::SampleLoad(const void* data, uint32_t size) {
  if (!backEnd_) return 0;
  // The dummy handle is returned before any fetch, so a named file is never read.
  if (noSound_) return kNoSoundHandle;
  Bytes bytes(files_, data, size);
  if (!bytes.data()) return 0;
  using Failure = platform::SoundBackEnd::SampleFailure;
  Failure failure = Failure::None;
  velaSample sample = 0;
  // An allocation failure inside the back end ends up as the same NoMemory report the back end can
  // give through failure.
  try {
    sample = backEnd_->LoadSample(bytes.data(), bytes.size(), kSampleVoices, &failure);
  } catch (const std::bad_alloc&) {
    failure = Failure::NoMemory;
  }
  if (failure == Failure::NoMemory) log_.PostError("Can't create sound effect: Not enough memory");
  if (failure == Failure::NotFinished) log_.PostError("Can't create sound effect");
  return sample;
}

void velaSound::SampleUnload(velaSample sample) {
  if (backEnd_) backEnd_->FreeSample(sample);
}

velaVoice velaSound::SamplePlay(velaSample sample) {
  if (!backEnd_) return 0;
  const velaVoice voice = backEnd_->SampleVoice(sample);
  backEnd_->Play(voice, true);
  return voice;
}

velaVoice velaSound::SamplePlayWithParams(velaSample sample, int volume, int pan, float pitch, bool loop) {
  if (!backEnd_) return 0;
  const velaVoice voice = backEnd_->SampleVoice(sample);
  // Frequency, volume, pan and loop are all set on the voice before it starts.
  backEnd_->SetFrequency(voice, Frequency(voice, pitch));
  backEnd_->SetVolume(voice, Level(volume));
  backEnd_->SetPan(voice, Level(pan));
  backEnd_->SetLoop(voice, loop);
  backEnd_->Play(voice, true);
  return voice;
}

velaModule velaSound::ModuleLoad(const void* data, uint32_t size) {
  if (!backEnd_) return 0;
  // The module is read whole now: a fetched file is given back at once.
  const Bytes bytes(files_, data, size);
  if (!bytes.data()) return 0;
  velaModule module = 0;
  try {
    module = backEnd_->LoadModule(bytes.data(), bytes.size());
  } catch (const std::bad_alloc&) {
    module = 0;
  }
  if (!module) log_.PostError("Can't load music");
  return module;
}

void velaSound::ModuleUnload(velaModule module) {
  if (backEnd_) backEnd_->FreeModule(module);
}

velaVoice velaSound::ModulePlay(velaModule module, bool loop, int volume, int order, int row) {
  // A negative order count means no usable module: the answer is 0 and the position is left
  // untouched.
  if (!backEnd_ || backEnd_->ModuleOrders(module) < 0) return 0;
  int currentOrder = 0;
  int currentRow = 0;
  backEnd_->ModulePosition(module, &currentOrder, &currentRow);
  // With the current position at order 3, row 10, a call with order -1 and row 5 seeks to order 3,
  // row 5.
  backEnd_->SetModulePosition(module, order == -1 ? currentOrder : order, row == -1 ? currentRow : row);
  backEnd_->SetVolume(module, Level(volume));
  backEnd_->SetPan(module, 0.0f);
  backEnd_->SetLoop(module, loop);
  backEnd_->Play(module, false);
  return module;
}

void velaSound::ModuleSetAmplify(velaModule module, int amplify) {
  if (backEnd_) backEnd_->SetModuleAmplify(module, amplify);
}

int velaSound::ModuleGetAmplify(velaModule module) { return backEnd_ ? backEnd_->ModuleAmplify(module) : -1; }

int velaSound::ModuleGetLength(velaModule module) { return backEnd_ ? backEnd_->ModuleOrders(module) : -1; }

void velaSound::ModuleSetPos(velaModule module, int order, int row) {
  if (backEnd_) backEnd_->SetModulePosition(module, order, row);
}

bool velaSound::ModuleGetPos(velaModule module, int* order, int* row) {
  int heardOrder = 0;
  int heardRow = 0;
  // On failure the outputs are left untouched; either pointer may be null.
  if (!backEnd_ || !backEnd_->ModulePosition(module, &heardOrder, &heardRow)) return false;
  if (order) *order = heardOrder;
  if (row) *row = heardRow;
  return true;
}

void velaSound::ModuleSetInstrVolume(velaModule module, int instrument, int volume) {
  if (backEnd_) backEnd_->SetModuleInstrumentVolume(module, instrument, volume);
}

int velaSound::ModuleGetInstrVolume(velaModule module, int instrument) {
  return backEnd_ ? backEnd_->ModuleInstrumentVolume(module, instrument) : -1;
}

void velaSound::ModuleSetChannelVolume(velaModule module, int channel, int volume) {
  if (backEnd_) backEnd_->SetModuleChannelVolume(module, channel, volume);
}

int velaSound::ModuleGetChannelVolume(velaModule module, int channel) {
  return backEnd_ ? backEnd_->ModuleChannelVolume(module, channel) : -1;
}

velaStream velaSound::StreamOpen(const void* data, uint32_t size) {
  if (!backEnd_) return 0;
  if (noSound_) return kNoSoundHandle;
  Bytes bytes(files_, data, size);
  if (!bytes.data()) return 0;
  velaStream stream = 0;
  try {
    // Room in the list first: nothing may fail once the stream exists.
    streams_.reserve(streams_.size() + 1);
    stream = backEnd_->OpenStream(bytes.data(), bytes.size());
  } catch (const std::bad_alloc&) {
    stream = 0;
  }
  if (!stream) {
    log_.PostError("Can't load stream");
    return 0;
  }
  // The stream decodes from the fetched file as it plays: it stays until the stream closes.
  if (void* fetched = bytes.Keep()) streams_.push_back({stream, fetched});
  return stream;
}

void velaSound::StreamClose(velaStream stream) {
  if (!backEnd_) return;
  // The stream goes first: until then its refills read the buffer.
  backEnd_->FreeStream(stream);
  auto listed = std::find_if(streams_.begin(), streams_.end(),
                             [stream](const FetchedStream& s) { return s.stream == stream; });
  // Streams over caller bytes are not listed and end here, once the back end has freed them.
  if (listed == streams_.end()) return;
  files_.Resource_Discard(listed->buffer);
  streams_.erase(listed);
}

velaVoice velaSound::StreamStart(velaStream stream, bool loop, int volume) {
  if (!backEnd_) return 0;
  backEnd_->SetVolume(stream, Level(volume));
  backEnd_->SetPan(stream, 0.0f);
  backEnd_->SetLoop(stream, loop);
  backEnd_->Play(stream, true);
  // A stream's handle doubles as its voice.
  return stream;
}

void velaSound::VoiceSetPan(velaVoice voice, int pan) {
  if (backEnd_) backEnd_->SetPan(voice, Level(pan));
}

void velaSound::VoiceSetVolume(velaVoice voice, int volume) {
  if (backEnd_) backEnd_->SetVolume(voice, Level(volume));
}

void velaSound::VoiceSetPitch(velaVoice voice, float pitch) {
  if (backEnd_) backEnd_->SetFrequency(voice, Frequency(voice, pitch));
}

void velaSound::VoicePause(velaVoice voice) {
  if (backEnd_) backEnd_->Pause(voice);
}

void velaSound::VoiceResume(velaVoice voice) {
  if (backEnd_) backEnd_->Play(voice, false);
}

void velaSound::VoiceStop(velaVoice voice) {
  if (backEnd_) backEnd_->Stop(voice);
}

void velaSound::PauseAll() {
  if (backEnd_) backEnd_->PauseOutput();
}

void velaSound::ResumeAll() {
  if (backEnd_) backEnd_->ResumeOutput();
}

void velaSound::StopAll() {
  if (backEnd_) backEnd_->StopAll();
}

bool velaSound::VoiceIsPlaying(velaVoice voice) { return backEnd_ && backEnd_->IsPlaying(voice); }

float velaSound::VoiceGetLength(velaVoice voice) {
  return backEnd_ ? static_cast<float>(backEnd_->Length(voice)) : -1.0f;
}

float velaSound::VoiceGetPos(velaVoice voice) {
  return backEnd_ ? static_cast<float>(backEnd_->Position(voice)) : -1.0f;
}

void velaSound::VoiceSetPos(velaVoice voice, float seconds) {
  if (backEnd_) backEnd_->SetPosition(voice, seconds);
}

void velaSound::VoiceSlide(velaVoice voice, float time, int volume, int pan, float pitch) {
  if (!backEnd_) return;
  // Whole milliseconds, within what the back end counts; no time at all for nonsense.
  const double ms = std::trunc(double(time) * 1000.0);
  // 1.2345 s becomes 1234 ms. Negative times and NaN give 0, because the comparison is false for
  // NaN. Huge times stop at UINT32_MAX.
  const uint32_t length = ms > 0.0 ? uint32_t(std::min(ms, double(UINT32_MAX))) : 0;
  // Pitch -1 sends frequency 0 instead of a computed one.
  backEnd_->Slide(voice, length, Level(volume), Level(pan), pitch == -1.0f ? 0 : Frequency(voice, pitch));
}

bool velaSound::VoiceIsSliding(velaVoice voice) { return backEnd_ && backEnd_->IsSliding(voice); }

int velaSound::Frequency(velaVoice voice, float pitch) {
  // Pitch 1.5 on a voice with a native frequency of 44100 gives 66150.
  const double frequency = std::trunc(double(pitch) * backEnd_->NativeFrequency(voice));
  // Far beyond any output's range, but still an int.
  constexpr double kCeiling = 1 << 30;
  // Non-positive values and NaN give 0; the ceiling of 2^30 keeps the conversion to int defined.
  return frequency > 0.0 ? int(std::min(frequency, kCeiling)) : 0;
}
