// Loading and checking collision meshes.
#include "engine/physics/TriangleMesh.h"

#include <mutex>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/math/Finite.h"

namespace engine {
namespace {

// Turns OBJ or JSON text into an indexed triangle list and shares the result by resource path. On
// a cache miss load() finds the file and hands it to loadFile(), which picks the parser by
// extension. Both parsers fill a local mesh and finish with validate(), so a mesh they return has
// whole triangles, finite vertices and indices in range. Bad input leaves as a ResourceError, and
// a load that throws adds nothing to the cache.
[[noreturn]] void fail(const std::string& context, const std::string& what) {
    throw ResourceError("collision mesh " + context + ": " + what);
}

// Drops the '\r' of a CRLF line as well, which would otherwise stick to the last word and make its
// number fail. The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into the text behind `line` and must not outlive it. Runs of blanks give no
// empty words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

float parseFloat(std::string_view word, const std::string& context, size_t lineNo) {
    // from_chars for float is there in g++ 12; it never reads a locale.
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The second test refuses leftovers: "1.5x" parses as 1.5 but stops at the x. "nan" and "inf"
    // do parse, and are caught later by validate().
    if (ec != std::errc() || ptr != word.data() + word.size())
        fail(context, "line " + std::to_string(lineNo) + ": bad number '" + std::string(word) + "'");
    return value;
}

// `vertexCount` is the number of vertices read so far, so a face can only use vertices that stand
// above it in the file.
uint32_t resolveObjIndex(std::string_view word, size_t vertexCount, const std::string& context, size_t lineNo) {
    // "7/2/5" gives "7". Without a slash find() returns npos and substr() keeps the whole word.
    const std::string_view first = word.substr(0, word.find('/'));
    long long value = 0;
    auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), value);
    if (ec != std::errc() || ptr != first.data() + first.size() || value == 0)
        fail(context, "line " + std::to_string(lineNo) + ": bad face index '" + std::string(word) + "'");
    // With 8 vertices, 1 becomes 0 and 8 becomes 7, while -1 becomes 7 and -8 becomes 0. Both 9
    // and -9 fall outside and fail below.
    const long long index = value > 0 ? value - 1 : static_cast<long long>(vertexCount) + value;
    if (index < 0 || index >= static_cast<long long>(vertexCount))
        fail(context, "line " + std::to_string(lineNo) + ": face index " + std::to_string(value) + " out of range");
    return static_cast<uint32_t>(index);
}

}  // namespace

// An empty mesh passes. The first fault found throws, so only one is reported.
void TriangleMesh::validate(const std::string& context) const {
    if (indices.size() % 3 != 0) fail(context, "index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!math::isFinite(v))
            fail(context, "vertex " + std::to_string(i) + " is not finite");
    }
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            fail(context, "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " out of range (" +
                              std::to_string(vertices.size()) + " vertices)");
}

TriangleMesh TriangleMesh::parseObj(std::string_view text, const std::string& context) {
    TriangleMesh mesh;
    size_t lineNo = 0;
    size_t pos = 0;
    // `<=` lets the end of the text close a last line that has no '\n'; pos then becomes size + 1
    // and the loop ends. Text ending in '\n' gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        // The line is trimmed and not empty, so there is at least one word and w[0] is valid.
        const auto w = words(line);
        if (w[0] == "v") {
            // The count includes the keyword: "v" plus three numbers. Further words on the line
            // are ignored.
            if (w.size() < 4) fail(context, "line " + std::to_string(lineNo) + ": a vertex needs three coordinates");
            mesh.vertices.emplace_back(parseFloat(w[1], context, lineNo), parseFloat(w[2], context, lineNo),
                                       parseFloat(w[3], context, lineNo));
        } else if (w[0] == "f") {
            if (w.size() < 4) fail(context, "line " + std::to_string(lineNo) + ": a face needs three corners");
            const size_t n = mesh.vertices.size();
            const uint32_t a = resolveObjIndex(w[1], n, context, lineNo);
            // Each step joins the first corner to the next edge, keeping the winding. "f 1 2 3 4"
            // has five words, so k runs over 2 and 3 and pushes 0,1,2 and 0,2,3.
            for (size_t k = 2; k + 1 < w.size(); ++k) {
                mesh.indices.push_back(a);
                mesh.indices.push_back(resolveObjIndex(w[k], n, context, lineNo));
                mesh.indices.push_back(resolveObjIndex(w[k + 1], n, context, lineNo));
            }
        }
    }
    mesh.validate(context);
    return mesh;
}

