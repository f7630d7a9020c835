/*
 * Raises load errors as ContentError, prefixed with the position last given to setWhere.
 */
#include "platform/core/LoadContext.h"

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

void LoadContext::Fail(std::string_view message) const {
    throw ContentError(fmt::format("{}: {}", where_, message));
}

}  // namespace sb
