/*
 * Keeps every sample, stream and module the engine loads in maps keyed by handles from one
 * counter, so no two ever share a handle while they live. voices_ holds the playable voices of all
 * three kinds and is what every playback call looks up. Open must succeed before samples and
 * streams load; a module loads without a device, but then gets no stream and no voice. A module's
 * handle doubles as its voice's handle, which is how FreeModule and the voice calls reach it.
 * Module settings go through OnModule, so they change the source under the lock the audio thread
 * renders under.
 */
#include "platform/audio/OpenAlSoundBackEnd.h"

#include <algorithm>
#include <optional>

#include "platform/audio/OpenAlSound.h"

namespace platform {

// Uses the default device opener.
OpenAlSoundBackEnd::OpenAlSoundBackEnd() : OpenAlSoundBackEnd(OpenAlDevice::OpenDefault) {}

OpenAlSoundBackEnd::OpenAlSoundBackEnd(DeviceOpener opener) : opener_(std::move(opener)) {}

OpenAlSoundBackEnd::~OpenAlSoundBackEnd() { Close(); }

// A second Open keeps the device already open, whatever rate it asks for; the result only says
// whether a device is there.
bool OpenAlSoundBackEnd::Open(int sampleRate) {
  if (!device_) device_ = opener_(sampleRate);
  return device_ != nullptr;
}

void OpenAlSoundBackEnd::Close() {
  // Streams stop before anything else goes: the audio thread reads their callers' bytes.
  voices_.clear();
  modules_.clear();
  samples_.clear();
  device_.reset();
  // Voices made after reopening are not held by a pause from before.
  outputPaused_ = false;
}

// An empty name when no device is open.
std::string OpenAlSoundBackEnd::DeviceName() { return device_ ? device_->Name() : std::string(); }

// The volume is stored even when no voice of the group exists, because new voices start at
// GroupVolume; e.g. 1.5 is kept as 1.0 and -0.2 as 0.0.
void OpenAlSoundBackEnd::SetGroupVolume(Group group, float volume) {
  GroupVolume(group) = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [handle, entry] : voices_)
    if (entry.group == group) entry.voice.SetGroupVolume(GroupVolume(group));
}

// Hold skips voices that are not playing, so ResumeOutput restarts only those that were. The flag
// also makes a later Play hold its voice instead of sounding.
void OpenAlSoundBackEnd::PauseOutput() {
  outputPaused_ = true;
  for (auto& [handle, entry] : voices_) entry.voice.Hold();
}

void OpenAlSoundBackEnd::ResumeOutput() {
  outputPaused_ = false;
  for (auto& [handle, entry] : voices_) entry.voice.Release();
}

// Stop clears each voice's hold, and the flag goes down without Release, so nothing resumes later.
void OpenAlSoundBackEnd::StopAll() {
  outputPaused_ = false;
  for (auto& [handle, entry] : voices_) entry.voice.Stop();
}

// Moves each voice's slide on by time the caller measured; nothing here keeps a clock.
void OpenAlSoundBackEnd::Advance(uint32_t milliseconds) {
  for (auto& [handle, entry] : voices_) entry.voice.Advance(milliseconds);
}

// Decodes the whole file into one buffer that all of the sample's voices share. failure is written
// unconditionally, so it must point somewhere. It starts as Undecodable, which covers no device,
// maxVoices below 1 and unreadable bytes; a decode failure reports NotFinished or NoMemory.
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

// The sample's voices go first; the buffer is released with its entry once no voice's sound holds
// it.
void OpenAlSoundBackEnd::FreeSample(uint32_t sample) {
  auto found = samples_.find(sample);
  if (found == samples_.end()) return;
  for (uint32_t voice : found->second.voices) voices_.erase(voice);
  samples_.erase(found);
}

// At the cap, one voice first gives up its place. For example, with maxVoices 2 and voices {5, 9},
// where 5 is still busy and 9 is done, voice 9 goes. If both are busy, 5, the oldest, goes.
uint32_t OpenAlSoundBackEnd::SampleVoice(uint32_t handle) {
  auto found = samples_.find(handle);
  if (found == samples_.end()) return 0;
  Sample& sample = found->second;
  if (sample.voices.size() >= sample.maxVoices) {
    const uint32_t victim = Victim(sample);
    voices_.erase(victim);
    sample.voices.erase(std::find(sample.voices.begin(), sample.voices.end(), victim));
  }
  // Null when the device has no source left, and the caller then gets 0.
  std::shared_ptr<OpenAlSound> sound = OpenAlSound::Open(device_, sample.buffer);
  if (!sound) return 0;
  const uint32_t voice = NewHandle();
  voices_.emplace(voice,
                  Voice{OpenAlVoice(sound, sample.buffer->rate(), GroupVolume(Group::Samples)), Group::Samples, handle});
  // Appending keeps voices oldest first, which Victim's order depends on.
  sample.voices.push_back(voice);
  return voice;
}

// Called only at the cap, with maxVoices at least 1, so voices is never empty here.
uint32_t OpenAlSoundBackEnd::Victim(const Sample& sample) {
  for (uint32_t voice : sample.voices)
    if (!voices_.at(voice).voice.Busy()) return voice;
  return sample.voices.front();
}

// Reads the format before the source moves into the stream, so the voice learns its native rate.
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
  // Sample 0 marks a voice that belongs to no sample.
  voices_.emplace(handle, Voice{OpenAlVoice(stream, rate, GroupVolume(Group::Streams)), Group::Streams, 0});
  return handle;
}

