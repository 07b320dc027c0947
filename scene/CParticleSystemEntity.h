// One particle emitter in the scene: fired on the entity's first update, advanced while the
// entity is shown, moved to the entity's screen position before it is drawn. The entity's screen
// angle can turn the emission, and its screen opacity fade the particles.
#pragma once

#include <memory>
#include <string>

#include "engine/Drawing/velaParticleSystem.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class CParticleSystemEntity : public CEntity {
 public:
  CParticleSystemEntity();
  ~CParticleSystemEntity() override;

  void Update(float dt) override;
  void Render() override;

  // Replaces the emitter by one read from the .psi file, drawn with the shared sprite (null:
  // nothing is drawn).
  virtual void LoadSystem(const std::string& file, std::shared_ptr<velaSprite> sprite);

  // On fires the emitter again, off stops its emission while live particles run out; either way
  // the first update no longer fires it.
  void SetGeneration(bool on);
  // The screen angle turns the emission direction during each advance.
  void AffectedByEntityAngle(bool on) { affectedByEntityAngle_ = on; }
  // Drawn with the screen opacity, and only while the entity is visible.
  void AffectedByOpacity(bool on) { affectedByOpacity_ = on; }
  // Null until a system is loaded.
  velaParticleSystem* GetParticleSystem() const { return system_.get(); }
  // Ends when the emitter is replaced or the entity goes: a script's reference to the emitter
  // watches it.
  const Tamberin::CLifeline& GetParticleSystemLifeline() const { return systemLife_; }

 private:
  std::unique_ptr<velaParticleSystem> system_;
  Tamberin::CLifeline systemLife_;
  bool started_ = false;
  bool affectedByEntityAngle_ = false;
  bool affectedByOpacity_ = false;
};

// Loaded from the file with the catalog's sprite resource of that exact name (none when there is
// no such sprite), and handed to the entity manager.
CParticleSystemEntity* CreateParticleSystemEntity(const std::string& file, const std::string& spriteName);

}  // namespace OrrinFramework
