// The tuning asset's conversion into the driving model's record, and the checks every car asset
// passes on load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "vehicles/Specification_RawData.h"
#include "vehicles/VehicleAssets.h"

namespace {

// Checks how car tuning gets from JSON assets into the driving model's record. One test fills a
// raw record by hand and follows each field through Unpack(); the others write assets into a
// temporary resource root and load them through VehicleAssets, expecting either a value or a
// VehicleAssetError whose message names the problem. The fixture swaps the global resource root
// for each test and puts it back afterwards, so loads have to happen between its SetUp and
// TearDown.
TEST(SpecificationUnpack, CopiesEveryFieldByNameAndNeverAPrice) {
    // Distinct values per field catch a copy by position (the two types order mass, the angles,
    // flippingTorqueFactor and levitating differently).
    Specification_RawData raw;
    raw.purpose = "p";
    raw.maxSpeedForward = 1;
    raw.maxSpeedBackward = 2;
    raw.maxAccelerationForceForward = 3;
    raw.maxAccelerationForceBackward = 4;
    raw.maxBrakingForce = 5;
    raw.steeringInputInitialResponsiveness = 6;
    raw.steeringStrengthGeneral = 7;
    raw.steeringStrengthHighSpeed = 8;
    raw.mass = 9;
    raw.maxSteeringAngle_DEG = 10;
    raw.maxDriftAngle_DEG = 11;
    raw.flippingTorqueFactor = 12;
    raw.levitating = true;
    raw.cameraOffsetVertical = 13;
    raw.cameraOffsetHorizontal = 14;
    raw.visualLeanAngle_Side_Max = 15;
    raw.visualLeanAngle_Side_Activeness = 16;
    raw.visualLeanAngle_Side_Inertia = 17;
    raw.visualLeanAngle_Forward_Max = 18;
    raw.visualLeanAngle_Forward_Activeness = 19;
    raw.visualLeanAngle_Forward_Inertia = 20;
    const Specification s = raw.Unpack();
    EXPECT_EQ(s.purpose, "p");
    // Each pair holds an unpacked field and the number assigned to its source above. The sixth is
    // the one whose name differs between the two types: steeringInputInitialResponsiveness becomes
    // steeringInitialResponsiveness.
    const std::vector<std::pair<float, float>> pairs = {
        {s.maxSpeedForward, 1}, {s.maxSpeedBackward, 2}, {s.maxAccelerationForceForward, 3},
        {s.maxAccelerationForceBackward, 4}, {s.maxBrakingForce, 5}, {s.steeringInitialResponsiveness, 6},
        {s.steeringStrengthGeneral, 7}, {s.steeringStrengthHighSpeed, 8}, {s.mass, 9}, {s.maxSteeringAngle_DEG, 10},
        {s.maxDriftAngle_DEG, 11}, {s.flippingTorqueFactor, 12}, {s.cameraOffsetVertical, 13},
        {s.cameraOffsetHorizontal, 14}, {s.visualLeanAngle_Side_Max, 15}, {s.visualLeanAngle_Side_Activeness, 16},
        {s.visualLeanAngle_Side_Inertia, 17}, {s.visualLeanAngle_Forward_Max, 18},
        {s.visualLeanAngle_Forward_Activeness, 19}, {s.visualLeanAngle_Forward_Inertia, 20}};
    // A mismatch is reported by its zero-based index, so "field 8" is mass, whose expected value
    // is 9.
    for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(pairs[i].first, pairs[i].second) << "field " << i;
    EXPECT_TRUE(s.levitating);
    // The raw record is given no price, so the unpacked one stays at 0.
    EXPECT_EQ(s.price, 0.0f);

    // An untouched record has neutral steering factors of 1 but a mass of 0, a value
    // LoadSpecification refuses in ImplausibleTuningIsRejected. Code that builds a record by hand
    // therefore has to set the mass itself.
    const Specification defaults = Specification_RawData{}.Unpack();
    EXPECT_EQ(defaults.steeringInitialResponsiveness, 1.0f);
    EXPECT_EQ(defaults.steeringStrengthGeneral, 1.0f);
    EXPECT_EQ(defaults.steeringStrengthHighSpeed, 1.0f);
    EXPECT_EQ(defaults.mass, 0.0f);
    EXPECT_FALSE(defaults.levitating);
}

// Gives each test an empty model folder "x" under a temporary root, so that malformed assets can
// be written without touching the committed ones.
class CarAssetChecks : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tiltrally-car-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Vehicles/Models/x");
        // The current root has to be saved before it is replaced, or TearDown would have nothing
        // to return to.
        previous_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so it does not point at a directory
        // that is gone.
        engine::Resources::setRoot(previous_);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& asset, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next load. Opening it truncates the file, which lets each case replace
        // the asset of the one before.
        std::ofstream(dir_ / "Vehicles/Models/x" / (asset + ".json")) << text;
    }
    std::filesystem::path dir_, previous_;
};

