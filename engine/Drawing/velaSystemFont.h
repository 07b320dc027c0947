// The built-in font "SystemFont": a font description without a Bitmap line and the PNG image its
// letter rectangles refer to, generated together by tools/fontgen.
#pragma once

#include <cstddef>

extern const char velaSystemFontDescription[];
extern const size_t velaSystemFontDescriptionSize;
extern const unsigned char velaSystemFontImage[];
extern const size_t velaSystemFontImageSize;
