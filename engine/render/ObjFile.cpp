// OBJ and MTL parsing.
#include "engine/render/ObjFile.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Resources.h"

namespace engine {
namespace {

// Parses OBJ and MTL text line by line, with LineReader cutting each line into blank-separated
// tokens. The OBJ parser is strict: it resolves each face index against what has been read so far
// and throws with context and line number on the first bad value, so a returned ObjFile has only
// in-range indices. The MTL parser is lenient and falls back to defaults instead of throwing.
struct LineReader {
    std::string_view rest;
    // Returns an empty token once the line is used up, which callers take as the end. Tokens are
    // views into the text being parsed, so names that outlive it are copied into strings.
    std::string_view next() {
        size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        size_t j = i;
        while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t') ++j;
        std::string_view token = rest.substr(i, j - i);
        rest.remove_prefix(j);
        return token;
    }
};

// The whole token must be a finite number: "1.5x", an empty token and "inf" all fail. On failure,
// out may already have been written.
bool toFloat(std::string_view s, float& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool toInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

ObjFile ObjFile::parse(std::string_view text, const std::string& context) {
    ObjFile obj;
    int currentMaterial = -1;
    int lineNumber = 0;
    // Always throws, and the code after each call relies on that: no check below has an else path
    // for bad input.
    auto fail = [&](const std::string& what) -> void {
        throw ResourceError(context + ":" + std::to_string(lineNumber) + ": " + what);
    };
    // Reads up to count numbers, of which the last `optional` may be absent, and returns how many
    // were there. For a vertex (6, 3) it accepts 3 to 6, and the caller then rules out 4 and 5.
    auto readFloats = [&](LineReader& r, float* out, int count, int optional) -> int {
        int n = 0;
        for (; n < count; ++n) {
            std::string_view token = r.next();
            if (token.empty()) break;
            if (!toFloat(token, out[n])) fail("\"" + std::string(token) + "\" is not a number");
        }
        if (n < count - optional) fail("expected " + std::to_string(count - optional) + " numbers");
        if (!r.next().empty() && n == count) fail("too many numbers");
        return n;
    };
    // Resolves a 1-based (or negative, relative) OBJ index against the count read so far.
    auto resolve = [&](std::string_view token, size_t count, const char* kind) -> int {
        int i = 0;
        if (!toInt(token, i) || i == 0) fail("bad " + std::string(kind) + " index \"" + std::string(token) + "\"");
        // With 8 vertices read, index 1 gives 0 and -1 gives 7. The wider type keeps the sum from
        // overflowing before the range check.
        const long long index = i > 0 ? static_cast<long long>(i) - 1 : static_cast<long long>(count) + i;
        if (index < 0 || index >= static_cast<long long>(count))
            fail(std::string(kind) + " index " + std::string(token) + " is out of range");
        return static_cast<int>(index);
    };

    while (!text.empty()) {
        ++lineNumber;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Cuts a comment off wherever it starts, so one may follow data on the same line.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

        LineReader r{line};
        const std::string_view keyword = r.next();
        if (keyword.empty()) continue;
        if (keyword == "v") {
            float v[6];
            const int n = readFloats(r, v, 6, 3);
            if (n != 3 && n != 6) fail("a vertex has 3 coordinates, optionally followed by 3 colour values");
            obj.positions.emplace_back(v[0], v[1], v[2]);
            if (n == 6) {
                // The position is already stored, so colours must lag by exactly one. A coloured
                // second vertex after a plain first gives 0 + 1 against 2 and fails.
                if (obj.colours.size() + 1 != obj.positions.size())
                    fail("either every vertex has a colour or none has");
                obj.colours.emplace_back(v[3], v[4], v[5]);
            } else if (!obj.colours.empty()) {
                fail("either every vertex has a colour or none has");
            }
        } else if (keyword == "vt") {
            float v[3];
            // A third coordinate is accepted but dropped.
            readFloats(r, v, 3, 1);
            obj.uvs.emplace_back(v[0], v[1]);
        } else if (keyword == "vn") {
            float v[3];
            readFloats(r, v, 3, 0);
            obj.normals.emplace_back(v[0], v[1], v[2]);
        } else if (keyword == "f") {
            std::vector<Corner> corners;
            for (std::string_view token = r.next(); !token.empty(); token = r.next()) {
                Corner c;
                const size_t s1 = token.find('/');
                c.position = resolve(token.substr(0, s1), obj.positions.size(), "vertex");
                if (s1 != std::string_view::npos) {
                    std::string_view rest = token.substr(s1 + 1);
                    const size_t s2 = rest.find('/');
                    const std::string_view uv = rest.substr(0, s2);
                    // "3//7" has an empty middle part, so uv stays -1 while position becomes 2 and
                    // normal 6.
                    if (!uv.empty()) c.uv = resolve(uv, obj.uvs.size(), "texture coordinate");
                    if (s2 != std::string_view::npos) c.normal = resolve(rest.substr(s2 + 1), obj.normals.size(), "normal");
                }
                corners.push_back(c);
            }
            if (corners.size() < 3) fail("a face needs at least 3 corners");
            // Corners 0,1,2,3 become 0,1,2 and 0,2,3, each keeping the polygon's winding. The fan
            // covers convex polygons correctly.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                obj.triangles.push_back({{corners[0], corners[i], corners[i + 1]}, currentMaterial});
        } else if (keyword == "usemtl") {
            const std::string name(r.next());
            currentMaterial = -1;
            // Returning to an earlier material reuses its index, so materialNames holds each name
            // once.
            for (size_t i = 0; i < obj.materialNames.size(); ++i)
                if (obj.materialNames[i] == name) currentMaterial = static_cast<int>(i);
            if (currentMaterial < 0) {
                obj.materialNames.push_back(name);
                currentMaterial = static_cast<int>(obj.materialNames.size()) - 1;
            }
        } else if (keyword == "mtllib") {
            // A later mtllib replaces an earlier one.
            obj.materialLibrary = std::string(r.next());
        }
        // Other statements (o, g, s, l, p...) carry nothing the game uses.
    }
    return obj;
}

std::vector<std::pair<std::string, glm::vec4>> parseMtlColours(std::string_view text) {
    std::vector<std::pair<std::string, glm::vec4>> out;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineReader r{line};
        const std::string_view keyword = r.next();
        if (keyword == "newmtl") {
            // Starts white and opaque, so a material lacking Kd or d still has a usable colour.
            // Colour lines before the first newmtl are ignored.
            out.emplace_back(std::string(r.next()), glm::vec4(1.0f));
        } else if (!out.empty() && keyword == "Kd") {
            float v[3] = {1, 1, 1};
            // Missing components count as broken: "Kd 0.5 0.2" gives 0.5, 0.2, 1. The reset is
            // needed because a rejected "inf" may already be in x.
            for (float& x : v)
                if (!toFloat(r.next(), x)) x = 1.0f;  // a broken colour falls back to white, not to a crash
            // Keeps the alpha already set, so Kd and d may come in either order.
            out.back().second = glm::vec4(v[0], v[1], v[2], out.back().second.w);
        } else if (!out.empty() && keyword == "d") {
            float a = 1.0f;
            if (toFloat(r.next(), a)) out.back().second.w = a;
        }
    }
    return out;
}

}  // namespace engine
