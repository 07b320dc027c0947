// Numbers and flags kept as element texts.
#pragma once

#include "Tamberin/Saving/XMLElement.h"

namespace Tamberin {

// Six significant digits without trailing zeros: 0.5 gives "0.5", 1.0 gives "1".
void SetElementNumber(XMLElement& element, float value);
// "1" or "0".
void SetElementBool(XMLElement& element, bool value);
// A plain number, or degrees turned into radians when the text ends in "d".
float GetElementFloat(const XMLElement& element);
// Read by StringToBool: "true", "false" or an integer.
bool GetElementBool(const XMLElement& element);

}  // namespace Tamberin