// Runs the loader and returns the message of its VehicleAssetError. Other exception types pass
// through and fail the calling test, so a loader that lets a JSON library exception escape is
// noticed.
std::string expectError(const std::function<void()>& load) {
    try {
        load();
    } catch (const VehicleAssetError& e) {
        return e.what();
    }
    // The failure does not stop the test; the empty message returned next then also misses
    // whatever text the caller looks for.
    ADD_FAILURE() << "no error";
    return {};
}

TEST_F(CarAssetChecks, BadAssetsAreRejectedWithAMessageNamingThem) {
    const std::string good =
        R"({"capsuleRadius": 0.4, "capsuleLength": 3.6, "capsuleCenterX": 0.5, "capsuleCenterZ": 0.1,
        "boxCenterX": 0, "boxCenterY": 0.8, "boxCenterZ": 0, "boxSizeX": 1.6, "boxSizeY": 0.6, "boxSizeZ": 3.8})";
    // The valid asset is loaded first to show that folder, path and field names are right, so the
    // refusals below come from the changed text.
    write("ParamsCollider", good);
    EXPECT_FLOAT_EQ(VehicleAssets::LoadParamsCollider("Vehicles/Models/x/ParamsCollider", "missing").capsuleLength, 3.6f);

    struct Case {
        std::string text;
        std::string mentions;
    };
    // The third entry has well-formed fields that contradict each other: a capsule of radius 1 has
    // to be at least 2 long, but its length is 1.5. The valid asset has 3.6 against 0.8.
    const std::vector<Case> cases = {
        {R"({"capsuleRadius": 0.4})", "capsuleLength"},  // missing field
        {R"({"capsuleRadius": "big", "capsuleLength": 3.6, "capsuleCenterX": 0, "capsuleCenterZ": 0, "boxCenterX": 0,
            "boxCenterY": 0, "boxCenterZ": 0, "boxSizeX": 1, "boxSizeY": 1, "boxSizeZ": 1})", "capsuleRadius"},
        {R"({"capsuleRadius": 1, "capsuleLength": 1.5, "capsuleCenterX": 0, "capsuleCenterZ": 0, "boxCenterX": 0,
            "boxCenterY": 0, "boxCenterZ": 0, "boxSizeX": 1, "boxSizeY": 1, "boxSizeZ": 1})", "twice"},
        {"[1, 2]", "JSON object"},
        {"{ not json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        write("ParamsCollider", c.text);
        const std::string message =
            expectError([] { VehicleAssets::LoadParamsCollider("Vehicles/Models/x/ParamsCollider", "missing"); });
        // The message has to name both the asset and the problem, since either one alone would
        // leave the reader searching.
        EXPECT_NE(message.find("Vehicles/Models/x/ParamsCollider"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
    // For a file that does not exist, the caller's own text is the entire message, with no path
    // added.
    EXPECT_EQ(expectError([] { VehicleAssets::LoadParamsWheelPositions("Vehicles/Models/x/Nope", "no wheels here"); }),
              "no wheels here");
}

TEST_F(CarAssetChecks, ImplausibleTuningIsRejected) {
    // The arguments are pasted in as raw JSON, so "-1" arrives as a number. Their order is mass,
    // drift, speed, while the document puts the speed first.
    const auto spec = [](const std::string& mass, const std::string& drift, const std::string& speed) {
        return R"({"purpose": null, "maxSpeedForward": )" + speed +
               R"(, "maxSpeedBackward": 10, "maxAccelerationForceForward": 1, "maxAccelerationForceBackward": 1,
               "maxBrakingForce": 1, "steeringInputInitialResponsiveness": 1, "steeringStrengthGeneral": 1,
               "steeringStrengthHighSpeed": 1, "mass": )" + mass + R"(, "maxSteeringAngle_DEG": 30,
               "maxDriftAngle_DEG": )" + drift + R"(, "flippingTorqueFactor": 0, "levitating": false,
               "cameraOffsetVertical": 0, "cameraOffsetHorizontal": 0, "visualLeanAngle_Side_Max": 0,
               "visualLeanAngle_Side_Activeness": 0, "visualLeanAngle_Side_Inertia": 0, "visualLeanAngle_Forward_Max": 0,
               "visualLeanAngle_Forward_Activeness": 0, "visualLeanAngle_Forward_Inertia": 0})";
    };
    write("Specification", spec("1200", "35", "30"));
    // The baseline of 1200, 35 and 30 loads, and a null purpose does not make the loader refuse
    // it.
    EXPECT_EQ(VehicleAssets::LoadSpecification("Vehicles/Models/x/Specification", "m").purpose, "");
    // Each row changes a single value of that accepted baseline, so the rule named in the message
    // can be traced to that value: mass 0, drift angle 0 or a top speed of -1.
    for (const auto& [mass, drift, speed, rule] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"0", "35", "30", "mass"}, {"1200", "0", "30", "maxDriftAngle_DEG"}, {"1200", "35", "-1", "top speeds"}}) {
        write("Specification", spec(mass, drift, speed));
        const std::string message =
            expectError([] { VehicleAssets::LoadSpecification("Vehicles/Models/x/Specification", "m"); });
        EXPECT_NE(message.find(rule), std::string::npos) << message;
    }
}

}  // namespace
