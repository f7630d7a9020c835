/*
 * Wraps ParseJson for content text, turning its returned error string into a thrown ContentError
 * prefixed with the source name.
 */
#include "platform/core/Json.h"

#include <fmt/format.h>

#include "platform/core/ContentError.h"
#include "platform/core/JsonReader.h"

namespace sb {

Json ParseContentJson(std::string_view text, std::string_view source) {
    Json j;
    std::string why = ParseJson(text, j, /*allowComments=*/true);
    if (!why.empty()) throw ContentError(fmt::format("{}: {}", source, why));
    return j;
}

}  // namespace sb