TriangleMesh TriangleMesh::fromJson(const nlohmann::ordered_json& json, const std::string& context) {
    if (!json.is_object()) fail(context, "expected an object with \"vertices\" and \"indices\"");
    const auto v = json.find("vertices");
    const auto i = json.find("indices");
    if (v == json.end() || !v->is_array()) fail(context, "\"vertices\" must be an array of numbers");
    if (i == json.end() || !i->is_array()) fail(context, "\"indices\" must be an array of integers");
    // Checked before the loop, which reads three entries at a time and would run past the end on a
    // partial vertex.
    if (v->size() % 3 != 0) fail(context, "vertex coordinate count " + std::to_string(v->size()) + " is not a multiple of 3");
    TriangleMesh mesh;
    mesh.vertices.reserve(v->size() / 3);
    for (size_t k = 0; k < v->size(); k += 3) {
        glm::vec3 p;
        for (int c = 0; c < 3; ++c) {
            const auto& n = (*v)[k + static_cast<size_t>(c)];
            if (!n.is_number()) fail(context, "vertex coordinate " + std::to_string(k + static_cast<size_t>(c)) + " is not a number");
            p[c] = n.get<float>();
        }
        mesh.vertices.push_back(p);
    }
    mesh.indices.reserve(i->size());
    for (size_t k = 0; k < i->size(); ++k) {
        const auto& n = (*i)[k];
        // A number written as 2.0 is stored as a float and refused here, even though its value is
        // whole.
        if (!n.is_number_integer() || n.get<long long>() < 0)
            fail(context, "index " + std::to_string(k) + " is not a non-negative integer");
        const long long value = n.get<long long>();
        // The range is tested in 64 bits before narrowing, as 4294967296 would wrap to 0 and pass
        // validate() as a good index.
        if (value > static_cast<long long>(UINT32_MAX)) fail(context, "index " + std::to_string(k) + " out of range");
        mesh.indices.push_back(static_cast<uint32_t>(value));
    }
    mesh.validate(context);
    return mesh;
}

TriangleMesh TriangleMesh::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string(), "cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string context = file.string();
    if (file.extension() == ".json") {
        // The last argument turns parse exceptions off, so bad text comes back as a discarded
        // value and can be reported with the file's name.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (json.is_discarded()) fail(context, "is not valid JSON");
        return fromJson(json, context);
    }
    return parseObj(text, context);
}

namespace {
std::mutex& cacheMutex() {
    // Worker threads (the trainer's worlds) load through the same cache.
    static std::mutex mutex;
    return mutex;
}
// Touch the map only while holding cacheMutex(). std::less<> lets find() take a string_view
// without building a string.
std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> meshes;
    return meshes;
}
}  // namespace

std::shared_ptr<const TriangleMesh> TriangleMesh::load(std::string_view resourcePath) {
    // Held through the file read too, so two threads asking for the same path load it once; loads
    // of other paths wait meanwhile.
    const std::lock_guard lock(cacheMutex());
    auto& c = cache();
    if (auto it = c.find(resourcePath); it != c.end()) return it->second;
    const auto file = Resources::findFile(resourcePath, {".obj", ".json"});
    if (!file) throw ResourceError("collision mesh not found: " + std::string(resourcePath));
    auto mesh = std::make_shared<const TriangleMesh>(loadFile(*file));
    // The key is copied into a string of its own, since the view may not outlive the call.
    c.emplace(std::string(resourcePath), mesh);
    return mesh;
}

// Meshes already handed out live on through their shared_ptr. The next load() of a path reads the
// file again and gives a new object.
void TriangleMesh::clearCache() {
    const std::lock_guard lock(cacheMutex());
    cache().clear();
}

}  // namespace engine
