// The message of the CatalogueError a catalogue look-up raises, or "(no failure)".
#pragma once

#include <string>

#include "core/CatalogueError.h"

namespace testsupport {

template <class F>
std::string failureOf(F&& call) {
    try {
        call();
    } catch (const CatalogueError& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace testsupport
