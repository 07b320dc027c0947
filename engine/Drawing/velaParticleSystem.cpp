/*
 * Simulates and draws a fixed pool of particles spawned by a moving emitter. Fire, Stop and
 * StartAt set the emitter's age, which Advance reads to decide whether to emit. Advance ages,
 * moves and removes particles, then calls Emit for the number due this frame. Emit places each
 * particle along the emitter's path since the last frame and draws its start values and rates from
 * the info ranges. DrawWithOpacity reuses the one info sprite for every particle, changing its
 * vertex colour per particle and restoring it at the end.
 */
#include "engine/Drawing/velaParticleSystem.h"

#include <cmath>

#include "engine/Drawing/velaSprite.h"
#include "engine/Drawing/velaVector.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

velaParticleSystem::velaParticleSystem(const char* fileName, std::shared_ptr<velaSprite> sprite) {
  uint32_t size = 0;
  if (void* data = vela_->Resource_Fetch(fileName, &size)) {
    if (!info.Decode(data, size))
      vela_->System_WriteLog("Particle system %s has %u bytes instead of %u; it emits nothing.",
                             fileName ? fileName : "", unsigned(size), unsigned(velaParticleSystemInfo::kFileSize));
    vela_->Resource_Discard(data);
  }
  info.sprite = std::move(sprite);
}

velaParticleSystem::velaParticleSystem(const velaParticleSystemInfo& record) : info(record) {}

// An endless system gets age -1, which Advance never increases, so only Stop ends its emission.
void velaParticleSystem::Fire() { age_ = info.fLifetime == -1.0f ? -1.0f : 0.0f; }

void velaParticleSystem::Stop(bool kill) {
  age_ = -2.0f;
  if (kill) {
    alive_ = 0;
    // The reset box is marked empty, so the next included point starts it afresh.
    box_ = velaRect();
  }
}

void velaParticleSystem::SetEmitterPos(float x, float y) {
  // While stopped, both positions take the new point, so the first frame after firing spawns at
  // that point only.
  if (age_ == -2.0f) {
    prevX_ = x;
    prevY_ = y;
  } else {
    prevX_ = x_;
    prevY_ = y_;
  }
  x_ = x;
  y_ = y;
}

void velaParticleSystem::StartAt(float x, float y) {
  Stop(false);
  SetEmitterPos(x, y);
  Fire();
}

void velaParticleSystem::SetDrawOffset(float x, float y) {
  offsetX_ = x;
  offsetY_ = y;
}

velaRect velaParticleSystem::GetBoundingBox() const {
  velaRect box = box_;
  box.x1 *= scale_;
  box.y1 *= scale_;
  box.x2 *= scale_;
  box.y2 *= scale_;
  return box;
}

void velaParticleSystem::Advance(float dt) {
  if (age_ >= 0.0f) {
    age_ += dt;
    // Reaching the lifetime stops emission, but particles already alive run on until they die.
    if (info.fLifetime <= age_) age_ = -2.0f;
  }
  // With tracking on, the box is rebuilt each frame from the surviving and new particles.
  if (tracking_) box_ = velaRect();

  for (int i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.terminalAge) {
      // The last particle takes this slot and is processed in it next.
      p = particles_[--alive_];
      continue;
    }
    velaVector toParticle(p.x - x_, p.y - y_);
    // Radial acceleration points away from the emitter and tangential acceleration at right angles
    // to it; gravity acts on y only.
    toParticle.Normalize();
    p.vx += dt * (p.radial * toParticle.x - p.tangential * toParticle.y);
    p.vy += dt * (p.radial * toParticle.y + p.tangential * toParticle.x) + dt * p.gravity;
    p.x += dt * p.vx;
    p.y += dt * p.vy;
    p.spin += dt * p.spinDelta;
    p.size += dt * p.sizeDelta;
    p.color += p.colorDelta * dt;
    if (tracking_) box_.IncludePoint(p.x, p.y);
    ++i;
  }

  if (age_ != -2.0f) {
    // The fraction carries over between frames. At 100 per second and dt 0.016, 1.6 gives 1
    // particle and keeps 0.6; the next frame's 2.2 gives 2 and keeps 0.2.
    const float wanted = dt * info.nEmission + residue_;
    residue_ = wanted - std::trunc(wanted);
    const float whole = std::trunc(wanted);
    // The count is clamped to the pool size, and the loop stops as soon as the pool is full.
    const int count = whole >= kMaxParticles ? kMaxParticles : whole > 0.0f ? int(whole) : 0;
    for (int k = 0; k < count && alive_ < kMaxParticles; ++k) Emit();
  }
  prevX_ = x_;
  prevY_ = y_;
}

