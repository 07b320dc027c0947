#include "scene/CMovieEntity.h"

#include <algorithm>

#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Drawing/velaSprite.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/video/YCbCr.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

constexpr size_t kQueueLimit = 10;
// Large pictures queue fewer frames ahead, but always one.
constexpr size_t kQueueBytes = size_t(64) << 20;
// The sound must lead by more than this before the video jumps to it.
constexpr float kSoundLead = 0.05f;

// A border of one texel round the picture keeps filtering at the sprite's edges from reaching the
// opposite edge through wrapping texture coordinates. The texture stays within the largest frame a
// movie may have, a size devices commonly top out at, so a side that fills it goes without.
int Border(int side) { return side + 2 <= platform::TheoraReader::kMaxFrameSide ? 1 : 0; }

}  // namespace

CMovieEntity::CMovieEntity() = default;

CMovieEntity::~CMovieEntity() {
  if (playing_) Release();
}

VELA* CMovieEntity::Vela() const { return GetEngine() ? GetEngine()->GetVela() : nullptr; }

void CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile) {
  if (playing_ || !Vela()) return;
  platform::TheoraReader::OpenResult result = platform::TheoraReader::OpenResult::CantOpen;
  reader_ = platform::TheoraReader::Open(movieFile, &result);
  if (!reader_) {
    Tamberin::CGameLog::Instance().Warning(
        (result == platform::TheoraReader::OpenResult::CantOpen ? "Can't open movie file: "
                                                                : "Theora stream not found in file: ") +
        movieFile);
    return;
  }
  endReached_ = false;
  clock_ = 0.0f;
  framesDecoded_ = 0;
  picturesThisPass_ = 0;
  endsOnDuplicate_ = false;
  // A movie played again forgets the frame the last one ended on, which it would otherwise skip.
  lastShown_ = -1;
  FillQueue();

  playing_ = true;
  movieFile_ = movieFile;
  soundFile_ = soundFile;
  sound_.reset();
  soundSampleRate_ = 1;
  if (!soundFile.empty()) OpenSound(soundFile);
  CreatePicture();
}

void CMovieEntity::OpenSound(const std::string& soundFile) {
  Tamberin::CAudioManager* audio = GetEngine()->GetAudioManager();
  // The one device every user of the audio layer shares.
  platform::AudioDevicePtr device = audio ? audio->GetDevice() : nullptr;
  if (!device) return;
  platform::SampleSourcePtr source = platform::AdrOpenSampleSource(Tamberin::EngineName(soundFile));
  if (!source) return;
  int channels = 0, rate = 0;
  source->getFormat(channels, rate);
  soundSampleRate_ = std::max(rate, 1);
  sound_ = platform::AdrOpenSound(device, source, false);
  if (!sound_) return;
  sound_->setRepeat(false);
  sound_->setVolume(audio->GetSoundVolume());
  sound_->play();
}

void CMovieEntity::StopMovie() {
  if (!playing_) return;
  Release();
  playing_ = false;
}

void CMovieEntity::Stop() {
  CEntity::Stop();
  if (sound_) sound_->stop();
}

void CMovieEntity::Go() {
  CEntity::Go();
  if (sound_) sound_->play();
}

void CMovieEntity::Update(float dt) {
  if (!playing_) return;
  clock_ += dt;
  if (sound_) {
    const int soundSeconds = sound_->getPosition() / soundSampleRate_;
    if (float(soundSeconds) - clock_ > kSoundLead) clock_ = float(soundSeconds);
  }
  const platform::TheoraPicture& picture = reader_->Picture();
  // The frame due now: the whole part of rate x clock, cut to 32 bits, over the rate's denominator.
  const float scaled = float(picture.fpsNumerator) * clock_;
  const int64_t whole = scaled > -9.0e18f && scaled < 9.0e18f ? int64_t(scaled) : 0;
  const uint32_t target = uint32_t(whole) / picture.fpsDenominator;
  if (target == 0 || int64_t(target) == lastShown_) return;
  lastShown_ = target;

  while (!queue_.empty()) {
    const Frame& front = queue_.front();
    if (front.number > int64_t(target)) break;
    const bool due = front.number == int64_t(target);
    if (due) ShowFrame(front);
    queue_.pop_front();
    if (due) break;
  }
  FillQueue();
}