// Only stream voices are erased here; a sample voice or a module handle passed in is left alone.
void OpenAlSoundBackEnd::FreeStream(uint32_t stream) {
  auto found = voices_.find(stream);
  if (found != voices_.end() && found->second.group == Group::Streams) voices_.erase(found);
}

// Without a device the module serves only queries and position changes. With a device, its stream
// plays as a Music voice under the module's own handle.
uint32_t OpenAlSoundBackEnd::LoadModule(const void* data, size_t size) {
  Module module{ModuleSource::Load(data, size), nullptr};
  if (!module.source) return 0;
  const uint32_t handle = NewHandle();
  if (device_) {
    module.stream = OpenAlStream::Open(device_, module.source);
    if (!module.stream) return 0;
    voices_.emplace(handle, Voice{OpenAlVoice(module.stream, ModuleSource::kRate, GroupVolume(Group::Music)),
                                  Group::Music, 0});
  }
  modules_.emplace(handle, std::move(module));
  return handle;
}

// Erasing the voice with the same handle drops the module's stream. A handle that names no module
// does nothing, even if it names a voice.
void OpenAlSoundBackEnd::FreeModule(uint32_t module) {
  if (!modules_.erase(module)) return;
  voices_.erase(module);
}

// Takes the lock only while a device is open.
template <class Result, class Use>
Result OpenAlSoundBackEnd::OnModule(uint32_t module, Result none, Use use) {
  auto found = modules_.find(module);
  if (found == modules_.end()) return none;
  std::optional<OpenAlDevice::Lock> lock;
  if (device_) lock.emplace(*device_);
  return use(*found->second.source);
}

// Wraps use so that it runs through the same lookup and lock, and returns a dummy 0.
template <class Use>
void OpenAlSoundBackEnd::OnModule(uint32_t module, Use use) {
  OnModule(module, 0, [&](ModuleSource& source) {
    use(source);
    return 0;
  });
}

// -1 when there is no module.
int OpenAlSoundBackEnd::ModuleOrders(uint32_t module) {
  return OnModule(module, -1, [](ModuleSource& source) { return source.Orders(); });
}

// A position the module does not have is refused before anything moves, and a missing module gives
// false the same way. With a stream, the seek runs inside Jump, so buffers decoded from the old
// place are dropped and playing goes on from the new row. The frame returned by SeekRow becomes
// the stream's decode position.
void OpenAlSoundBackEnd::SetModulePosition(uint32_t module, int order, int row) {
  if (!OnModule(module, false, [&](ModuleSource& source) { return source.HasPosition(order, row); })) return;
  Module& entry = modules_.at(module);
  if (!entry.stream) {
    entry.source->SeekRow(order, row);
    return;
  }
  entry.stream->Jump([&](StreamSource&) { return entry.source->SeekRow(order, row); });
}

// With a stream, the answer is the mark of the buffer being heard, not of where decoding has
// reached several buffers ahead. A mark is order * kMarkRow + row, so 3 * kMarkRow + 2 gives order
// 3, row 2.
bool OpenAlSoundBackEnd::ModulePosition(uint32_t module, int* order, int* row) {
  auto found = modules_.find(module);
  if (found == modules_.end()) return false;
  const int64_t mark = found->second.stream
                           ? found->second.stream->HeardMark()
                           : OnModule(module, int64_t(-1), [](ModuleSource& source) { return source.Mark(); });
  // -1 comes once the stream has played to its end, or when the source reports no mark.
  if (mark < 0) return false;
  *order = static_cast<int>(mark / ModuleSource::kMarkRow);
  *row = static_cast<int>(mark % ModuleSource::kMarkRow);
  return true;
}

void OpenAlSoundBackEnd::SetModuleAmplify(uint32_t module, int amplify) {
  OnModule(module, [&](ModuleSource& source) { source.SetAmplify(amplify); });
}

int OpenAlSoundBackEnd::ModuleAmplify(uint32_t module) {
  return OnModule(module, -1, [](ModuleSource& source) { return source.Amplify(); });
}

void OpenAlSoundBackEnd::SetModuleChannelVolume(uint32_t module, int channel, int volume) {
  OnModule(module, [&](ModuleSource& source) { source.SetChannelVolume(channel, volume); });
}

int OpenAlSoundBackEnd::ModuleChannelVolume(uint32_t module, int channel) {
  return OnModule(module, -1, [&](ModuleSource& source) { return source.ChannelVolume(channel); });
}

void OpenAlSoundBackEnd::SetModuleInstrumentVolume(uint32_t module, int instrument, int volume) {
  OnModule(module, [&](ModuleSource& source) { source.SetInstrumentVolume(instrument, volume); });
}

int OpenAlSoundBackEnd::ModuleInstrumentVolume(uint32_t module, int instrument) {
  return OnModule(module, -1, [&](ModuleSource& source) { return source.InstrumentVolume(instrument); });
}

// Passes the output's pause, so a voice started while paused is held and sounds on ResumeOutput.
// Like the calls below, it ignores unknown handles.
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

// In seconds; -1 for an unknown voice.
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
  // 0 is none and 1 the engine's handle for no output, also after the count wraps.
  if (nextHandle_ < 2) nextHandle_ = 2;
  return nextHandle_++;
}

// The pointer stays valid until that voice is erased, because map nodes do not move.
OpenAlVoice* OpenAlSoundBackEnd::Find(uint32_t voice) {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second.voice;
}

}  // namespace platform
