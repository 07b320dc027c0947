/*
 * Drives the parent entity's position, angle, opacity and scales from per-channel key tracks on
 * one clock. SetKey appends keys unsorted, a later key at an existing time replacing the earlier;
 * PrepareKeys, run by Play and Resume, sorts each track and clips it at time 0. Update moves
 * currentTime_ by dt, steps each track's index between neighbouring keys and writes the held or
 * interpolated value; at either end the mode turns it round, loops it or stops it.
 */
#include "scene/CAnimationEffector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Tamberin/Core/Log/CGameLog.h"

namespace OrrinFramework {

CAnimationEffector::CAnimationEffector()
    : channels_{Channel(&CAnimationEffector::ApplyX),     Channel(&CAnimationEffector::ApplyY),
                Channel(&CAnimationEffector::ApplyAngle), Channel(&CAnimationEffector::ApplyOpacity),
                Channel(&CAnimationEffector::ApplyScale), Channel(&CAnimationEffector::ApplyScaleX),
                Channel(&CAnimationEffector::ApplyScaleY)} {
  // Stopped until Play or Resume calls Go.
  CEntity::Stop();
}

CAnimationEffector::~CAnimationEffector() = default;

// Channels are numbered from 1 in the constructor's order; any other number is logged with the
// operation's name and yields null.
CAnimationEffector::Channel* CAnimationEffector::FindChannel(int channel, const char* operation) {
  if (channel >= 1 && channel <= kChannelCount) return &channels_[channel - 1];
  Tamberin::CGameLog::Instance().Warning(std::string(operation) + ": no channel " + std::to_string(channel));
  return nullptr;
}

// positions maps each time to the index of its latest key; a second key at a time already present
// takes over the slot, and the earlier one counts as replaced.
void CAnimationEffector::Channel::Place(size_t i) {
  const float time = keys[i].first;
  // No time equals it, so it replaces none; kept out, as all in one bucket such times would make
  // each search a scan.
  if (std::isnan(time)) return;
  const auto [position, added] = positions.try_emplace(time, i);
  if (added) return;
  position->second = i;
  ++replaced;
}

// A key is kept unless a later key with the same time took its slot; a NaN-timed key has no slot
// and is kept.
bool CAnimationEffector::Channel::Kept(size_t i) const {
  const auto position = positions.find(keys[i].first);
  return position == positions.end() || position->second == i;
}

std::vector<CAnimationEffector::Key> CAnimationEffector::Channel::KeptKeys() const {
  std::vector<Key> kept;
  kept.reserve(keys.size() - replaced);
  for (size_t i = 0; i < keys.size(); ++i)
    if (Kept(i)) kept.push_back(keys[i]);
  return kept;
}

// Compacts the track to its kept keys, in their order, and rebuilds positions, since the indices
// shift.
void CAnimationEffector::Channel::DropReplaced() {
  if (replaced == 0) return;
  keys = KeptKeys();
  Index();
}

void CAnimationEffector::Channel::Index() {
  positions.clear();
  replaced = 0;
  for (size_t i = 0; i < keys.size(); ++i) Place(i);
}

void CAnimationEffector::DropReplacedKeys() {
  for (Channel& channel : channels_) channel.DropReplaced();
}

void CAnimationEffector::SetKey(int channel, float time, float value) {
  Channel* found = FindChannel(channel, "SetKey");
  if (!found) return;
  found->keys.emplace_back(time, value);
  found->Place(found->keys.size() - 1);
  // Compaction runs once replaced keys outnumber half the track: with 4 keys and 3 replaced, 3 >
  // 2, so the track shrinks to 1.
  if (found->replaced > found->keys.size() / 2) found->DropReplaced();
  if (time > duration_) duration_ = time;
}

void CAnimationEffector::EraseAllKeys() {
  for (Channel& channel : channels_) {
    channel.index = -1;
    channel.keys.clear();
    channel.Index();
  }
}

void CAnimationEffector::SetSmoothMode(int channel, bool smooth) {
  if (Channel* found = FindChannel(channel, "SetSmoothMode")) found->smooth = smooth;
}

bool CAnimationEffector::IsSmoothMode(int channel) const {
  return channel >= 1 && channel <= kChannelCount && channels_[channel - 1].smooth;
}

// In stored order, which is sorted by time only if no SetKey came after the last PrepareKeys.
std::vector<std::pair<float, float>> CAnimationEffector::GetKeys(int channel) const {
  if (channel < 1 || channel > kChannelCount) return {};
  return channels_[channel - 1].KeptKeys();
}

// Play restarts from the end that matches the direction; Resume keeps currentTime_ and the
// indices.
void CAnimationEffector::Play() {
  if (!GetParent()) return;
  PrepareKeys();
  if (mode_ & kBackwards)
    SetToFinish();
  else
    SetToStart();
  Go();
}

void CAnimationEffector::Resume() {
  if (!GetParent()) return;
  PrepareKeys();
  Go();
}

void CAnimationEffector::SetToStart() {
  DropReplacedKeys();
  for (Channel& channel : channels_) {
    // Index -1 means before the first key; Update moves it to 0 once the clock reaches that key.
    channel.index = -1;
    if (!channel.keys.empty()) Apply(channel, channel.keys.front().second);
  }
  currentTime_ = 0.0f;
  Stop();
}

void CAnimationEffector::SetToFinish() {
  DropReplacedKeys();
  for (Channel& channel : channels_) {
    // An index equal to the count means past the last key, the backwards counterpart of -1.
    channel.index = int(channel.keys.size());
    if (!channel.keys.empty()) Apply(channel, channel.keys.back().second);
  }
  currentTime_ = duration_;
  Stop();
}

void CAnimationEffector::PrepareKeys() {
  DropReplacedKeys();
  for (Channel& channel : channels_) {
    std::vector<Key>& keys = channel.keys;
    if (keys.empty()) continue;
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.first < b.first; });
    // Keys before the first one at or after 0 are dropped; if that one is later than 0, the last
    // negative key becomes a key at 0. For (-2, 0) and (2, 10): w = 0 + 2 * 10 / 4 = 5, giving (0,
    // 5), (2, 10).
    const auto found = std::find_if(keys.begin(), keys.end(), [](const Key& key) { return key.first >= 0.0f; });
    // All keys negative, or none negative: nothing is clipped.
    if (found == keys.end() || found == keys.begin()) continue;
    if (found->first > 0.0f) {
      // The track starts at 0 with the value the line between the neighbours has there.
      Key& previous = *(found - 1);
      const float w = previous.second + (0.0f - previous.first) * (found->second - previous.second) /
                                            (found->first - previous.first);
      previous = Key(0.0f, w);
      keys.erase(keys.begin(), found - 1);
    } else {
      keys.erase(keys.begin(), found);
    }
  }
  // Sorted and clipped, the keys stand elsewhere.
  for (Channel& channel : channels_) channel.Index();
}

