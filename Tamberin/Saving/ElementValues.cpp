/*
 * Converts preference numbers and flags to and from element texts; each setter replaces the
 * element's whole text, and each getter reads that text back.
 */
#include "Tamberin/Saving/ElementValues.h"

#include "Tamberin/Core/Utils/StringUtils.h"

namespace Tamberin {

void SetElementNumber(XMLElement& element, float value) { element.SetText(ToString(value)); }

void SetElementBool(XMLElement& element, bool value) { element.SetText(value ? "1" : "0"); }

float GetElementFloat(const XMLElement& element) { return ParseAngle(element.GetText()); }

bool GetElementBool(const XMLElement& element) { return StringToBool(element.GetText()); }

}  // namespace Tamberin
