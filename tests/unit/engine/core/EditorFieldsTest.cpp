// Editor fields set from outside ("Type.field=value"): every mistake is refused with a line naming
// it, and an accepted value is in place before the component starts.
#include <gtest/gtest.h>

#include "engine/core/EditorFields.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// Registers the fields of a small component by name and member pointer, queues assignment strings,
// and checks the returned error or the values that arrive in the component. Queuing returns an
// empty string on success. Values are queued before the component is added, and a frame then runs
// its start call. The queue is static and outlives a single test, so the fixture empties it on
// both sides.
enum class Direction { NORMAL, REVERSED };

// Each registered field's default differs from the value the tests queue for it, so an assignment
// that was lost cannot pass unnoticed.
class Probe : public engine::Component {
public:
    float factor = 0.5f;
    int count = 3;
    bool flag = false;
    std::string path = "a";
    Direction direction = Direction::NORMAL;
    // Starts outside the allowed 0..1, so it also shows whether onStart ran at all.
    float factorAtStart = -1.0f;
    void onStart() override { factorAtStart = factor; }
};

class Other : public engine::Component {};

class EditorFieldsTest : public testsupport::EngineFixture {
protected:
    // Runs again for each test, so the same names are registered repeatedly. Both ends of the int
    // range count as allowed: 10 is accepted below.
    EditorFieldsTest() {
        using engine::EditorFields;
        EditorFields::addFloat("Probe", "factor", &Probe::factor, 0.0, 1.0);
        EditorFields::addInt("Probe", "count", &Probe::count, 1, 10);
        EditorFields::addBool("Probe", "flag", &Probe::flag);
        EditorFields::addText("Probe", "path", &Probe::path);
        EditorFields::addChoice("Probe", "direction", &Probe::direction,
                                std::vector<std::pair<std::string, Direction>>{{"NORMAL", Direction::NORMAL},
                                                                               {"REVERSED", Direction::REVERSED}});
        EditorFields::clearQueued();
    }
    ~EditorFieldsTest() override { engine::EditorFields::clearQueued(); }
};

TEST_F(EditorFieldsTest, MistakesAreRefusedNamingThem) {
    // "1,5" must fail as a whole, since reading just the leading 1 would give a value in range.
    // "nan" needs its own refusal because comparing it with either limit is false.
    const struct {
        const char* assignment;
        const char* named;
    } cases[] = {
        {"Nobody.factor=1", "unknown type 'Nobody'"},
        {"Probe.speed=1", "Probe has no field 'speed'"},
        {"Probe.factor=fast", "'fast' is not a number"},
        {"Probe.factor=1,5", "'1,5' is not a number"},
        {"Probe.factor=nan", "'nan' is not a number"},
        {"Probe.factor=1.5", "1.5 is outside 0..1"},
        {"Probe.count=2.5", "'2.5' is not a whole number"},
        {"Probe.count=0", "0 is outside 1..10"},
        {"Probe.flag=maybe", "'maybe' is not true or false"},
        {"Probe.direction=sideways", "no such choice 'sideways' (one of: NORMAL, REVERSED)"},
        {"Probe.factor", "is not Type.field=value"},
        {"factor=1", "is not Type.field=value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        const std::string error = engine::EditorFields::queue(c.assignment);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    // A refused assignment must leave nothing behind for a later component.
    EXPECT_FALSE(engine::EditorFields::anyQueued());
}

TEST_F(EditorFieldsTest, AcceptedValuesAreSetBeforeTheComponentStarts) {
    // Only the first '=' after the field name splits, so the path keeps "x=y". Case is ignored for
    // true and for choice names.
    for (const char* assignment : {"Probe.factor=0.25", "Probe.count=10", "Probe.flag=TRUE", "Probe.path=x=y",
                                   "Probe.direction=reversed"})
        EXPECT_EQ(engine::EditorFields::queue(assignment), "") << assignment;
    auto& object = engine().createObject("Probe");
    auto& probe = object.addComponent<Probe>();
    object.addComponent<Other>();
    engine().runFrame();
    // Exact comparison works because 0.25 has an exact float form.
    EXPECT_EQ(probe.factorAtStart, 0.25f);
    EXPECT_EQ(probe.count, 10);
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.path, "x=y");
    EXPECT_EQ(probe.direction, Direction::REVERSED);
    // Reads back the registered spelling, not the lower-case one that was queued.
    EXPECT_EQ(engine::EditorFields::find("Probe", "direction")->get(probe), "REVERSED");
}

}  // namespace
