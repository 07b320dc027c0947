/*
 * Turns a bounded text buffer into tokens one call at a time. NextToken skips blanks, line ends
 * and ';' comments, then reads a quoted string, a number, the first keyword from the table that
 * prefixes the remaining text, or else a bare identifier up to a delimiter. The token's text and
 * type stay in the object for the As* converters and PostError, and tokenStart_ lets PutBack
 * rewind one token. The VELA interface taken from velaAcquireInternal in the constructor is
 * released with System_Release in the destructor.
 */
#include "engine/Resources/velaScriptTokenizer.h"

#include <cstdlib>
#include <cstring>

#include "engine/Interface/VELA.h"

namespace {

// Spelling compared byte for byte with memcmp, so matching is case-sensitive: "rect" and "RECT"
// give different codes. "ALPHA" comes after "ALPHABLEND" and "ALPHAADD", so those longer words are
// not cut short to "ALPHA".
struct Keyword {
  // One of the velaScriptToken values, returned by NextToken as the token's type.
  int code;
  const char* text;
};

// Searched in this order; the first keyword that prefixes the remaining text wins.
constexpr Keyword kKeywords[] = {
    {TTEQUALS, "="},           {TTSEPARATOR, ":"},        {TTCOMMA, ","},
    {TTOPENBLOCK, "{"},        {TTCLOSEBLOCK, "}"},       {TTBOOL, "true"},
    {TTBOOL, "false"},         {TTRES_INCLUDE, "Include"}, {TTRES_RESOURCE, "Resource"},
    {TTRES_TEXTURE, "Texture"}, {TTRES_SOUND, "Sound"},    {TTRES_MUSIC, "Music"},
    {TTRES_STREAM, "Stream"},  {TTRES_TARGET, "Target"},  {TTRES_SPRITE, "Sprite"},
    {TTRES_ANIMATION, "Animation"}, {TTRES_FONT, "Font"}, {TTRES_PARTICLE, "Particle"},
    {TTRES_DISTORT, "Distortion"}, {TTRES_STRTABLE, "StringTable"}, {TTPAR_FILENAME, "filename"},
    {TTPAR_RESGROUP, "resgroup"}, {TTPAR_MIPMAP, "mipmap"}, {TTPAR_AMPLIFY, "amplify"},
    {TTPAR_SIZE, "size"},      {TTPAR_ZBUFFER, "zbuffer"}, {TTPAR_TEXTURE, "texture"},
    {TTPAR_RECT, "rect"},      {TTPAR_HOTSPOT, "hotspot"}, {TTPAR_BLENDMODE, "blendmode"},
    {TTPAR_COLOR, "color"},    {TTPAR_ZORDER, "zorder"},  {TTPAR_FLIP, "flip"},
    {TTPAR_SCALE, "scale"},    {TTPAR_PROPORTION, "proportion"}, {TTPAR_ROTATION, "rotation"},
    {TTPAR_FRAMES, "frames"},  {TTPAR_FPS, "fps"},        {TTPAR_MODE, "mode"},
    {TTPAR_TRACKING, "tracking"}, {TTPAR_SPACING, "spacing"}, {TTPAR_SPRITE, "sprite"},
    {TTPAR_MESH, "mesh"},      {TTCON_COLORMUL, "COLORMUL"}, {TTCON_COLORADD, "COLORADD"},
    {TTCON_ALPHABLND, "ALPHABLEND"}, {TTCON_ALPHAADD, "ALPHAADD"}, {TTCON_ZWRITE, "ZWRITE"},
    {TTCON_NOZWRITE, "NOZWRITE"}, {TTCON_FORWARD, "FORWARD"}, {TTCON_REVERSE, "REVERSE"},
    {TTCON_PINGPONG, "PINGPONG"}, {TTCON_NOPINGPONG, "NOPINGPONG"}, {TTCON_LOOP, "LOOP"},
    {TTCON_NOLOOP, "NOLOOP"},  {TTCON_CIRCLE, "CIRCLE"},  {TTCON_RECT, "RECT"},
    {TTCON_ALPHA, "ALPHA"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Both cases count; digits followed by these letters make a colour token such as "80FF".
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// A zero byte is part of an identifier: strchr would find the terminator for it.
bool EndsIdentifier(char c) { return c != '\0' && std::strchr(" \t\r\n,:={}", c) != nullptr; }

}  // namespace

// A null text forces size 0, so AtEnd holds at once and the first NextToken returns TTEND.
velaScriptTokenizer::velaScriptTokenizer(const char* scriptName, const char* text, size_t size)
    : vela_(velaAcquireInternal()), name_(scriptName ? scriptName : ""), text_(text), size_(text ? size : 0) {}

velaScriptTokenizer::~velaScriptTokenizer() { vela_->System_Release(); }

int velaScriptTokenizer::NextToken() {
  // Blanks, line ends and comments.
  while (!AtEnd()) {
    const char c = Peek();
    // Only '\n' advances line_, so a CRLF pair counts once and a lone '\r' never; a ';' comment
    // stops before the line end so this branch still counts it.
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++pos_;
    } else if (c == ';') {
      while (!AtEnd() && Peek() != '\r' && Peek() != '\n') ++pos_;
    } else {
      break;
    }
  }
  // Taken after the skipping; tokens never hold a '\n', so re-reading after PutBack never counts a
  // line twice.
  tokenStart_ = pos_;
  token_.clear();

  // The token text stays empty, which PostError prints as <EOF>.
  if (AtEnd()) return type_ = TTEND;

  const char c = Peek();
  if (c == '"') {
    // No escapes; a line end also closes the string (and is not counted as a line).
    ++pos_;
    while (!AtEnd() && Peek() != '"' && Peek() != '\r' && Peek() != '\n') token_.push_back(text_[pos_++]);
    // Consumes whichever byte stopped the loop; an unclosed string at the end of text is still
    // returned as TTSTRING.
    if (!AtEnd()) ++pos_;
    return type_ = TTSTRING;
  }

  // Any mix of digits, '-' and '.' is one TTNUMBER, e.g. "1-2.5"; AsInt and AsFloat then read only
  // its valid prefix (1 and 1.0).
  if (IsDigit(c) || c == '-' || c == '.') {
    type_ = TTNUMBER;
    while (!AtEnd() && (IsDigit(Peek()) || Peek() == '-' || Peek() == '.')) token_.push_back(text_[pos_++]);
    // Trailing hex letters turn it into text: "80FF" reads "80", then "FF", and comes back as
    // TTSTRING for AsHexColor.
    if (!AtEnd() && IsHexLetter(Peek())) {
      type_ = TTSTRING;
      while (!AtEnd() && IsHexLetter(Peek())) token_.push_back(text_[pos_++]);
    }
    return type_;
  }

  // Not at end here, so remaining is at least 1; keywords longer than it are skipped, keeping
  // memcmp inside size_.
  const size_t remaining = size_ - pos_;
  // No check that the word ends after the keyword: "Spritesheet" yields TTRES_SPRITE "Sprite", and
  // "sheet" comes next.
  for (const Keyword& keyword : kKeywords) {
    const size_t length = std::strlen(keyword.text);
    if (length <= remaining && std::memcmp(text_ + pos_, keyword.text, length) == 0) {
      token_.assign(keyword.text, length);
      pos_ += length;
      return type_ = keyword.code;
    }
  }

  while (!AtEnd() && !EndsIdentifier(Peek())) token_.push_back(text_[pos_++]);
  // Every delimiter other than blanks is a keyword above, so at least one byte is taken here and
  // each call advances.
  return type_ = TTSTRING;
}

// Text that is not a number gives 0; "-3.7" gives -3.
int velaScriptTokenizer::AsInt() const { return std::atoi(token_.c_str()); }

float velaScriptTokenizer::AsFloat() const { return float(std::atof(token_.c_str())); }

// Only the first letter counts, so "True", which the case-sensitive table passes as TTSTRING,
// still reads true.
bool velaScriptTokenizer::AsBool() const { return !token_.empty() && (token_[0] == 't' || token_[0] == 'T'); }

// Folds each character into a hex digit by ASCII offsets and builds the value base 16; past eight
// digits only the last eight remain, as the unsigned value wraps.
uint32_t velaScriptTokenizer::AsHexColor() const {
  uint32_t value = 0;
  for (char ch : token_) {
    int digit = static_cast<unsigned char>(ch);
    // Lowercase: 'f' (102) drops to 63 here, then 15 below.
    if (digit > 96) digit -= 39;
    // Uppercase: 'A' (65) drops to 58, then 10 after subtracting 48.
    if (digit > 64) digit -= 7;
    digit -= 48;
    // Letters past 'f' or 'F' clamp to 15; e.g. "80FF" gives 8, 0, 15, 15, which is 0x80FF.
    if (digit > 15) digit = 15;
    value = value * 16 + uint32_t(digit);
  }
  return value;
}

void velaScriptTokenizer::PostError(const char* prefix, const char* suffix) const {
  vela_->System_WriteLog("%s, line %d: %s'%s'%s", name_.c_str(), line_, prefix, token_.empty() ? "<EOF>" : token_.c_str(),
                         suffix);
}
