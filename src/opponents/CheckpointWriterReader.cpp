/*
 * Converts route files between JSON text and a RouteOption. Reading loads the text, parses it and
 * passes each array entry to Reader, which checks kind and range before a value enters a
 * KiCheckpoint and throws RouteFileError at the first bad one, so no partial route is returned.
 * Once all entries are in, each checkpoint's orthogonal line is updated. Writing builds the whole
 * text in memory and then hands it to the atomic file writer.
 */
#include "opponents/CheckpointWriterReader.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"

namespace {

using Json = nlohmann::json;

// Compares byte by byte after the lengths match, which also keeps b[i] in range. The casts to
// unsigned char are needed because std::tolower is undefined for negative values, which bytes of
// non-ASCII text can be where char is signed.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The member of that name in any case; the first wins when a file spells it twice.
const Json* member(const Json& object, std::string_view name) {
    // nlohmann::json keeps its keys sorted, so the first match is first in key order, not in file
    // order: with both "Index" and "index" present, "Index" wins because capitals sort earlier.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (sameName(it.key(), name)) return &it.value();
    return nullptr;
}

// Checked access to JSON values. Callers pass a path as `where`, which grows on the way down, so
// an error can read "checkpoint 3.SerializablePosition.X: must be a number".
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Being noreturn, it lets the checks below go straight on to the conversion without a return
    // of their own.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw RouteFileError("route file " + source_ + ": " + where + ": " + what);
    }

    float number(const Json& value, const std::string& where) const {
        if (!value.is_number()) fail(where, "must be a number");
        const double v = value.get<double>();
        // The range is tested as a double because converting a value beyond float's range is
        // undefined; 1e39, for one, is refused here.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) fail(where, "is out of range");
        return static_cast<float>(v);
    }

    int32_t integer(const Json& value, const std::string& where) const {
        // A number written with a fraction is refused even when it is whole, such as 2.0, since
        // the parser stores it as a float.
        if (!value.is_number_integer()) fail(where, "must be a whole number");
        // The parser stores non-negative integers as unsigned. Reading those as int64_t could wrap
        // a huge value into a small negative one that passes the range test, so they are compared
        // as uint64_t: 2147483647 passes, 2147483648 fails.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                fail(where, "is out of range");
        } else {
            const int64_t v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                fail(where, "is out of range");
        }
        return value.get<int32_t>();
    }

    bool flag(const Json& value, const std::string& where) const {
        if (!value.is_boolean()) fail(where, "must be true or false");
        return value.get<bool>();
    }

    const Json& object(const Json& value, const std::string& where) const {
        if (!value.is_object()) fail(where, "must be an object");
        return value;
    }

    SerializableVector3 vector(const Json& value, const std::string& where) const {
        const Json& o = object(value, where);
        SerializableVector3 v;
        if (const Json* x = member(o, "X")) v.x = number(*x, where + ".X");
        if (const Json* y = member(o, "Y")) v.y = number(*y, where + ".Y");
        if (const Json* z = member(o, "Z")) v.z = number(*z, where + ".Z");
        return v;
    }

    // Starts from a checkpoint with zero vectors, false flags and the counter as its index, then
    // overwrites just what the entry contains. Error texts use the counter, so they name the place
    // in the file even if the entry has its own "Index".
    KiCheckpoint checkpoint(const Json& value, int32_t counter) const {
        const std::string at = "checkpoint " + std::to_string(counter);
        const Json& o = object(value, at);
        KiCheckpoint c(glm::vec3(0.0f), glm::vec3(0.0f), false, false, false, false, counter);
        if (const Json* v = member(o, "SerializablePosition"))
            c.SetSerializablePosition(vector(*v, at + ".SerializablePosition"));
        if (const Json* v = member(o, "SerializableNormal"))
            c.SetSerializableNormal(vector(*v, at + ".SerializableNormal"));
        if (const Json* v = member(o, "PossibleRecoverCheckpoint"))
            c.possibleRecoverCheckpoint = flag(*v, at + ".PossibleRecoverCheckpoint");
        if (const Json* v = member(o, "ConditionCheckpoint"))
            c.conditionCheckpoint = flag(*v, at + ".ConditionCheckpoint");
        if (const Json* v = member(o, "DecisionCheckpoint")) c.decisionCheckpoint = flag(*v, at + ".DecisionCheckpoint");
        if (const Json* v = member(o, "StartAndTargetCheckpoint"))
            c.startAndTargetCheckpoint = flag(*v, at + ".StartAndTargetCheckpoint");
        if (const Json* v = member(o, "ConditionAlternativeCheckpoint")) {
            const std::string where = at + ".ConditionAlternativeCheckpoint";
            const Json& pair = object(*v, where);
            // Each half of the pair is optional, so a lone "Item1" leaves Item2 at its default.
            if (const Json* i1 = member(pair, "Item1"))
                c.conditionAlternativeCheckpoint.Item1 = integer(*i1, where + ".Item1");
            if (const Json* i2 = member(pair, "Item2"))
                c.conditionAlternativeCheckpoint.Item2 = integer(*i2, where + ".Item2");
        }
        // An explicit index does not shift the counting: if the second entry says 7, a third one
        // without "Index" still gets 2.
        if (const Json* v = member(o, "Index")) c.index = integer(*v, at + ".Index");
        return c;
    }

