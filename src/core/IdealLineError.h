// The error of building or querying an ideal line: a malformed or missing ideal-line file, a line
// too short to be a ring, or an arc length off the line.
#pragma once

#include <stdexcept>

class IdealLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
