/*
 * Converts policies between JSON and PolicyModel, refusing input that does not describe a
 * consistent network. Loading runs from file or resource to text, from text to a JSON document,
 * and then through parse, which reads the header, the action shape, the chain of layers and the
 * provenance in that order. The helpers take values through a Reader, whose errors carry the
 * source name and the JSON path of the offending value. Saving goes the other way through toJson,
 * which applies finiteness checks to weights, biases and figures so that these can be read back.
 */
#include "engine/ml/PolicyFile.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"

namespace engine {
namespace {

// Walks the document keeping the JSON path of the value being read, for the error message.
class Reader {
public:
    // Keeps only a view, so the text behind `source` must outlive the reader.
    explicit Reader(std::string_view source) : source_(source) {}

    // An empty `where` means the document as a whole and drops the path and its colon. Otherwise
    // the text reads like: policy file "x.json": layers[0].inputs: must be a whole number. Since
    // this never returns, callers can use a value right after its check without an else branch.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw PolicyFileError(fmt::format("policy file \"{}\": {}{}{}", source_, where, where.empty() ? "" : ": ",
                                          problem));
    }

    // Returns a reference into `object`, which must stay alive while the result is used. A field
    // holding null counts as present; its type is for the caller to check.
    const nlohmann::json& field(const nlohmann::json& object, const std::string& where, const char* name) const {
        auto it = object.find(name);
        if (it == object.end()) fail(where, fmt::format("missing field \"{}\"", name));
        return *it;
    }

    // The range is tested on the 64-bit value before narrowing, otherwise 4294967297 would wrap to
    // 1 and pass. A number written as 2.0 is refused because the JSON library stores it as
    // floating point.
    int positiveInt(const nlohmann::json& value, const std::string& where) const {
        if (!value.is_number_integer()) fail(where, "must be a whole number");
        const auto v = value.get<int64_t>();
        if (v < 1 || v > 1'000'000) fail(where, fmt::format("must be from 1 to 1000000, is {}", v));
        return static_cast<int>(v);
    }

    float finiteFloat(const nlohmann::json& value, const std::string& where) const {
        // Null gets its own wording because the JSON library writes NaN and infinity as null, so
        // it is a likely trace of a training run that diverged.
        if (!value.is_number()) fail(where, value.is_null() ? "is not a number (null)" : "must be a number");
        const double d = value.get<double>();
        const float f = static_cast<float>(d);
        // Both widths are tested: 1e39 is a finite double but becomes infinity as a float.
        if (!std::isfinite(d) || !std::isfinite(f)) fail(where, "is not a finite 32-bit number");
        return f;
    }

    const nlohmann::json& array(const nlohmann::json& value, const std::string& where, size_t expected) const {
        if (!value.is_array()) fail(where, "must be an array");
        if (value.size() != expected) fail(where, fmt::format("has {} entries, expected {}", value.size(), expected));
        return value;
    }

private:
    std::string_view source_;
};

// Sizes are read and matched to the previous layer first, because the row and bias counts are then
// checked against them. `where` is the layer's own path, such as "layers[1]", and prefixes the
// path of each error inside it.
DenseLayer readLayer(const Reader& r, const nlohmann::json& json, const std::string& where, int expectedInputs) {
    if (!json.is_object()) r.fail(where, "must be an object");
    DenseLayer layer;
    layer.inputs = r.positiveInt(r.field(json, where, "inputs"), where + ".inputs");
    layer.outputs = r.positiveInt(r.field(json, where, "outputs"), where + ".outputs");
    // The wording depends on the exact text "layers[0]", so it must stay in step with the path
    // that parse builds.
    if (layer.inputs != expectedInputs)
        r.fail(where + ".inputs", fmt::format("is {}, expected {} (the {} before it)", layer.inputs, expectedInputs,
                           where == "layers[0]" ? "observations" : "outputs of the layer"));
    const auto& activation = r.field(json, where, "activation");
    if (!activation.is_string()) r.fail(where + ".activation", "must be a string");
    auto parsed = activationFromName(activation.get<std::string>());
    if (!parsed)
        r.fail(where + ".activation",
               fmt::format("unknown activation \"{}\" (linear, relu, tanh or sigmoid)", activation.get<std::string>()));
    layer.activation = *parsed;

    // The outer array has one entry per output and each row one number per input. Appending row
    // after row therefore gives the row-major order that DenseLayer expects, with no index
    // arithmetic.
    const auto& rows = r.array(r.field(json, where, "weights"), where + ".weights", static_cast<size_t>(layer.outputs));
    // No reserve from the declared sizes: a hostile file could declare any; the rows read are the bound.
    for (size_t o = 0; o < rows.size(); ++o) {
        const std::string rowWhere = fmt::format("{}.weights[{}]", where, o);
        const auto& row = r.array(rows[o], rowWhere, static_cast<size_t>(layer.inputs));
        for (size_t i = 0; i < row.size(); ++i)
            layer.weights.push_back(r.finiteFloat(row[i], fmt::format("{}[{}]", rowWhere, i)));
    }
    const auto& biases = r.array(r.field(json, where, "biases"), where + ".biases", static_cast<size_t>(layer.outputs));
    for (size_t o = 0; o < biases.size(); ++o)
        layer.biases.push_back(r.finiteFloat(biases[o], fmt::format("{}.biases[{}]", where, o)));
    return layer;
}