void velaParticleSystem::Emit() {
  VELA* const vela = vela_.Get();
  auto random = [vela](float min, float max) { return vela->Random_NextFloat(min, max); };
  Particle& p = particles_[alive_];

  p.age = 0.0f;
  p.terminalAge = random(info.fLifeMin, info.fLifeMax);

  const float t = random(0.0f, 1.0f);
  // t puts the spawn point at a random spot on the segment the emitter moved along this frame, and
  // up to 2 units of jitter are added on each axis.
  p.x = prevX_ + (x_ - prevX_) * t;
  p.y = prevY_ + (y_ - prevY_) * t;
  p.x += random(-2.0f, 2.0f);
  p.y += random(-2.0f, 2.0f);

  // The angle is spread evenly over fSpread centred on fDirection, less a quarter turn.
  float angle = random(0.0f, info.fSpread) + info.fDirection - kHalfPi - info.fSpread / 2;
  // This adds the direction from the current position back to the previous one.
  if (info.bRelative) angle += std::atan2(prevY_ - y_, prevX_ - x_) + kHalfPi;
  const float speed = random(info.fSpeedMin, info.fSpeedMax);
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;

  p.gravity = random(info.fGravityMin, info.fGravityMax);
  p.radial = random(info.fRadialMin, info.fRadialMax);
  p.tangential = random(info.fTangentialMin, info.fTangentialMax);

  // A particle without a lifetime changes nothing before it dies.
  const float terminalAge = p.terminalAge;
  // The start is drawn between start and start + (end - start) * variation, and the rate makes the
  // value reach end at terminalAge. For size 1 to 3 with variation 0.5, the start lies in [1, 2];
  // starting at 1.5 with a 2-second life, it grows 0.75 per second.
  auto vary = [&](float start, float end, float variation, float* value, float* perSecond) {
    *value = random(start, start + (end - start) * variation);
    *perSecond = terminalAge > 0.0f ? (end - *value) / terminalAge : 0.0f;
  };
  vary(info.fSizeStart, info.fSizeEnd, info.fSizeVar, &p.size, &p.sizeDelta);
  vary(info.fSpinStart, info.fSpinEnd, info.fSpinVar, &p.spin, &p.spinDelta);
  vary(info.colorStart.r, info.colorEnd.r, info.fColorVar, &p.color.r, &p.colorDelta.r);
  vary(info.colorStart.g, info.colorEnd.g, info.fColorVar, &p.color.g, &p.colorDelta.g);
  vary(info.colorStart.b, info.colorEnd.b, info.fColorVar, &p.color.b, &p.colorDelta.b);
  vary(info.colorStart.a, info.colorEnd.a, info.fAlphaVar, &p.color.a, &p.colorDelta.a);

  if (tracking_) box_.IncludePoint(p.x, p.y);
  ++alive_;
}

void velaParticleSystem::DrawWithOpacity(float opacity) {
  velaSprite* const sprite = info.sprite.get();
  if (!sprite) return;
  const uint32_t spriteColor = sprite->GetColor(0);
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[i];
    const uint32_t color =
        info.colorStart.r < 0.0f
            ? (spriteColor & 0x00FFFFFF) | velaColorF(0.0f, 0.0f, 0.0f, opacity * p.color.a).GetHWColor()
            : velaColorF(p.color.r, p.color.g, p.color.b, p.color.a * opacity).GetHWColor();
    sprite->SetVertexColor(color);
    // Positions are multiplied by the draw scale and then offset. The angle is the particle's spin
    // times its age.
    sprite->DrawTransformed(offsetX_ + scale_ * p.x, offsetY_ + scale_ * p.y, p.spin * p.age, scale_ * p.size, 0.0f);
  }
  sprite->SetVertexColor(spriteColor);
}