void CMovieEntity::FillQueue() {
  if (!endReached_ || !queue_.empty()) {
    const platform::TheoraPicture& picture = reader_->Picture();
    const size_t frameBytes = size_t(picture.width) * size_t(picture.height) * sizeof(uint32_t);
    const size_t limit = std::clamp<size_t>(kQueueBytes / frameBytes, 1, kQueueLimit);
    while (queue_.size() < limit) {
      Frame frame;
      const platform::TheoraReader::Packet packet = reader_->DecodeNext(&frame.pixels);
      if (packet == platform::TheoraReader::Packet::End) {
        endReached_ = true;
        break;
      }
      if (packet == platform::TheoraReader::Packet::Rejected) continue;
      endsOnDuplicate_ = packet == platform::TheoraReader::Packet::Duplicate;
      if (endsOnDuplicate_) {
        ++framesDecoded_;
        continue;
      }
      frame.number = framesDecoded_++;
      ++picturesThisPass_;
      queue_.push_back(std::move(frame));
    }
  }
  if (!endReached_ || !queue_.empty()) return;
  const bool again = repeat_ && picturesThisPass_ > 0;
  // The next pass follows the file's last frame on time, so the file starts over as that frame
  // comes due. Without one the movie ends then too, its last picture unseen; but duplicate frames
  // that close the file hold the picture before them for their whole time first.
  const int64_t lastDue = again || !endsOnDuplicate_ ? framesDecoded_ - 1 : framesDecoded_;
  if (lastShown_ < lastDue) return;
  if (again) {
    endReached_ = false;
    picturesThisPass_ = 0;
    reader_->Rewind();
    FillQueue();
    if (sound_) {
      sound_->reset();
      sound_->play();
    }
  } else if (playing_) {
    Release();
    playing_ = false;
  }
}

void CMovieEntity::ShowFrame(const Frame& frame) {
  VELA* vela = Vela();
  uint32_t* pixels = vela->Texture_LockPixels(texture_, false, 0, 0, 0, 0);
  if (!pixels) {
    Tamberin::CGameLog::Instance().Warning("Theora: Can't lock texture");
    return;
  }
  const platform::TheoraPicture& picture = reader_->Picture();
  const size_t pitch = size_t(vela->Texture_Width(texture_, false));
  const size_t width = size_t(picture.width), height = size_t(picture.height);
  const size_t borderX = size_t(Border(picture.width)), borderY = size_t(Border(picture.height));
  uint32_t* corner = pixels + borderY * pitch + borderX;
  platform::ConvertPicture(frame.pixels.data(), picture.width, picture.height, corner, int(pitch));
  // The border repeats the picture's edges.
  if (borderX) {
    for (size_t row = 0; row < height; ++row) {
      uint32_t* line = corner + row * pitch;
      line[-1] = line[0];
      line[width] = line[width - 1];
    }
  }
  if (borderY) {
    std::copy_n(corner - borderX, width + 2 * borderX, corner - pitch - borderX);
    std::copy_n(corner + (height - 1) * pitch - borderX, width + 2 * borderX, corner + height * pitch - borderX);
  }
  vela->Texture_UnlockPixels(texture_);
}

void CMovieEntity::CreatePicture() {
  VELA* vela = Vela();
  if (texture_) vela->Texture_Delete(texture_);
  // The picture alone, with its border: the coded frame around it holds padding, never meant to be
  // seen.
  const int width = reader_->Picture().width;
  const int height = reader_->Picture().height;
  const int borderX = Border(width), borderY = Border(height);
  texture_ = vela->Texture_New(width + 2 * borderX, height + 2 * borderY);
  sprite_.reset();
  // Without a texture the sprite would draw a white box.
  if (!texture_) return;
  // Opaque black until the first frame is due, whatever the device gave the new texture.
  if (uint32_t* pixels = vela->Texture_LockPixels(texture_, false, 0, 0, 0, 0)) {
    std::fill_n(pixels, size_t(vela->Texture_Width(texture_, false)) * size_t(vela->Texture_Height(texture_, false)),
                0xFF000000u);
    vela->Texture_UnlockPixels(texture_);
  }
  sprite_ = std::make_unique<velaSprite>(texture_, float(borderX), float(borderY), float(width), float(height));
  sprite_->SetHotSpot(float(width / 2), float(height / 2));
}

void CMovieEntity::Release() {
  sprite_.reset();
  if (texture_) {
    Vela()->Texture_Delete(texture_);
    texture_ = 0;
  }
  if (sound_) {
    sound_->stop();
    sound_.reset();
  }
  reader_.reset();
  queue_.clear();
}

void CMovieEntity::Render() {
  if (!sprite_) return;
  const float opacity = std::clamp(GetScrOpacity(), 0.0f, 1.0f);
  sprite_->SetVertexColor(uint32_t(opacity * 255.0f) << 24 | 0x00FFFFFFu);
  sprite_->DrawTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

CMovieEntity* CreateMovieEntity() {
  auto* entity = new CMovieEntity();
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace OrrinFramework
