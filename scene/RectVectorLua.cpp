// Lua glue of the engine's value types "Rect" and "Vector". Scripts own the copies they hold;
// "Rotate" turns the vector in place and hands back the same Lua object.
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <luabind/return_reference_to_policy.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaRect.h"
#include "engine/Drawing/velaVector.h"

namespace {

// Without a second vector, the vector's own angle.
float Angle(const velaVector& vector, const luabind::object& other) {
  // A second argument that does not convert to a Vector, nil included, yields an empty optional,
  // so the call falls back to the vector's own angle.
  if (const boost::optional<velaVector> to = luabind::object_cast_nothrow<velaVector>(other))
    return vector.Angle(*to);
  return vector.Angle();
}

// These free functions back the Lua metamethods: unary minus, addition, subtraction, and
// multiplying or dividing by a number. Each returns a new Vector and leaves its operands
// unchanged.
velaVector Negate(const velaVector& v) { return velaVector(-v.x, -v.y); }
velaVector Add(const velaVector& a, const velaVector& b) { return a + b; }
velaVector Subtract(const velaVector& a, const velaVector& b) { return a - b; }
velaVector Multiply(const velaVector& v, float scalar) { return v * scalar; }
velaVector Divide(const velaVector& v, float scalar) { return velaVector(v.x / scalar, v.y / scalar); }
// The comparison is exact and per component, with no tolerance, so (0.1, 0.2) and (0.1, 0.2000001)
// are unequal.
bool Equal(const velaVector& a, const velaVector& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Registers both types in the script manager's Lua state, so it has to run before any script
// constructs a Rect or a Vector.
void BindRectAndVector() {
  using luabind::class_;
  // Rect's corners are plain read-write fields with no check between them, so scripts may set x2
  // below x1.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<velaRect>("Rect")
           .def(luabind::constructor<>())
           .def(luabind::constructor<float, float, float, float>())
           .def_readwrite("x1", &velaRect::x1)
           .def_readwrite("y1", &velaRect::y1)
           .def_readwrite("x2", &velaRect::x2)
           .def_readwrite("y2", &velaRect::y2),
       class_<velaVector>("Vector")
           .def(luabind::constructor<>())
           .def(luabind::constructor<float, float>())
           .def("Length", &velaVector::Length)
           .def("Rotate", &velaVector::Rotate, luabind::return_reference_to(_1))
           .def("Angle", static_cast<float (velaVector::*)() const>(&velaVector::Angle))
           .def("Angle", &Angle)
           .def_readwrite("x", &velaVector::x)
           .def_readwrite("y", &velaVector::y)
           .def("__unm", &Negate)
           .def("__add", &Add)
           .def("__sub", &Subtract)
           .def("__mul", &Multiply)
           .def("__div", &Divide)
           .def("__eq", &Equal)];
}
