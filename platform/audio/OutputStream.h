// A sound that plays on an audio device, streamed from its file or held whole. Positions and
// lengths count sample frames of the file.
#pragma once

#include <memory>

namespace platform {

class OutputStream {
 public:
  virtual ~OutputStream() = default;

  // Starts, or resumes where stop left it; nothing when already playing.
  virtual void play() = 0;
  // Pauses and keeps the position.
  virtual void stop() = 0;
  // False once the sound has played to its end, unless it repeats.
  virtual bool isPlaying() = 0;
  // Back to the first frame; a playing sound goes on playing from there.
  virtual void reset() = 0;
  // Loops seamlessly from the last frame to the first.
  virtual void setRepeat(bool repeat) = 0;
  // Linear gain within [0, 1], heard at once.
  virtual void setVolume(float volume) = 0;
  virtual int getLength() = 0;
  virtual int getPosition() = 0;
  // Sample frames per second of the file.
  virtual int getSampleRate() = 0;
};

using OutputStreamPtr = std::shared_ptr<OutputStream>;

}  // namespace platform
