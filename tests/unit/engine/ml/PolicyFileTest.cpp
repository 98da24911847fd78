// Policy files: a good file loads and a saved policy reads back bit for bit; every damaged or
// mismatched file is refused with a message naming the file and the faulty field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ml/PolicyFile.h"
#include "PolicyTestSupport.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using engine::PolicyFile;
using engine::PolicyFileError;
using nlohmann::json;

// The tiny hand-set policy as a file would hold it.
json goodDocument() {
    // Weight matrices hold one row per output, so layer 1 has four rows of two weights. Its 4
    // outputs are the 3 choices of the one branch plus 1 continuous action. Each call parses a new
    // document, which lets a test damage its copy without touching the next one.
    return json::parse(R"({
      "format": "tiltrally-policy", "version": 1,
      "observations": 2, "discreteBranches": [3], "continuousActions": 1,
      "layers": [
        {"inputs": 2, "outputs": 2, "activation": "relu", "weights": [[1, -1], [0.5, 2]], "biases": [0, -1]},
        {"inputs": 2, "outputs": 4, "activation": "linear",
         "weights": [[1, 0], [0, 1], [1, 1], [-0.25, 0.5]], "biases": [0, 0, -2.5, 0]}
      ],
      "provenance": {"seed": 7, "codeRevision": "abc1234", "trainer": "evolution-strategies",
                     "figures": {"generations": 12, "meanReward": -0.5}}
    })");
}

// Catches only PolicyFileError. An exception of another type escapes and fails the test, so using
// this helper also checks that the loader reports trouble as its own error type.
std::string messageOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const PolicyFileError& e) {
        return e.what();
    }
    // Stands in for a message when the load succeeds. It contains none of the fragments the tests
    // search for, so a damaged file that is accepted fails the check.
    return "(no error)";
}

TEST(PolicyFile, GoodFileLoadsWithItsProvenance) {
    const engine::PolicyModel policy = PolicyFile::parse(goodDocument(), "good.json");
    // Exact comparison is fair here: weights such as 0.5, -0.25 and -2.5 have exact binary forms,
    // so decimal text and float literals give the same bits.
    EXPECT_EQ(policy.network().parameters(), mltest::tinyPolicy().network().parameters());
    EXPECT_EQ(policy.actionShape(), (engine::ActionShape{{3}, 1}));
    EXPECT_EQ(policy.provenance().seed, 7u);
    EXPECT_EQ(policy.provenance().codeRevision, "abc1234");
    EXPECT_EQ(policy.provenance().trainer, "evolution-strategies");
    EXPECT_DOUBLE_EQ(policy.provenance().figures.at("meanReward"), -0.5);

    json minimal = goodDocument();  // the optional fields left out
    minimal.erase("continuousActions");
    // Without continuousActions the count is read as 0, so the last layer's 4 outputs must be used
    // up by branches alone: 3 + 1 = 4. Leaving [3] here would need only 3 outputs and no longer
    // match the network.
    minimal["discreteBranches"] = {3, 1};
    minimal["provenance"].erase("figures");
    minimal["provenance"].erase("trainer");
    EXPECT_EQ(PolicyFile::parse(minimal, "minimal.json").actionShape(), (engine::ActionShape{{3, 1}, 0}));
}