// Only the seed and code revision are required here. An absent optional field keeps the default
// from PolicyProvenance, which stands for "not recorded", while one that is present with the wrong
// type is an error. Unknown fields are ignored.
PolicyProvenance readProvenance(const Reader& r, const nlohmann::json& json) {
    const std::string where = "provenance";
    if (!json.is_object()) r.fail(where, "must be an object");
    PolicyProvenance p;
    const auto& seed = r.field(json, where, "seed");
    // The JSON parser stores whole numbers of 0 or more as unsigned, so -7 and 7.0 both fail this
    // test, while seeds above the signed 64-bit range still fit.
    if (!seed.is_number_unsigned()) r.fail("provenance.seed", "must be a whole number of 0 or more");
    p.seed = seed.get<uint64_t>();
    const auto& revision = r.field(json, where, "codeRevision");
    if (!revision.is_string()) r.fail("provenance.codeRevision", "must be a string");
    p.codeRevision = revision.get<std::string>();
    if (auto it = json.find("trainer"); it != json.end()) {
        if (!it->is_string()) r.fail("provenance.trainer", "must be a string");
        p.trainer = it->get<std::string>();
    }
    if (auto it = json.find("figures"); it != json.end()) {
        if (!it->is_object()) r.fail("provenance.figures", "must be an object of numbers");
        for (const auto& [name, value] : it->items()) {
            const std::string figureWhere = "provenance.figures." + name;
            if (!value.is_number()) r.fail(figureWhere, "must be a number");
            const double d = value.get<double>();
            if (!std::isfinite(d)) r.fail(figureWhere, "is not finite");
            p.figures[name] = d;
        }
    }
    if (auto it = json.find("config"); it != json.end()) {
        if (!it->is_object()) r.fail("provenance.config", "must be an object");
        p.config = *it;
    }
    // An absent list leaves `out` empty. Each entry is tested before it is converted, so a wrong
    // type ends in a PolicyFileError and not in the library's own exception.
    const auto strings = [&](const char* name, std::vector<std::string>& out) {
        auto it = json.find(name);
        if (it == json.end()) return;
        if (!it->is_array()) r.fail(std::string("provenance.") + name, "must be an array of strings");
        for (const auto& v : *it) {
            if (!v.is_string()) r.fail(std::string("provenance.") + name, "must be an array of strings");
            out.push_back(v.get<std::string>());
        }
    };
    strings("tracks", p.tracks);
    strings("levels", p.levels);
    if (auto it = json.find("specs"); it != json.end()) {
        if (!it->is_object()) r.fail("provenance.specs", "must be an object of numbers");
        for (const auto& [name, value] : it->items()) {
            // The type test must come first, since get<double>() throws the library's exception on
            // a string or an object.
            if (!value.is_number() || !std::isfinite(value.get<double>())) r.fail("provenance.specs." + name, "must be a finite number");
            p.specs[name] = value.get<double>();
        }
    }
    if (auto it = json.find("wallSeconds"); it != json.end()) {
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with negative numbers.
        if (!it->is_number() || !(it->get<double>() >= 0.0)) r.fail("provenance.wallSeconds", "must be a number of 0 or more");
        p.wallSeconds = it->get<double>();
    }
    if (auto it = json.find("threads"); it != json.end()) p.threads = r.positiveInt(*it, "provenance.threads");
    // The generation count and hash only mean something together, so once the object exists both
    // are required.
    if (auto it = json.find("prefixHash"); it != json.end()) {
        if (!it->is_object()) r.fail("provenance.prefixHash", "must be an object");
        p.prefixGenerations = r.positiveInt(r.field(*it, "provenance.prefixHash", "generations"), "provenance.prefixHash.generations");
        const auto& hash = r.field(*it, "provenance.prefixHash", "sha256");
        if (!hash.is_string() || hash.get<std::string>().size() != 64) r.fail("provenance.prefixHash.sha256", "must be 64 hex digits");
        p.prefixSha256 = hash.get<std::string>();
    }
    return p;
}

