// A particle system's parameters: the 128-byte record of a .psi file, little-endian, with no
// header. Its leading 4-byte field once held a sprite pointer and is ignored; the sprite is
// given by whoever loads the record.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/Drawing/velaColorF.h"

class velaSprite;

struct velaParticleSystemInfo {
  static constexpr size_t kFileSize = 128;

  std::shared_ptr<velaSprite> sprite;  // shared by every particle and whoever else holds it
  int nEmission = 0;             // particles per second
  float fLifetime = 0.0f;        // seconds of emission; -1 = endless
  float fLifeMin = 0.0f, fLifeMax = 0.0f;
  float fDirection = 0.0f;  // radians
  float fSpread = 0.0f;
  bool bRelative = false;  // direction relative to the emitter's movement
  float fSpeedMin = 0.0f, fSpeedMax = 0.0f;
  float fGravityMin = 0.0f, fGravityMax = 0.0f;
  float fRadialMin = 0.0f, fRadialMax = 0.0f;
  float fTangentialMin = 0.0f, fTangentialMax = 0.0f;
  float fSizeStart = 0.0f, fSizeEnd = 0.0f, fSizeVar = 0.0f;
  float fSpinStart = 0.0f, fSpinEnd = 0.0f, fSpinVar = 0.0f;
  velaColorF colorStart, colorEnd;  // a start red below 0 keeps the sprite's colour
  float fColorVar = 0.0f, fAlphaVar = 0.0f;

  // Reads the record from the first 128 bytes; false, with every field zero, when fewer are given.
  bool Decode(const void* data, size_t size);
};
