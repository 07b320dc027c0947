// Lua glue of CEntity and CAutoRegisterEntity: the class "CEntity" with its 51 methods, the class
// "CAutoRegisterEntity" and the factory "CreateAutoRegisterEntity". Entities reach Lua as checked
// handles, so a script that keeps one after the manager deleted it gets an error, not a crash.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CAutoRegisterEntity.h"

namespace {

using OrrinFramework::CEntity;
using Tamberin::CAutoRegisterEntity;

// Declared for self-registering receivers only: a plain entity has "GetPos".
velaVector GetPosition(const CAutoRegisterEntity& entity) { return entity.GetPosition(); }

}  // namespace

// Registers into the script manager's Lua state. CAutoRegisterEntity is declared with CEntity as
// its base, so every method listed here can also be called on it from Lua, with GetPosition added
// for it alone. CreateAutoRegisterEntity gives scripts a way to make one.
void BindCEntity() {
  using luabind::class_;
  // AttachTo accepts nil from Lua, which arrives as a null parent and changes nothing. GetParent
  // returns nil for a root. Destroy only marks the subtree, so an entity a script holds keeps
  // working until the manager's next update deletes it; after that its checked handle raises an
  // error. Getters return the local or composed values as listed, and setters with "Scr" work back
  // from screen values.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CEntity>("CEntity")
           .def("SetX", &CEntity::SetX)
           .def("SetY", &CEntity::SetY)
           .def("SetXY", &CEntity::SetXY)
           .def("SetScrXY", &CEntity::SetScrXY)
           .def("SetScrX", &CEntity::SetScrX)
           .def("SetScrY", &CEntity::SetScrY)
           .def("SetScale", &CEntity::SetScale)
           .def("GetScale", &CEntity::GetScale)
           .def("GetScaleX", &CEntity::GetScaleX)
           .def("GetScaleY", &CEntity::GetScaleY)
           .def("SetScaleX", &CEntity::SetScaleX)
           .def("SetScaleY", &CEntity::SetScaleY)
           .def("GetScrScaleX", &CEntity::GetScrScaleX)
           .def("GetScrScaleY", &CEntity::GetScrScaleY)
           .def("SetScrScaleX", &CEntity::SetScrScaleX)
           .def("SetScrScaleY", &CEntity::SetScrScaleY)
           .def("GetX", &CEntity::GetX)
           .def("GetY", &CEntity::GetY)
           .def("GetScrX", &CEntity::GetScrX)
           .def("GetScrY", &CEntity::GetScrY)
           .def("GetPosition", &GetPosition)
           .def("GetPos", &CEntity::GetPos)
           .def("SetAngle", &CEntity::SetAngle)
           .def("GetAngle", &CEntity::GetAngle)
           .def("IsVisible", &CEntity::IsVisible)
           .def("SetVisible", &CEntity::SetVisible)
           .def("SetActive", &CEntity::SetActive)
           .def("Show", &CEntity::Show)
           .def("Hide", &CEntity::Hide)
           .def("IsHidden", &CEntity::IsHidden)
           .def("SetOpacity", &CEntity::SetOpacity)
           .def("GetOpacity", &CEntity::GetOpacity)
           .def("GetScrOpacity", &CEntity::GetScrOpacity)
           .def("GetZ", &CEntity::GetZ)
           .def("SetZ", &CEntity::SetZ)
           .def("GetScrZ", &CEntity::GetScrZ)
           .def("SetScrZ", &CEntity::SetScrZ)
           .def("AttachTo", &CEntity::AttachTo)
           .def("Detach", &CEntity::Detach)
           .def("HasChilds", &CEntity::HasChilds)
           .def("Go", &CEntity::Go)
           .def("Stop", &CEntity::Stop)
           .def("IsPaused", &CEntity::IsPaused)
           .def("SetLayer", &CEntity::SetLayer)
           .def("GetLayer", &CEntity::GetLayer)
           .def("SetName", &CEntity::SetName)
           .def("GetName", &CEntity::GetName)
           .def("Destroy", &CEntity::Destroy)
           .def("DestroyChildren", &CEntity::DestroyChildren)
           .def("DestroyEffectors", &CEntity::DestroyEffectors)
           .def("GetParent", &CEntity::GetParent),
       class_<CAutoRegisterEntity, CEntity>("CAutoRegisterEntity"),
       luabind::def("CreateAutoRegisterEntity", &Tamberin::CreateAutoRegisterEntity)];
}
