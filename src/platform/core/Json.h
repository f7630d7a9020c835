#pragma once
// JSON as used by every content file, dump and trace. Content files may carry // and /* */
// comments.
#include <string_view>

#include <nlohmann/json.hpp>

namespace sb {

using Json = nlohmann::ordered_json;

// Parses content text with comments allowed; throws ContentError naming `source` on bad input.
Json ParseContentJson(std::string_view text, std::string_view source);

}  // namespace sb
