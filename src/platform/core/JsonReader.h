#pragma once
// The one way the game parses JSON it reads from disk (data files and content; content through
// ParseContentJson in Json.h).
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace sb {

// Deepest nesting of objects and arrays accepted in any file the game reads. The game's own
// files nest about a dozen levels; deeper text is refused while it is parsed, so no value deeper
// than this is ever built, copied, printed or walked (each of those recurses once per level).
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`: nesting limited to kMaxJsonDepth, a repeated key resolved as the
// library does (first place, last value) in time that does not grow with the object's size.
// Returns an empty string on success, else why the text was refused, led by the JSON pointer of
// the value being read ("/values/Step/int: ..."). Never throws for bad input; `out` is left as
// it was on failure.
std::string ParseJson(std::string_view text, Json& out, bool allowComments = false);

}  // namespace sb
