// An emitter with a fixed pool of 500 particles, driven by a velaParticleSystemInfo record and
// drawn with the record's sprite, recoloured, turned and scaled per particle.
#pragma once

#include <array>

#include "engine/Interface/velaEngineRef.h"
#include "engine/Drawing/velaParticleSystemInfo.h"
#include "engine/Drawing/velaRect.h"

class velaParticleSystem {
 public:
  static constexpr int kMaxParticles = 500;

  // Reads the record from a .psi file; a missing or short file gives a system that emits nothing.
  velaParticleSystem(const char* fileName, std::shared_ptr<velaSprite> sprite);
  explicit velaParticleSystem(const velaParticleSystemInfo& info);
  velaParticleSystem(const velaParticleSystem&) = default;
  velaParticleSystem& operator=(const velaParticleSystem&) = default;

  void Fire();
  // Stops emitting; with kill the live particles go too.
  void Stop(bool kill = false);
  // While stopped the previous position moves along, so the next frame's particles leave no trail.
  void SetEmitterPos(float x, float y);
  // Fires from (x, y) without a trail from the old position.
  void StartAt(float x, float y);
  void Advance(float dt);
  void Draw() { DrawWithOpacity(1.0f); }
  void DrawWithOpacity(float opacity);

  // Where and how large the owner draws the system; the simulation itself is unaffected.
  void SetDrawOffset(float x, float y);
  void SetDrawScale(float scale) { scale_ = scale; }
  // Tracking keeps a box around the live particles, at the drawing scale.
  void TrackBoundingBox(bool track) { tracking_ = track; }
  velaRect GetBoundingBox() const;

  int GetParticlesAlive() const { return alive_; }
  // -2 stopped, -1 emitting endlessly, else seconds since firing.
  float GetAge() const { return age_; }

  velaParticleSystemInfo info;

 private:
  struct Particle {
    float x, y;
    float vx, vy;
    float gravity, radial, tangential;
    float spin, spinDelta;
    float size, sizeDelta;
    velaColorF color, colorDelta;
    float age, terminalAge;
  };

  void Emit();

  velaEngineRef vela_;
  float age_ = -2.0f;
  float residue_ = 0.0f;
  float prevX_ = 0.0f, prevY_ = 0.0f;
  float x_ = 0.0f, y_ = 0.0f;
  float offsetX_ = 0.0f, offsetY_ = 0.0f;
  float scale_ = 1.0f;
  int alive_ = 0;
  velaRect box_;
  bool tracking_ = false;
  std::array<Particle, kMaxParticles> particles_{};
};