TEST(PolicyFile, DamagedOrMismatchedFilesAreRefusedNamingTheFault) {
    struct Case {
        const char* what;
        // Edits a fresh good document in place, usually in one spot, so that the message can be
        // tied to that fault.
        std::function<void(json&)> damage;
        const char* expected;  // part of the message
    };
    // Some cases also pin the order of the checks. With layers[1].inputs set to 3 the rows of 2
    // weights are wrong as well, yet the chain fault must be the one reported. Branches {0, 3}
    // with 1 continuous action still add up to the 4 outputs, so only a check of each branch size
    // can catch them. Branches {3, 3, 2} need 3 + 3 + 2 + 1 = 9. The bias 1e300 is a valid double
    // but lies far beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"another format", [](json& d) { d["format"] = "onnx"; }, "format: must be \"tiltrally-policy\""},
        {"a later version", [](json& d) { d["version"] = 3; }, "version: is 3, this game reads versions 1 to 2"},
        {"version 0", [](json& d) { d["version"] = 0; }, "version: is 0"},
        {"no layers", [](json& d) { d.erase("layers"); }, "missing field \"layers\""},
        {"empty layers", [](json& d) { d["layers"] = json::array(); }, "layers: must be a non-empty array"},
        {"no provenance", [](json& d) { d.erase("provenance"); }, "missing field \"provenance\""},
        {"no seed", [](json& d) { d["provenance"].erase("seed"); }, "provenance: missing field \"seed\""},
        {"no revision", [](json& d) { d["provenance"].erase("codeRevision"); }, "missing field \"codeRevision\""},
        {"no branches", [](json& d) { d.erase("discreteBranches"); }, "missing field \"discreteBranches\""},
        {"no activation", [](json& d) { d["layers"][1].erase("activation"); }, "layers[1]: missing field \"activation\""},
        {"a row short", [](json& d) { d["layers"][0]["weights"].erase(1); }, "layers[0].weights: has 1 entries, expected 2"},
        {"a row too long", [](json& d) { d["layers"][1]["weights"][2].push_back(3); },
         "layers[1].weights[2]: has 3 entries, expected 2"},
        {"a bias missing", [](json& d) { d["layers"][1]["biases"].erase(0); }, "layers[1].biases: has 3 entries"},
        {"layers that do not chain", [](json& d) { d["layers"][1]["inputs"] = 3; }, "layers[1].inputs: is 3, expected 2"},
        {"inputs other than the observations", [](json& d) { d["observations"] = 8; },
         "layers[0].inputs: is 2, expected 8 (the observations"},
        {"wrong branch sizes", [](json& d) { d["discreteBranches"] = {3, 3, 2}; },
         "layers[1].outputs: is 4, but the actions (discrete [3, 3, 2], continuous 1) need 9"},
        {"a branch of no choices", [](json& d) { d["discreteBranches"] = {0, 3}; }, "discreteBranches[0]: must be from 1"},
        {"no actions at all", [](json& d) {
             // Both kinds must go: with 1 continuous action left, the policy would still have an
             // action and the complaint would be about 4 outputs where 1 is needed. The empty
             // action list has to be noticed before that count is compared.
             d["discreteBranches"] = json::array();
             d["continuousActions"] = 0;
         }, "the policy has no actions"},
        {"a NaN weight (written as null)", [](json& d) { d["layers"][0]["weights"][1][0] = nullptr; },
         "layers[0].weights[1][0]: is not a number (null)"},
        {"a weight beyond float range", [](json& d) { d["layers"][1]["biases"][3] = 1e300; },
         "layers[1].biases[3]: is not a finite 32-bit number"},
        {"a weight as text", [](json& d) { d["layers"][0]["biases"][0] = "0.5"; }, "layers[0].biases[0]: must be a number"},
        {"an unknown activation", [](json& d) { d["layers"][0]["activation"] = "swish"; }, "unknown activation \"swish\""},
        {"a negative seed", [](json& d) { d["provenance"]["seed"] = -1; }, "provenance.seed"},
        {"a figure that is not a number", [](json& d) { d["provenance"]["figures"]["note"] = "fast"; },
         "provenance.figures.note: must be a number"},
    };
    for (const Case& c : cases) {
        json doc = goodDocument();
        c.damage(doc);
        const std::string message = messageOf([&] { PolicyFile::parse(doc, "ML-KI/Brains/Broken"); });
        // Checked apart from the fault itself, since the name passed to parse has to appear
        // whichever field is wrong.
        EXPECT_NE(message.find("policy file \"ML-KI/Brains/Broken\""), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
}

// The inputs fail at different stages: empty and cut-off text, a bare NaN that JSON has no literal
// for, a number too large for a double, and a valid JSON string that is not an object. The JSON
// library's own exceptions must arrive as PolicyFileError, or messageOf would let them through.
TEST(PolicyFile, TextThatIsNotJsonIsRefusedNamingTheFile) {
    for (const char* text : {"", "{", "{\"weights\": [NaN]}", "[1e999]", "\"just a string\""}) {
        const std::string message = messageOf([&] { PolicyFile::parseText(text, "broken.json"); });
        EXPECT_NE(message.find("policy file \"broken.json\""), std::string::npos) << text << ": " << message;
    }
}

TEST(PolicyFile, SavedPolicyReadsBackExactly) {
    storage_test::TempFolder dir;
    engine::PolicyModel policy = mltest::tinyPolicy();
    // Values with no short decimal form must survive the trip unchanged.
    std::vector<float> params = policy.network().parameters();
    params[1] = 0.1f;
    params[5] = 1.0f / 3.0f;
    // The smallest normal float, about -1.18e-38 here. Writing with a fixed number of decimals
    // would turn it into 0.
    params[7] = -std::numeric_limits<float>::min();
    policy.mutableNetwork().setParameters(params);
    // A reference into the policy, so the assignments below change what save writes, and the same
    // object serves as the expected value afterwards.
    engine::PolicyProvenance& provenance = policy.mutableProvenance();
    provenance.seed = 42;
    provenance.codeRevision = "deadbeef";
    provenance.trainer = "evolution-strategies";
    provenance.figures = {{"episodes", 1200}};
    // The training record of version 2.
    provenance.config = nlohmann::ordered_json::parse(R"({"slot": "MainKiMap006Dir0", "seed": 42})");
    provenance.tracks = {"Desert normal"};
    provenance.levels = {"EASY", "HARD"};
    provenance.specs = {{"distanceBetweenCheckpoints", 14.0}};
    provenance.wallSeconds = 61.0;
    provenance.threads = 8;
    provenance.prefixGenerations = 10;
    // As long as a SHA-256 digest in hex: 32 bytes, two digits each.
    provenance.prefixSha256 = std::string(64, 'a');

    PolicyFile::save(policy, dir / "policy.json");
    const engine::PolicyModel back = PolicyFile::load(dir / "policy.json");
    // Compared with ==, not with a tolerance, because a reloaded policy must hold the very same
    // floats.
    EXPECT_EQ(back.network().parameters(), params);
    EXPECT_EQ(back.actionShape(), policy.actionShape());
    EXPECT_EQ(back.provenance().seed, 42u);
    EXPECT_EQ(back.provenance().codeRevision, "deadbeef");
    EXPECT_DOUBLE_EQ(back.provenance().figures.at("episodes"), 1200.0);
    // Both sides are converted to plain json, which sorts its keys, so this compares the contents
    // and not the key order.
    EXPECT_EQ(nlohmann::json(back.provenance().config), nlohmann::json(provenance.config));
    EXPECT_EQ(back.provenance().tracks, provenance.tracks);
    EXPECT_EQ(back.provenance().levels, provenance.levels);
    EXPECT_EQ(back.provenance().specs, provenance.specs);
    EXPECT_EQ(back.provenance().wallSeconds, 61.0);
    EXPECT_EQ(back.provenance().threads, 8);
    EXPECT_EQ(back.provenance().prefixGenerations, 10);
    EXPECT_EQ(back.provenance().prefixSha256, provenance.prefixSha256);
    // The same file as written by version 1 (no training record) still reads.
    auto v1 = PolicyFile::toJson(mltest::tinyPolicy());
    // Only the version number changes; the provenance is whatever tinyPolicy leaves at its
    // defaults.
    v1["version"] = 1;
    EXPECT_NO_THROW(PolicyFile::parse(v1, "v1.json"));
}

TEST(PolicyFile, NonFinitePolicyIsNeverWritten) {
    storage_test::TempFolder dir;
    engine::PolicyModel policy = mltest::tinyPolicy();
    std::vector<float> params = policy.network().parameters();
    // Index 3 is row 1, column 1 of the first 2 x 2 matrix (1 * 2 + 1), the place the message
    // below must name. setParameters takes the NaN without complaint, so the refusal has to come
    // from save.
    params[3] = std::numeric_limits<float>::quiet_NaN();
    policy.mutableNetwork().setParameters(params);
    const std::string message = messageOf([&] { PolicyFile::save(policy, dir / "policy.json"); });
    // The search starts at the file name because the folder in front of it is a temporary one.
    EXPECT_NE(message.find("policy.json\": layers[0].weights[1][1]: is not finite"), std::string::npos) << message;
    // A refused save must leave nothing behind, not even a partly written file.
    EXPECT_TRUE(dir.entries().empty());
}

TEST(PolicyFile, MissingFileAndResourcesAreNamed) {
    storage_test::TempFolder dir;
    const std::string message = messageOf([&] { PolicyFile::load(dir / "nowhere.json"); });
    EXPECT_NE(message.find("nowhere.json"), std::string::npos) << message;

    // The resource root is shared by the whole process. It is copied before the change and put
    // back at the end, so later tests don't look for resources in this temporary folder.
    const auto previousRoot = engine::Resources::root();
    engine::Resources::setRoot(dir.path());
    std::filesystem::create_directories(dir / "ML-KI/Brains");
    PolicyFile::save(mltest::tinyPolicy(), dir / "ML-KI/Brains/Tiny.json");
    // A resource is named relative to the root and without the .json ending.
    EXPECT_EQ(PolicyFile::loadResource("ML-KI/Brains/Tiny")->observationSize(), 2);
    // A missing resource is a ResourceError, whereas a missing path given to load above is a
    // PolicyFileError.
    EXPECT_THROW(PolicyFile::loadResource("ML-KI/Brains/Missing"), engine::ResourceError);
    engine::Resources::setRoot(previousRoot);
}

}  // namespace