private:
    // Held by reference, so the source string has to outlive the Reader; in ParseCheckpoints it is
    // the caller's argument and does.
    const std::string& source_;
};


}  // namespace

RouteOption CheckpointWriterReader::ReadCheckpoints(const std::string& resourcePath) {
    return ParseCheckpoints(engine::Resources::loadText(resourcePath), resourcePath);
}

RouteOption CheckpointWriterReader::ParseCheckpoints(std::string_view text, const std::string& source) {
    const Reader reader(source);
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error, or a number too large for a double
        // Rethrown as RouteFileError so that callers handle one type for bad text, whether the
        // syntax or a member is wrong.
        reader.fail("text", std::string("is not JSON (") + e.what() + ")");
    }
    if (!document.is_array()) reader.fail("top level", "must be an array of checkpoints");
    RouteOption checkpoints;
    checkpoints.reserve(document.size());
    int32_t counter = 0;
    for (const Json& entry : document) checkpoints.push_back(reader.checkpoint(entry, counter++));
    for (KiCheckpoint& c : checkpoints) c.UpdateOrtogonalLine();
    return checkpoints;
}

std::string CheckpointWriterReader::ToText(const RouteOption& checkpoints) {
    // The ordered variant keeps members in the order they are assigned below; the plain one would
    // sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const KiCheckpoint& c : checkpoints) {
        nlohmann::ordered_json o;
        // A braced list whose elements are all pairs starting with a string becomes an object, not
        // an array. Coordinates must be finite: the library writes NaN and infinity as null, which
        // number() refuses on reading.
        o["SerializablePosition"] = {{"X", c.position.x}, {"Y", c.position.y}, {"Z", c.position.z}};
        o["SerializableNormal"] = {{"X", c.normal.x}, {"Y", c.normal.y}, {"Z", c.normal.z}};
        o["PossibleRecoverCheckpoint"] = c.possibleRecoverCheckpoint;
        o["ConditionCheckpoint"] = c.conditionCheckpoint;
        o["DecisionCheckpoint"] = c.decisionCheckpoint;
        o["StartAndTargetCheckpoint"] = c.startAndTargetCheckpoint;
        o["ConditionAlternativeCheckpoint"] = {{"Item1", c.conditionAlternativeCheckpoint.Item1},
                                               {"Item2", c.conditionAlternativeCheckpoint.Item2}};
        o["Index"] = c.index;
        list.push_back(std::move(o));
    }
    // An empty route gives "[]" and a newline, which reads back as an empty route.
    return list.dump(2) + "\n";
}

void CheckpointWriterReader::SaveCheckpoints(const std::filesystem::path& filePath, const RouteOption& checkpoints) {
    engine::storage::writeFileAtomic(filePath, ToText(checkpoints));
}
