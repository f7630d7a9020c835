#include "platform/core/Json.h"

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

Json ParseContentJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw ContentError(fmt::format("{}: {}", source, e.what()));
    }
}

}  // namespace sb
