#include "platform/audio/OpenAlSoundBackEnd.h"

#include <algorithm>

#include "platform/audio/OpenAlSound.h"
#include "platform/audio/OpenAlStream.h"

namespace platform {

OpenAlSoundBackEnd::OpenAlSoundBackEnd() : OpenAlSoundBackEnd(OpenAlDevice::OpenDefault) {}

OpenAlSoundBackEnd::OpenAlSoundBackEnd(DeviceOpener opener) : opener_(std::move(opener)) {}

OpenAlSoundBackEnd::~OpenAlSoundBackEnd() { Close(); }

bool OpenAlSoundBackEnd::Open(int sampleRate) {
  if (!device_) device_ = opener_(sampleRate);
  return device_ != nullptr;
}

void OpenAlSoundBackEnd::Close() {
  // Streams stop before anything else goes: the audio thread reads their callers' bytes.
  voices_.clear();
  samples_.clear();
  device_.reset();
  outputPaused_ = false;
}

std::string OpenAlSoundBackEnd::DeviceName() { return device_ ? device_->Name() : std::string(); }

void OpenAlSoundBackEnd::SetGroupVolume(Group group, float volume) {
  GroupVolume(group) = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [handle, entry] : voices_)
    if (GroupOf(entry) == group) entry.voice.SetGroupVolume(GroupVolume(group));
}

void OpenAlSoundBackEnd::PauseOutput() {
  outputPaused_ = true;
  for (auto& [handle, entry] : voices_) entry.voice.Hold();
}

void OpenAlSoundBackEnd::ResumeOutput() {
  outputPaused_ = false;
  for (auto& [handle, entry] : voices_) entry.voice.Release();
}

void OpenAlSoundBackEnd::StopAll() {
  outputPaused_ = false;
  for (auto& [handle, entry] : voices_) entry.voice.Stop();
}

void OpenAlSoundBackEnd::Advance(uint32_t milliseconds) {
  for (auto& [handle, entry] : voices_) entry.voice.Advance(milliseconds);
}

uint32_t OpenAlSoundBackEnd::LoadSample(const void* data, size_t size, int maxVoices, SampleFailure* failure) {
  *failure = SampleFailure::Undecodable;
  if (!device_ || maxVoices < 1) return 0;
  SampleSourcePtr source = SampleSource::OpenMemory(data, size);
  if (!source) return 0;
  OpenAlBuffer::Failure why = OpenAlBuffer::Failure::None;
  std::shared_ptr<OpenAlBuffer> buffer = OpenAlBuffer::Decode(device_, *source, &why);
  if (!buffer) {
    *failure = why == OpenAlBuffer::Failure::NotFinished ? SampleFailure::NotFinished : SampleFailure::NoMemory;
    return 0;
  }
  *failure = SampleFailure::None;
  const uint32_t handle = NewHandle();
  samples_.emplace(handle, Sample{std::move(buffer), static_cast<size_t>(maxVoices), {}});
  return handle;
}

void OpenAlSoundBackEnd::FreeSample(uint32_t sample) {
  auto found = samples_.find(sample);
  if (found == samples_.end()) return;
  for (uint32_t voice : found->second.voices) voices_.erase(voice);
  samples_.erase(found);
}

uint32_t OpenAlSoundBackEnd::SampleVoice(uint32_t handle) {
  auto found = samples_.find(handle);
  if (found == samples_.end()) return 0;
  Sample& sample = found->second;
  if (sample.voices.size() >= sample.maxVoices) {
    const uint32_t victim = Victim(sample);
    voices_.erase(victim);
    sample.voices.erase(std::find(sample.voices.begin(), sample.voices.end(), victim));
  }
  std::shared_ptr<OpenAlSound> sound = OpenAlSound::Open(device_, sample.buffer);
  if (!sound) return 0;
  const uint32_t voice = NewHandle();
  voices_.emplace(voice, Voice{OpenAlVoice(sound, sample.buffer->rate(), GroupVolume(Group::Samples)), handle});
  sample.voices.push_back(voice);
  return voice;
}

