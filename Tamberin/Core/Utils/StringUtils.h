// Core/Utils/: string and path utilities. Depends on platform/, the engine interface and Text/.
//
// Turning values into text and back, and splitting texts. All texts are 8-bit; case folding is
// ASCII only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tamberin {

std::string ToString(const char* text);
std::string ToString(const std::string& text);
std::string ToString(int value);
// Six significant digits, trailing zeros dropped (0.5 -> "0.5", 100 -> "100").
std::string ToString(float value);

// "true" and "false", else the integer the text starts with: anything but 0 is true, and a text
// that starts with no integer is false.
bool StringToBool(const std::string& text);
// "90d" is read in degrees; anything else in radians.
float ParseAngle(const std::string& text);
// Hexadecimal digits of either case; of a longer text the last eight count. "0x" reads as digits
// (x as 15) that fall off the front of an eight-digit value.
uint32_t HexStringToInt(const std::string& text);
// "0x" and eight upper-case digits.
std::string IntToHexString(uint32_t value);

// Splits at every character of separators, dropping empty pieces but always keeping the last.
std::vector<std::string> ExplodeString(const std::string& separators, const std::string& text);
// Splits after each separator found, the earliest (and at one place the longest) first; the
// pieces keep their separators.
std::vector<std::string> SplitBySeparators(const std::string& text, const std::vector<std::string>& separators);

}  // namespace Tamberin
