// Route files: one route option as a JSON array of checkpoint objects (see the README of
// tools/trackgen for the members). The reader takes member names in any case, ignores members it
// does not know and needs none; the writer writes every member, indented, atomically.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "opponents/RouteOptions.h"

class RouteFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CheckpointWriterReader {
public:
    // Reads the route file of a resource path; checkpoints without "Index" are numbered 0, 1, 2 ...
    // in file order, counted per read. Throws RouteFileError naming the path and the member for a
    // text that is not a route file (not an array, wrong types, numbers out of range) and
    // engine::ResourceError for a missing resource.
    static RouteOption ReadCheckpoints(const std::string& resourcePath);
    // The same from text; `source` names it in errors.
    static RouteOption ParseCheckpoints(std::string_view text, const std::string& source);
    // The indented route file text of a list.
    static std::string ToText(const RouteOption& checkpoints);
    // Writes atomically (a crash leaves the old file or the new one); file errors raise.
    static void SaveCheckpoints(const std::filesystem::path& filePath, const RouteOption& checkpoints);
};