void CAnimationEffector::Update(float dt) {
  if (!GetParent()) return;
  DropReplacedKeys();
  if (!(mode_ & kBackwards)) {
    currentTime_ += dt;
    // The overshoot past duration_ is not carried over: each end case resets the clock.
    if (currentTime_ > duration_) {
      ReachEnd();
      return;
    }
    for (Channel& channel : channels_)
      if (channel.index == -1 && !channel.keys.empty() && channel.keys.front().first <= currentTime_)
        channel.index = 0;
    for (Channel& channel : channels_) StepForwards(channel);
  } else {
    currentTime_ -= dt;
    if (currentTime_ < 0.0f) {
      ReachStart();
      return;
    }
    for (Channel& channel : channels_) {
      const int count = int(channel.keys.size());
      if (count >= 1 && channel.index == count && channel.keys.back().first >= currentTime_)
        channel.index = count - 1;
    }
    for (Channel& channel : channels_) StepBackwards(channel);
  }
}

// Holds key i's value, or with smooth set interpolates toward key i + 1: keys (0, 0) and (2, 10)
// at time 0.5 give 2.5. At most one key is crossed per call, so a frame that skips several keys
// catches up over the next frames; at the last key the track stops changing.
void CAnimationEffector::StepForwards(Channel& channel) {
  const int i = channel.index;
  if (i < 0 || i >= int(channel.keys.size()) - 1) return;
  const Key& key = channel.keys[size_t(i)];
  const Key& next = channel.keys[size_t(i) + 1];
  float v = key.second;
  if (channel.smooth) v += (currentTime_ - key.first) * (next.second - key.second) / (next.first - key.first);
  Apply(channel, v);
  if (next.first <= currentTime_) {
    channel.index = i + 1;
    Apply(channel, next.second);
  }
}

// The mirror of StepForwards, moving toward key i - 1; at index 0 the track stops changing.
void CAnimationEffector::StepBackwards(Channel& channel) {
  const int i = channel.index;
  if (i <= 0 || i >= int(channel.keys.size())) return;
  const Key& key = channel.keys[size_t(i)];
  const Key& previous = channel.keys[size_t(i) - 1];
  float v = key.second;
  if (channel.smooth) v += (currentTime_ - key.first) * (previous.second - key.second) / (previous.first - key.first);
  Apply(channel, v);
  if (previous.first >= currentTime_) {
    channel.index = i - 1;
    Apply(channel, previous.second);
  }
}

void CAnimationEffector::ReachEnd() {
  if (mode_ & kBackAndForth) {
    // Turns round at the end: any other mode bits are cleared, and the clock restarts from
    // duration_ running backwards.
    mode_ = kBackwards | kBackAndForth;
    SetToFinish();
    Go();
  } else if (mode_ & kLoop) {
    SetToStart();
    Go();
  } else {
    for (Channel& channel : channels_)
      if (!channel.keys.empty()) Apply(channel, channel.keys.back().second);
    currentTime_ = duration_;
    Stop();
    if (destroysOnEnd_) Destroy();
  }
}

void CAnimationEffector::ReachStart() {
  // Back at 0, back-and-forth turns forwards again, while a backwards loop restarts from the end.
  if (mode_ & kBackAndForth) {
    mode_ = kBackAndForth;
    SetToStart();
    Go();
  } else if (mode_ & kLoop) {
    SetToFinish();
    Go();
  } else {
    for (Channel& channel : channels_)
      if (!channel.keys.empty()) Apply(channel, channel.keys.front().second);
    currentTime_ = 0.0f;
    Stop();
    if (destroysOnEnd_) Destroy();
  }
}

void CAnimationEffector::ApplyX(float v) {
  // Bit 0 of screenCoordinates_ chooses the screen-position setter over SetX; ApplyY does the
  // same.
  if (screenCoordinates_ & 1)
    GetParent()->SetScrX(v);
  else
    GetParent()->SetX(v);
}

void CAnimationEffector::ApplyY(float v) {
  if (screenCoordinates_ & 1)
    GetParent()->SetScrY(v);
  else
    GetParent()->SetY(v);
}

void CAnimationEffector::ApplyAngle(float v) { GetParent()->SetAngle(v); }
void CAnimationEffector::ApplyOpacity(float v) { GetParent()->SetOpacity(v); }
void CAnimationEffector::ApplyScale(float v) { GetParent()->SetScale(v); }
void CAnimationEffector::ApplyScaleX(float v) { GetParent()->SetScaleX(v); }
void CAnimationEffector::ApplyScaleY(float v) { GetParent()->SetScaleY(v); }

}  // namespace OrrinFramework