uint32_t OpenAlSoundBackEnd::Victim(const Sample& sample) {
  for (uint32_t voice : sample.voices)
    if (!voices_.at(voice).voice.Busy()) return voice;
  return sample.voices.front();
}

uint32_t OpenAlSoundBackEnd::OpenStream(const void* data, size_t size) {
  if (!device_) return 0;
  SampleSourcePtr source = SampleSource::OpenMemory(data, size);
  if (!source) return 0;
  int channels = 0;
  int rate = 0;
  source->getFormat(channels, rate);
  std::shared_ptr<OpenAlStream> stream = OpenAlStream::Open(device_, std::move(source));
  if (!stream) return 0;
  const uint32_t handle = NewHandle();
  voices_.emplace(handle, Voice{OpenAlVoice(stream, rate, GroupVolume(Group::Streams)), 0});
  return handle;
}

void OpenAlSoundBackEnd::FreeStream(uint32_t stream) {
  auto found = voices_.find(stream);
  if (found != voices_.end() && found->second.sample == 0) voices_.erase(found);
}

void OpenAlSoundBackEnd::Play(uint32_t voice, bool restart) {
  if (OpenAlVoice* v = Find(voice)) v->Play(restart, outputPaused_);
}

void OpenAlSoundBackEnd::Pause(uint32_t voice) {
  if (OpenAlVoice* v = Find(voice)) v->Pause();
}

void OpenAlSoundBackEnd::Stop(uint32_t voice) {
  if (OpenAlVoice* v = Find(voice)) v->Stop();
}

void OpenAlSoundBackEnd::SetLoop(uint32_t voice, bool loop) {
  if (OpenAlVoice* v = Find(voice)) v->SetLoop(loop);
}

void OpenAlSoundBackEnd::SetVolume(uint32_t voice, float volume) {
  if (OpenAlVoice* v = Find(voice)) v->SetVolume(volume);
}

void OpenAlSoundBackEnd::SetPan(uint32_t voice, float pan) {
  if (OpenAlVoice* v = Find(voice)) v->SetPan(pan);
}

void OpenAlSoundBackEnd::SetFrequency(uint32_t voice, int frequency) {
  if (OpenAlVoice* v = Find(voice)) v->SetFrequency(frequency);
}

int OpenAlSoundBackEnd::NativeFrequency(uint32_t voice) {
  OpenAlVoice* v = Find(voice);
  return v ? v->NativeFrequency() : 0;
}

bool OpenAlSoundBackEnd::IsPlaying(uint32_t voice) {
  OpenAlVoice* v = Find(voice);
  return v && v->IsPlaying();
}

double OpenAlSoundBackEnd::Length(uint32_t voice) {
  OpenAlVoice* v = Find(voice);
  return v ? v->Length() : -1.0;
}

double OpenAlSoundBackEnd::Position(uint32_t voice) {
  OpenAlVoice* v = Find(voice);
  return v ? v->Position() : -1.0;
}

void OpenAlSoundBackEnd::SetPosition(uint32_t voice, double seconds) {
  if (OpenAlVoice* v = Find(voice)) v->SetPosition(seconds);
}

void OpenAlSoundBackEnd::Slide(uint32_t voice, uint32_t milliseconds, float volume, float pan, int frequency) {
  if (OpenAlVoice* v = Find(voice)) v->Slide(milliseconds, volume, pan, frequency);
}

bool OpenAlSoundBackEnd::IsSliding(uint32_t voice) {
  OpenAlVoice* v = Find(voice);
  return v && v->IsSliding();
}

uint32_t OpenAlSoundBackEnd::NewHandle() {
  if (nextHandle_ == 0) ++nextHandle_;
  return nextHandle_++;
}

OpenAlVoice* OpenAlSoundBackEnd::Find(uint32_t voice) {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second.voice;
}

}  // namespace platform