// The shortest text that reads back as the same float, so files stay small and exact.
double exactDouble(float value) {
    // For the float nearest 0.1, a plain cast gives the double 0.10000000149011612, and the file
    // would carry all those digits. Formatting the float gives "0.1", and parsing that as a double
    // lets the JSON writer print 0.1, which narrows to the same float on load.
    const std::string text = fmt::format("{}", value);
    // The start value is the plain cast, which remains the answer if the text cannot be parsed.
    double result = value;
    std::from_chars(text.data(), text.data() + text.size(), result);  // locale-free, unlike stod
    return result;
}

}  // namespace

// Checks run from general to specific, so a foreign document is reported as having the wrong
// format and not as lacking some inner field. Each later step relies on the earlier ones: the
// layers need the observation count, and the final size check needs the action shape.
PolicyModel PolicyFile::parse(const nlohmann::json& doc, std::string_view source) {
    const Reader r(source);
    if (!doc.is_object()) r.fail("", "the document must be a JSON object");
    const auto& format = r.field(doc, "", "format");
    // The type is tested before get<std::string>(), which would otherwise throw the library's own
    // exception on a number.
    if (!format.is_string() || format.get<std::string>() != kFormat)
        r.fail("format", fmt::format("must be \"{}\"", kFormat));
    const auto& version = r.field(doc, "", "version");
    if (!version.is_number_integer() || version.get<int64_t>() < 1 || version.get<int64_t>() > kVersion)
        r.fail("version", fmt::format("is {}, this game reads versions 1 to {}", version.dump(), kVersion));

    const int observations = r.positiveInt(r.field(doc, "", "observations"), "observations");
    ActionShape actions;
    // An empty array is fine here, for a policy with continuous actions only; having no actions of
    // either kind is refused below.
    const auto& branches = r.field(doc, "", "discreteBranches");
    if (!branches.is_array()) r.fail("discreteBranches", "must be an array of branch sizes");
    for (size_t b = 0; b < branches.size(); ++b)
        actions.discreteBranches.push_back(r.positiveInt(branches[b], fmt::format("discreteBranches[{}]", b)));
    if (auto it = doc.find("continuousActions"); it != doc.end()) {
        // Not read through positiveInt because 0 is a legal count. The upper bound is the same and
        // keeps the conversion to int in range.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000)
            r.fail("continuousActions", "must be a whole number of 0 or more");
        actions.continuousSize = it->get<int>();
    }
    if (actions.policyOutputs() == 0) r.fail("", "the policy has no actions (no branches, no continuous actions)");

    const auto& layersJson = r.field(doc, "", "layers");
    if (!layersJson.is_array() || layersJson.empty()) r.fail("layers", "must be a non-empty array");
    std::vector<DenseLayer> layers;
    // Carries the size the next layer must accept: the observation count first, then each layer's
    // outputs. With 8 observations and a first layer of 32 outputs, layers[1] must declare 32
    // inputs.
    int inputs = observations;
    for (size_t l = 0; l < layersJson.size(); ++l) {
        layers.push_back(readLayer(r, layersJson[l], fmt::format("layers[{}]", l), inputs));
        inputs = layers.back().outputs;
    }
    // After the loop `inputs` holds the last layer's output count. Branches [3, 3, 2] without
    // continuous actions need 3 + 3 + 2 = 8 outputs.
    if (inputs != actions.policyOutputs())
        r.fail(fmt::format("layers[{}].outputs", layers.size() - 1),
               fmt::format("is {}, but the actions ({}) need {}", inputs, actions.describe(), actions.policyOutputs()));

    PolicyProvenance provenance = readProvenance(r, r.field(doc, "", "provenance"));
    // The constructors report bad sizes with std::invalid_argument; translating it here keeps
    // PolicyFileError the type that callers see, with the source named.
    try {
        return PolicyModel(Mlp(std::move(layers)), std::move(actions), std::move(provenance));
    } catch (const std::invalid_argument& e) {
        r.fail("", e.what());  // the checks above should have caught it first
    }
}

// Only the JSON parsing is inside the try. Errors from parse already name the source and pass
// through unchanged.
PolicyModel PolicyFile::parseText(std::string_view text, std::string_view source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw PolicyFileError(fmt::format("policy file \"{}\": not valid JSON: {}", source, e.what()));
    }
    return parse(doc, source);
}

// A missing file comes back as an empty optional and a failed read as a StorageError; both become
// PolicyFileError, with different messages.
PolicyModel PolicyFile::load(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = storage::readFile(file);
    } catch (const storage::StorageError& e) {
        throw PolicyFileError(fmt::format("policy file \"{}\": {}", file.string(), e.what()));
    }
    if (!text) throw PolicyFileError(fmt::format("policy file \"{}\": no such file", file.string()));
    return parseText(*text, file.string());
}

