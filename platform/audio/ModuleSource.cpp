#include "platform/audio/ModuleSource.h"

#include <xmp.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

xmp_module& ModuleOf(char* context) {
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  return *info.mod;
}

}  // namespace

std::shared_ptr<ModuleSource> ModuleSource::Load(const void* data, size_t size) {
  if (!data || size == 0 || size > kMaxBytes) return nullptr;
  xmp_context context = xmp_create_context();
  if (!context) return nullptr;
  // Owned from here on, so the context goes whatever fails below.
  std::shared_ptr<ModuleSource> source(new ModuleSource(context));
  if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) != 0) return nullptr;

  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const xmp_module& module = *info.mod;
  if (module.len < 1 || info.num_sequences < 1) return nullptr;
  source->length_ = int64_t(std::max(0, info.seq_data[0].duration)) * kRate / 1000;
  source->channelVolumes_.assign(static_cast<size_t>(module.chn), 100);
  source->instrumentVolumes_.assign(static_cast<size_t>(module.ins), 100);
  for (int i = 0; i < module.ins; ++i) {
    std::vector<int> volumes;
    for (int k = 0; k < module.xxi[i].nsm; ++k) volumes.push_back(module.xxi[i].sub[k].vol);
    source->defaultVolumes_.push_back(std::move(volumes));
  }
  source->Restart();
  source->RenderTick();
  if (source->pending_.empty()) return nullptr;
  return source;
}

ModuleSource::ModuleSource(char* context) : context_(context) {}

// Ends the player and releases the module as well.
ModuleSource::~ModuleSource() { xmp_free_context(context_); }

void ModuleSource::getFormat(int& channelCount, int& sampleRate) const {
  channelCount = 2;
  sampleRate = kRate;
}

int64_t ModuleSource::getLength() const { return length_; }

size_t ModuleSource::readStereo(float* stereo, size_t frames) {
  size_t done = 0;
  while (done < frames && !atEnd_ && pendingRead_ < pending_.size()) {
    const size_t floats = std::min(2 * (frames - done), pending_.size() - pendingRead_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingRead_), floats, stereo + 2 * done);
    pendingRead_ += floats;
    done += floats / 2;
    if (pendingRead_ == pending_.size()) RenderTick();
  }
  return done;
}

int64_t ModuleSource::seek(int64_t frame) {
  Restart();
  if (frame > 0) xmp_seek_time(context_, static_cast<int>(std::min<int64_t>(frame * 1000 / kRate, INT_MAX)));
  RenderTick();
  return pendingStart_;
}

int64_t ModuleSource::LoopBack() {
  if (!atEnd_ || pending_.empty()) return seek(0);
  // The player has gone on to the restart position already: its first tick is pending.
  atEnd_ = false;
  ++loops_;
  return pendingStart_;
}

int64_t ModuleSource::Mark() const { return pendingMark_; }

int ModuleSource::Orders() const { return ModuleOf(context_).len; }

bool ModuleSource::HasPosition(int order, int row) const {
  const xmp_module& module = ModuleOf(context_);
  if (order < 0 || order >= module.len || row < 0) return false;
  const int pattern = module.xxo[order];
  return pattern < module.pat && row < module.xxp[pattern]->rows;
}

int64_t ModuleSource::SeekRow(int order, int row) {
  Restart();
  if (order > 0) {
    xmp_set_position(context_, order);
    // A row is set within the order being played: play into it first.
    if (row > 0) xmp_play_frame(context_);
  }
  if (row > 0) xmp_set_row(context_, row);
  RenderTick();
  return pendingStart_;
}

void ModuleSource::SetAmplify(int amplify) {
  amplify_ = std::clamp(amplify, 0, 100);
  // The library's own level is amplification 1 at volume 100. Up to 50 the volume rises from 0 to
  // that level (volume = 2 x amplify); above it the amplification doubles and the volume starts
  // again from half (volume = amplify), up to twice the library's level at 100.
  const bool doubled = amplify_ > 50;
  xmp_set_player(context_, XMP_PLAYER_AMP, doubled ? 2 : 1);
  xmp_set_player(context_, XMP_PLAYER_VOLUME, doubled ? amplify_ : 2 * amplify_);
}

void ModuleSource::SetChannelVolume(int channel, int volume) {
  if (channel < 0 || channel >= static_cast<int>(channelVolumes_.size())) return;
  channelVolumes_[static_cast<size_t>(channel)] = std::clamp(volume, 0, 100);
  xmp_channel_vol(context_, channel, channelVolumes_[static_cast<size_t>(channel)]);
}

int ModuleSource::ChannelVolume(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(channelVolumes_.size())) return -1;
  return channelVolumes_[static_cast<size_t>(channel)];
}

void ModuleSource::SetInstrumentVolume(int instrument, int volume) {
  if (instrument < 0 || instrument >= static_cast<int>(instrumentVolumes_.size())) return;
  const size_t i = static_cast<size_t>(instrument);
  instrumentVolumes_[i] = std::clamp(volume, 0, 100);
  // The module's own volumes of the instrument's samples, which its next note starts with.
  xmp_instrument& loaded = ModuleOf(context_).xxi[instrument];
  for (size_t k = 0; k < defaultVolumes_[i].size(); ++k)
    loaded.sub[k].vol = defaultVolumes_[i][k] * instrumentVolumes_[i] / 100;
}

int ModuleSource::InstrumentVolume(int instrument) const {
  if (instrument < 0 || instrument >= static_cast<int>(instrumentVolumes_.size())) return -1;
  return instrumentVolumes_[static_cast<size_t>(instrument)];
}

void ModuleSource::Restart() {
  xmp_end_player(context_);
  pending_.clear();
  pendingRead_ = 0;
  loops_ = 0;
  atEnd_ = false;
  if (xmp_start_player(context_, kRate, 0) != 0) return;
  SetAmplify(amplify_);
  for (size_t channel = 0; channel < channelVolumes_.size(); ++channel)
    xmp_channel_vol(context_, static_cast<int>(channel), channelVolumes_[channel]);
}

void ModuleSource::RenderTick() {
  pending_.clear();
  pendingRead_ = 0;
  if (xmp_play_frame(context_) != 0) {
    atEnd_ = true;
    return;
  }
  xmp_frame_info info;
  xmp_get_frame_info(context_, &info);
  const auto* samples = static_cast<const int16_t*>(info.buffer);
  const size_t count = static_cast<size_t>(std::max(0, info.buffer_size)) / sizeof(int16_t) & ~size_t(1);
  pending_.resize(count);
  for (size_t i = 0; i < count; ++i) pending_[i] = static_cast<float>(samples[i]) / 32768.0f;
  // The time given is at the tick's end.
  pendingStart_ = std::max<int64_t>(0, (int64_t(info.time) * 1000 - info.frame_time) * kRate / 1000000);
  pendingMark_ = int64_t(info.pos) * kMarkRow + info.row;
  if (info.loop_count > loops_) atEnd_ = true;
}

}  // namespace platform
