// A tracker module (MOD, S3M, XM, IT and the rest libxmp knows) rendered tick by tick as a stream
// source. It ends where the module would loop; looping carries on at the module's own restart
// position. Its marks are order x 0x10000 + row of the tick the next frame belongs to. A change of
// place starts the player afresh, so no note rings on from before it.
//
// libxmp's player is not thread-safe: whoever renders it and whoever changes it share one lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/StreamSource.h"

namespace platform {

class ModuleSource final : public StreamSource {
 public:
  // The rate every module renders at.
  static constexpr int kRate = 44100;
  // Module files larger than this are refused unread.
  static constexpr size_t kMaxBytes = size_t(64) << 20;
  static constexpr int64_t kMarkRow = 0x10000;

  // Null when the bytes are no module libxmp can load; they may go once this returns.
  static std::shared_ptr<ModuleSource> Load(const void* data, size_t size);
  ~ModuleSource() override;
  ModuleSource(const ModuleSource&) = delete;
  ModuleSource& operator=(const ModuleSource&) = delete;

  void getFormat(int& channelCount, int& sampleRate) const override;
  // The module's computed duration up to where it would loop.
  int64_t getLength() const override;
  size_t readStereo(float* stereo, size_t frames) override;
  // To the start of the order that plays at that time.
  int64_t seek(int64_t frame) override;
  int64_t LoopBack() override;
  int64_t Mark() const override;

  int Orders() const;
  bool HasPosition(int order, int row) const;
  // To that row of that order (which HasPosition); returns the frame it landed on.
  int64_t SeekRow(int order, int row);

  // 0-100; 50 plays the module at the library's own level.
  void SetAmplify(int amplify);
  int Amplify() const { return amplify_; }
  // 0-100 over the module's own levels; -1 / ignored outside the module.
  void SetChannelVolume(int channel, int volume);
  int ChannelVolume(int channel) const;
  // Heard from the instrument's next note on.
  void SetInstrumentVolume(int instrument, int volume);
  int InstrumentVolume(int instrument) const;

 private:
  explicit ModuleSource(char* context);
  // A fresh player with the settings applied, nothing ringing; its first tick is not yet rendered.
  void Restart();
  // Renders the next tick into pending_.
  void RenderTick();

  char* context_;  // libxmp's context
  int64_t length_ = 0;
  int amplify_ = 50;
  std::vector<int> channelVolumes_;
  std::vector<int> instrumentVolumes_;
  std::vector<std::vector<int>> defaultVolumes_;  // of each instrument's samples, as loaded
  std::vector<float> pending_;  // the last tick rendered
  size_t pendingRead_ = 0;      // floats of it already read
  int64_t pendingStart_ = 0;    // its first frame
  int64_t pendingMark_ = 0;
  int loops_ = 0;               // loops passed on since the player started
  bool atEnd_ = false;          // the pending tick is the first after the loop
};

}  // namespace platform
