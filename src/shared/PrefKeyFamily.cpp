/*
 * Formats a family member's key text from its prefix and number.
 */
#include "shared/PrefKeyFamily.h"

#include <fmt/format.h>

namespace sb {

std::string PrefKeyFamily::Key(int n) const {
    // A minus sign counts toward the width: -1 with two digits gives "-1".
    return fmt::format("{}{:0{}d}", value.name, n, digits);
}

}  // namespace sb
