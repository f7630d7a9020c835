#pragma once
// A mistake in how the runner was invoked: a bad flag or value, or a bad input script. The
// executable prints the message and exits with status 2.
#include <stdexcept>
#include <string>

namespace sb {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sb
