// Splits resource script text into tokens: keywords (matched as prefixes, in table order),
// numbers, quoted strings and identifiers. Comments start with ';' and run to the line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class VELA;

enum velaScriptToken {
  TTEND = 1,
  TTNUMBER = 2,
  TTSTRING = 3,
  TTBOOL = 4,
  TTEQUALS = 5,
  TTSEPARATOR = 6,
  TTCOMMA = 7,
  TTOPENBLOCK = 8,
  TTCLOSEBLOCK = 9,

  TTRES__FIRST = 11,
  TTRES_INCLUDE = 11,
  TTRES_RESOURCE = 12,
  TTRES_TEXTURE = 13,
  TTRES_SOUND = 14,
  TTRES_MUSIC = 15,
  TTRES_STREAM = 16,
  TTRES_TARGET = 17,
  TTRES_SPRITE = 18,
  TTRES_ANIMATION = 19,
  TTRES_FONT = 20,
  TTRES_PARTICLE = 21,
  TTRES_DISTORT = 22,
  TTRES_STRTABLE = 23,
  TTRES__LAST = 23,

  TTPAR__FIRST = 26,
  TTPAR_FILENAME = 26,
  TTPAR_RESGROUP = 27,
  TTPAR_MIPMAP = 28,
  TTPAR_AMPLIFY = 29,
  TTPAR_SIZE = 30,
  TTPAR_ZBUFFER = 31,
  TTPAR_TEXTURE = 32,
  TTPAR_RECT = 33,
  TTPAR_HOTSPOT = 34,
  TTPAR_BLENDMODE = 35,
  TTPAR_COLOR = 36,
  TTPAR_ZORDER = 37,
  TTPAR_FLIP = 38,
  TTPAR_SCALE = 39,
  TTPAR_PROPORTION = 40,
  TTPAR_ROTATION = 41,
  TTPAR_FRAMES = 42,
  TTPAR_FPS = 43,
  TTPAR_MODE = 44,
  TTPAR_TRACKING = 45,
  TTPAR_SPACING = 46,
  TTPAR_SPRITE = 47,
  TTPAR_MESH = 48,
  TTPAR__LAST = 48,

  TTCON_COLORMUL = 51,
  TTCON_COLORADD = 52,
  TTCON_ALPHABLND = 53,
  TTCON_ALPHAADD = 54,
  TTCON_ZWRITE = 55,
  TTCON_NOZWRITE = 56,
  TTCON_FORWARD = 57,
  TTCON_REVERSE = 58,
  TTCON_PINGPONG = 59,
  TTCON_NOPINGPONG = 60,
  TTCON_LOOP = 61,
  TTCON_NOLOOP = 62,
  TTCON_CIRCLE = 63,
  TTCON_RECT = 64,
  TTCON_ALPHA = 65,
};

class velaScriptTokenizer {
 public:
  // The text need not be terminated; the tokenizer never reads past size.
  velaScriptTokenizer(const char* scriptName, const char* text, size_t size);
  ~velaScriptTokenizer();
  velaScriptTokenizer(const velaScriptTokenizer&) = delete;
  velaScriptTokenizer& operator=(const velaScriptTokenizer&) = delete;

  int NextToken();
  // The next NextToken returns the current token again.
  void PutBack() { pos_ = tokenStart_; }

  int Type() const { return type_; }
  const char* Text() const { return token_.c_str(); }
  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  uint32_t AsHexColor() const;
  int Line() const { return line_; }
  const char* Name() const { return name_.c_str(); }

  // Logs "<script>, line <n>: <prefix>'<token>'<suffix>" (the token reads <EOF> when empty).
  void PostError(const char* prefix, const char* suffix) const;

 private:
  bool AtEnd() const { return pos_ >= size_; }
  char Peek() const { return text_[pos_]; }

  VELA* vela_;
  std::string name_;
  const char* text_;
  size_t size_;
  size_t pos_ = 0;
  size_t tokenStart_ = 0;
  int line_ = 1;
  int type_ = TTEND;
  std::string token_;
};
