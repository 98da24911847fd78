// The error a catalogue look-up raises for a key or name it has no row for. Callers only pass
// keys and names of the catalogues, so this marks a programming or asset error, not bad luck.
#pragma once

#include <stdexcept>

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