// Messages about the content name the resource path, not the file it resolved to. The model is
// shared as const, so several users can run it at once, each with its own workspace.
std::shared_ptr<const PolicyModel> PolicyFile::loadResource(std::string_view resourcePath) {
    const auto file = Resources::requireFile(resourcePath, {".json"});
    auto text = storage::readFile(file);
    if (!text) throw ResourceError(fmt::format("missing resource \"{}\"", resourcePath));
    return std::make_shared<const PolicyModel>(parseText(*text, resourcePath));
}

// The document type keeps insertion order, so the fields appear in the file in the order they are
// assigned below. The reader serves only to word errors in the same style as loading.
nlohmann::ordered_json PolicyFile::toJson(const PolicyModel& policy, std::string_view target) {
    const Reader r(target);
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["observations"] = policy.observationSize();
    doc["discreteBranches"] = policy.actionShape().discreteBranches;
    doc["continuousActions"] = policy.actionShape().continuousSize;
    auto layers = nlohmann::ordered_json::array();
    const auto& netLayers = policy.network().layers();
    for (size_t l = 0; l < netLayers.size(); ++l) {
        const DenseLayer& layer = netLayers[l];
        nlohmann::ordered_json j;
        j["inputs"] = layer.inputs;
        j["outputs"] = layer.outputs;
        j["activation"] = activationName(layer.activation);
        auto rows = nlohmann::ordered_json::array();
        for (int o = 0; o < layer.outputs; ++o) {
            auto row = nlohmann::ordered_json::array();
            for (int i = 0; i < layer.inputs; ++i) {
                // The same row-major index that readLayer fills, so saving and loading keep each
                // weight in its place.
                const float w = layer.weights[static_cast<size_t>(o) * layer.inputs + i];
                // Checked here because the JSON library would write NaN or infinity as null
                // without complaint, and the file would then be refused on load.
                if (!std::isfinite(w)) r.fail(fmt::format("layers[{}].weights[{}][{}]", l, o, i), "is not finite");
                row.push_back(exactDouble(w));
            }
            rows.push_back(std::move(row));
        }
        j["weights"] = std::move(rows);
        auto biases = nlohmann::ordered_json::array();
        for (int o = 0; o < layer.outputs; ++o) {
            const float b = layer.biases[static_cast<size_t>(o)];
            if (!std::isfinite(b)) r.fail(fmt::format("layers[{}].biases[{}]", l, o), "is not finite");
            biases.push_back(exactDouble(b));
        }
        j["biases"] = std::move(biases);
        layers.push_back(std::move(j));
    }
    doc["layers"] = std::move(layers);
    const PolicyProvenance& p = policy.provenance();
    nlohmann::ordered_json prov;
    prov["seed"] = p.seed;
    prov["codeRevision"] = p.codeRevision;
    // Optional fields are written only when they differ from their "not recorded" default, and
    // reading a file without them restores that default. For threads this is required, since the
    // reader refuses 0.
    if (!p.trainer.empty()) prov["trainer"] = p.trainer;
    if (p.config.is_object()) prov["config"] = p.config;
    if (!p.tracks.empty()) prov["tracks"] = p.tracks;
    if (!p.levels.empty()) prov["levels"] = p.levels;
    if (!p.specs.empty()) {
        auto specs = nlohmann::ordered_json::object();
        for (const auto& [name, value] : p.specs) specs[name] = value;
        prov["specs"] = std::move(specs);
    }
    if (p.wallSeconds >= 0.0) prov["wallSeconds"] = p.wallSeconds;
    if (p.threads > 0) prov["threads"] = p.threads;
    // Unlike the other optional parts, figures are written even when empty, as an empty object.
    auto figures = nlohmann::ordered_json::object();
    for (const auto& [name, value] : p.figures) {
        if (!std::isfinite(value)) r.fail("provenance.figures." + name, "is not finite");
        figures[name] = value;
    }
    prov["figures"] = std::move(figures);
    if (p.prefixGenerations > 0) {
        nlohmann::ordered_json prefix;
        prefix["generations"] = p.prefixGenerations;
        prefix["sha256"] = p.prefixSha256;
        prov["prefixHash"] = std::move(prefix);
    }
    doc["provenance"] = std::move(prov);
    return doc;
}

// The document is built in full before the write begins, so a policy refused by toJson leaves an
// existing file untouched. The indent of 1 puts each number on its own line, which keeps
// differences between two saved policies readable.
void PolicyFile::save(const PolicyModel& policy, const std::filesystem::path& file) {
    storage::writeFileAtomic(file, toJson(policy, file.string()).dump(1) + "\n");
}

}  // namespace engine
