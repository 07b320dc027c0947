// Lua glue of CCompositionSequence: the class "CompositionSequence" with the bases
// "CompositionElement" and "CRenderClipper", and the factory "CreateCompositionSequence". The two
// "Rewind" forms (a time, or a flag for the start or the end) reach the virtual operations.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CCompositionSequence.h"

namespace {

using Tamberin::CCompositionSequence;

// Lua's one-argument "PlayFrom" lands here, so there is no pause point (-1); luabind picks between
// the two forms by argument count.
void PlayFromHere(CCompositionSequence& sequence, float from) { sequence.PlayFrom(from); }
// The wrapper drops the result, so Lua gets nothing back; a refused element only leaves a warning
// in the game log.
void AddElement(CCompositionSequence& sequence, Tamberin::CCompositionElement* element) {
  sequence.AddElement(element);
}

}  // namespace

// Registers into the state the script manager holds, so the scripts reach it through that state.
// The listed bases make the methods of CompositionElement and CRenderClipper callable on a
// sequence.
void BindCCompositionSequence() {
  using luabind::class_;
  using OrrinFramework::CRenderClipper;
  using Tamberin::CCompositionElement;
  // The overloads are resolved by argument type. Rewind with a number moves to that time; Rewind
  // with a boolean resets to the end for true or the start for false. SetEndAction takes a global
  // function name, or a name and an object. GetElementByName returns null when nothing matches,
  // which Lua receives as nil.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CCompositionSequence, luabind::bases<CCompositionElement, CRenderClipper>>("CompositionSequence")
           .def("Play", &CCompositionSequence::Play)
           .def("PlayWithDelay", &CCompositionSequence::PlayWithDelay)
           .def("PlayFrom", &CCompositionSequence::PlayFrom)
           .def("PlayFrom", &PlayFromHere)
           .def("AddElement", &AddElement)
           .def("RemoveElement", &CCompositionSequence::RemoveElement)
           .def("RegisterParentInfo", &CCompositionSequence::RegisterParentInfo)
           .def("GetDuration", &CCompositionSequence::GetDuration)
           .def("SetDuration", &CCompositionSequence::SetDuration)
           .def("GetSpeed", &CCompositionSequence::GetSpeed)
           .def("SetSpeed", &CCompositionSequence::SetSpeed)
           .def("IsCyclic", &CCompositionSequence::IsCyclic)
           .def("SetCyclic", &CCompositionSequence::SetCyclic)
           .def("Rewind", static_cast<void (CCompositionSequence::*)(float)>(&CCompositionSequence::Rewind))
           .def("Rewind", static_cast<void (CCompositionSequence::*)(bool)>(&CCompositionSequence::Reset))
           .def("IsDestroysOnEnd", &CCompositionSequence::IsDestroysOnEnd)
           .def("SetDestroysOnEnd", &CCompositionSequence::SetDestroysOnEnd)
           .def("Pause", &CCompositionSequence::Pause)
           .def("Resume", &CCompositionSequence::Resume)
           .def("SetConsiderParentOpacity", &CCompositionSequence::SetConsiderParentOpacity)
           .def("GetCurrentTime", &CCompositionSequence::GetCurrentTime)
           .def("SetEndAction",
                static_cast<void (CCompositionSequence::*)(const std::string&)>(&CCompositionSequence::SetEndAction))
           .def("SetEndAction", static_cast<void (CCompositionSequence::*)(const std::string&, const luabind::object&)>(
                                    &CCompositionSequence::SetEndAction))
           .def("GetElementByName", &CCompositionSequence::GetElementByName),
       luabind::def("CreateCompositionSequence", &Tamberin::CreateCompositionSequence)];
}
