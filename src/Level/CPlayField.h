// The interactive layer of a hidden-object level: it holds the level's game objects by name,
// finds the object under the mouse every frame, turns the mouse buttons into events of the
// level's Lua object, and removes objects when they are found. It also keeps the tool the player
// holds, picks hint targets, and runs the debug keys while cheats are on. The newest play field
// is the Lua global "play_field".
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Tamberin/Core/Timer/Timer.h"
#include "scene/CEntity.h"
#include "src/Base/CGameObject.h"
#include "src/Level/CWatchedPointer.h"

namespace Tamberin {

class CAnimation;
class CLevelScreen;
class CTask;
class Hint;

class CPlayField : public OrrinFramework::CEntity {
 public:
  static constexpr const char* kHintTexture = "data/Texture/Scenes/Common/Bat_Hint2(153x113x12)_04.png";

  explicit CPlayField(CLevelScreen* level);
  // Saves the profiles; "play_field" is cleared when it still names this field.
  ~CPlayField() override;

  void Update(float dt) override;
  void Render() override;
  // Pause and resume the field (its objects and hint with it) and its sound children.
  void Stop() override;
  void Go() override;
  void Activate() override;
  void Deactivate() override;
  // The left button went down (true) or up (false) this frame.
  virtual void OnMouseButton(bool down);

  // A name already used returns that object, with a warning, and leaves the animation to the
  // caller. The angle is in degrees. Null when there is no factory.
  CGameObject* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                            float scaleX, float scaleY);
  // Null for a name the field does not hold.
  CGameObject* GetObject(const std::string& name) const;
  bool HasObject(const std::string& name) const { return GetObject(name) != nullptr; }
  // The object leaves the field but lives on; an unknown name does nothing. The object's leave
  // fires first; whatever that handler does to the object, the field stays whole.
  void RemoveObject(const std::string& name);
  void DeleteObject(const std::string& name);
  CGameObject* FindObjectByPos(const velaVector& position) const;
  // -1 without objects.
  float GetMaxObjectZ() const;
  void IgnoreOnTestPoint(const std::string& name) { ignored_.insert(name); }
  void DoNotIgnoreOnTestPoint(const std::string& name) { ignored_.erase(name); }
  // The script reports a find; a task object flies to the panel and leaves the field.
  void OnObjectFound(CGameObject* object);
  void UpdateObjectUnderMouse();
  CGameObject* GetObjectUnderMouse() const { return objectUnderMouse_.Get(); }
  // Null once the level is gone (a script may take the field off its level first).
  CLevelScreen* GetLevelScreen() const { return level_.Get(); }
  const std::string& GetTool() const { return tool_; }
  Timer& GetTimer() { return timer_; }
  void ShowWrongObjectEffect() {}
  // The objects in creation order.
  std::vector<CGameObject*> GetObjects() const;
  Hint* GetHint() const { return hint_.Get(); }

  // The tool held: its inventory icon is raised and attached to the field; "" drops it.
  void SetTool(const std::string& name);
  void OnToolFound(const std::string& name, CGameObject* first, CGameObject* second);
  // False when no object can be pointed at.
  bool PlayHintComposition();
  CGameObject* GetHintTarget() const { return hintTarget_.Get(); }
  bool IsOverlayShown() const { return overlayShown_; }

  static void SetTrackObjectUnderMouse(bool track) { trackObjectUnderMouse_ = track; }
  static bool GetTrackObjectUnderMouse() { return trackObjectUnderMouse_; }

 private:
  template <class... Args>
  void Event(const char* name, const Args&... arguments);
  CGameObject* ToolObject(const std::string& name);
  // Takes the object out of the field when the name still stands for it.
  void Remove(const std::string& name, const CWatchedPointer<CGameObject>& object);
  void EnteredObject(CGameObject* object);
  void DebugKeys();
  void ToggleOverlay();
  CGameObject* FirstTaskObject() const;

  std::vector<CWatchedPointer<CGameObject>> objects_;
  std::map<std::string, CWatchedPointer<CGameObject>> objectsByName_;
  CWatchedPointer<CLevelScreen> level_;
  CWatchedPointer<CGameObject> objectUnderMouse_;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
  std::string tool_;
  CWatchedPointer<Hint> hint_;
  CWatchedPointer<CGameObject> hintTarget_;
  std::set<std::string> ignored_;
  Timer timer_;
  bool overlayShown_ = false;
  std::vector<std::string> hintTextures_;

  static bool trackObjectUnderMouse_;
  static CPlayField* published_;
};

void IgnoreTaskObjectsOnTestPoint(CPlayField& field, const CTask& task);
void DoNotIgnoreTaskObjectsOnTestPoint(CPlayField& field, const CTask& task);

}  // namespace Tamberin
