// Thrown when code reaches through a reference that reads as none. The frame loop catches it per
// callback and per timed-sequence step, logs it with the component and the object, and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace miasto {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace miasto
