/*
 * Keeps one record per followed object and fills it in two places: the physics step samples motion
 * and participant state, and the end of the frame compares lap numbers and prints finished laps.
 * The finish queries and the final lines read only these records. Records are not removed, so an
 * object that disappears during the run still gets its line with its last values.
 */
#include "testbench/DevReport.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "testbench/DevReportExtras.h"
#include "testbench/DevReportSubject.h"
#include "vehicles/Vehicle.h"

namespace {

// A jump longer than this in one step is a respawn, not driving.
constexpr float kTeleport_m = 25.0f;

std::string demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the pointer must be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// A space inside a value would split the key=value pairs of a report line.
std::string underscored(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '_';
    return text;
}

std::string fixed(float value, int decimals) {
    // Large enough for the longest float: a sign, 39 digits, a point and 3 decimals make 44
    // characters.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

}  // namespace

// The returned reference points into the vector and holds only until the next new record, so use
// it before following another object.
DevReport::Followed& DevReport::follow(engine::Component& subject) {
    for (auto& f : followed_)
        if (f.subject.get() == &subject) return f;
    Followed f;
    f.subject = engine::ComponentRef<engine::Component>(&subject);
    if (auto* marker = dynamic_cast<DevReportSubject*>(&subject)) {
        f.name = underscored(subject.object().name());
        f.className = marker->className.empty() ? "DevReportSubject" : marker->className;
    } else {
        // The unchecked cast relies on the callers passing nothing but vehicles and
        // DevReportSubjects.
        auto* car = static_cast<Vehicle*>(&subject);
        f.name = underscored(car->container ? car->container->name() : subject.object().name());
        f.className = demangled(typeid(subject));
    }
    followed_.push_back(std::move(f));
    return followed_.back();
}

void DevReport::sample(engine::Engine& engine, Followed& f, engine::Component& subject) {
    glm::vec3 position = subject.object().transform().position();
    glm::quat rotation = subject.object().transform().rotation();
    float speed = 0.0f;
    if (auto* car = dynamic_cast<Vehicle*>(&subject)) {
        // The record already exists here, so a car that is never set up is still reported, with
        // its starting values.
        if (!car->IsSetUp() || car->rigidbody == nullptr) return;
        position = car->rigidbody->object().transform().position();
        rotation = car->rigidbody->object().transform().rotation();
        speed = glm::length(car->rigidbody->velocity());
        f.finalSpeed_ms = car->GetForwardSpeed();
        if (RaceParticipant* p = car->raceParticipant) {
            f.hasParticipant = true;
            f.participantId = p->ID;
            f.purpose = enumName(p->purpose);
            f.finished = p->raceState == RaceParticipant::State::IN_FINISH;
        }
    } else if (f.seen) {
        // A subject that is not a vehicle has its speed worked out from its path: 0.5 m in a step
        // of 0.02 s is 25 m/s. The floor under the step time prevents a division by zero.
        speed = glm::length(position - f.lastPosition) / std::max(engine.time().fixedDeltaTime(), 1e-6f);
        // The projection on the forward axis makes this negative when the subject moves backwards.
        f.finalSpeed_ms = glm::dot(position - f.lastPosition, rotation * glm::vec3(0, 0, 1)) /
                          std::max(engine.time().fixedDeltaTime(), 1e-6f);
    }
    if (f.seen) {
        const float step = glm::length(position - f.lastPosition);
        if (step < kTeleport_m) f.distance_m += step;
    }
    f.seen = true;
    f.lastPosition = position;
    f.topSpeed_ms = std::max(f.topSpeed_ms, speed);
    // 1 means upright, 0 on its side and -1 on its roof.
    f.finalUpY = (rotation * glm::vec3(0, 1, 0)).y;
    // Cleared each step, so the report shows the pairs of the last sample and not a growing list.
    f.extras.clear();
    if (auto* extras = dynamic_cast<const DevReportExtras*>(&subject)) extras->AppendDevReport(f.extras);
    // A learning agent beside its car adds its own pairs to the car's line.
    if (auto* enemy = dynamic_cast<const EnemyControlKi*>(&subject))
        for (engine::SceneObject* agent : {enemy->mlWrapper, enemy->lostKiWrapper})
            if (agent)
                for (DevReportExtras* extras : agent->getComponents<DevReportExtras>()) extras->AppendDevReport(f.extras);
}

void DevReport::onPhysicsStep(engine::Engine& engine, float) {
    for (Vehicle* car : engine.findComponents<Vehicle>()) sample(engine, follow(*car), *car);
    for (DevReportSubject* subject : engine.findComponents<DevReportSubject>())
        sample(engine, follow(*subject), *subject);
}

void DevReport::onFrameEnd(engine::Engine&) {
    // A lap counts when the participant's official lap number goes up past the first.
    for (auto& f : followed_) {
        auto* car = dynamic_cast<Vehicle*>(f.subject.get());
        RaceParticipant* p = car ? car->raceParticipant : nullptr;
        if (p == nullptr) continue;
        // Going from 0 to 1 or more only starts the clock; no lap is counted for it.
        if (f.lastLapOfficial == 0 && p->lap_official >= 1) f.lapStart_ms = engine::Clock::Now();
        // Prints one line per lap passed: a jump from 1 to 3 within a frame gives two, the second
        // with a time near 0.
        while (f.lastLapOfficial >= 1 && p->lap_official > f.lastLapOfficial) {
            const int64_t now = engine::Clock::Now();
            ++f.laps;
            std::fprintf(out_, "dev-lap participant=%d purpose=%s lap=%d time_s=%.3f\n", p->ID, f.purpose.c_str(), f.laps,
                         static_cast<double>(now - f.lapStart_ms) / 1000.0);
            // Flushed so that a reader of the output sees the lap at once.
            std::fflush(out_);
            f.lapStart_ms = now;
            ++f.lastLapOfficial;
        }
        // Also follows a number that went down, so counting goes on from the lower value.
        f.lastLapOfficial = p->lap_official;
    }
}

bool DevReport::allFinished() const {
    bool any = false;
    for (const auto& f : followed_) {
        // Objects without a participant do not hold up the end of a run; with no participants at
        // all the answer is false.
        if (!f.hasParticipant) continue;
        any = true;
        if (!f.finished) return false;
    }
    return any;
}

std::vector<std::string> DevReport::unfinished() const {
    std::vector<std::string> names;
    for (const auto& f : followed_)
        if (f.hasParticipant && !f.finished) names.push_back(f.name + " (" + f.purpose + ")");
    return names;
}

std::vector<std::string> DevReport::reportLines() const {
    std::vector<std::string> lines;
    for (const auto& f : followed_) {
        // Without a participant the laps show as "-", which keeps them apart from a driver with 0
        // laps.
        std::string line = "dev-report object=" + f.name + " class=" + f.className + " purpose=" + f.purpose +
                           " distance_m=" + fixed(f.distance_m, 1) + " top_speed_ms=" + fixed(f.topSpeed_ms, 2) +
                           " final_speed_ms=" + fixed(f.finalSpeed_ms, 2) +
                           " laps=" + (f.hasParticipant ? std::to_string(f.laps) : std::string("-")) +
                           " final_up_y=" + fixed(f.finalUpY, 3) + " final_position=" + fixed(f.lastPosition.x, 2) + "," +
                           fixed(f.lastPosition.y, 2) + "," + fixed(f.lastPosition.z, 2);
        for (const auto& [key, value] : f.extras) line += " " + key + "=" + value;
        lines.push_back(std::move(line));
    }
    return lines;
}

void DevReport::print() const {
    for (const auto& line : reportLines()) std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}
