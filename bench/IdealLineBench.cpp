// Cost of placing cars on the ideal line: the neighbour and full segment searches, the progress
// refresh of six cars on two route options, and a full ranking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <sstream>

#include "core/RaceVehicle.h"
#include "core/SingleplayerRace.h"

namespace {

// A circle ring written in the ideal-line file format (file triple (a, b, c) = game (-z, x, y)).
std::string ringText(int knots, float radius_m) {
    std::ostringstream out;
    // The classic locale keeps a point as the decimal mark and adds no digit grouping, whatever
    // the global locale is.
    out.imbue(std::locale::classic());
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(knots);
    // Standard handle length for a cubic Bezier that approximates a circular arc. For 60 knots at
    // 300 m the step is 0.1047 rad and the handle about 10.5 m, a third of the 31.4 m arc.
    const float handle = 4.0f / 3.0f * std::tan(step / 4.0f) * radius_m;
    auto triple = [&](float x, float z) { out << -z << '|' << x << '|' << 0 << '|'; };
    // Each knot becomes one line: incoming handle, the knot itself, outgoing handle, then a tenth
    // field. Knot 0 lies at x = 0, z = radius, so its middle triple starts with the negated
    // radius.
    for (int i = 0; i < knots; ++i) {
        const float a = step * static_cast<float>(i);
        const float x = radius_m * std::sin(a), z = radius_m * std::cos(a);
        // The derivative of (sin a, cos a), a unit tangent pointing towards growing angles. The
        // handles lie on it before and after the knot, so neighbouring segments join smoothly.
        const float tx = std::cos(a), tz = -std::sin(a);
        triple(x - handle * tx, z - handle * tz);
        triple(x, z);
        triple(x + handle * tx, z + handle * tz);
        out << 20 << '\n';
    }
    return out.str();
}

std::unique_ptr<BezierCurve> ring(int knots, float radius_m) {
    return BezierCurve::GenerateFromText(ringText(knots, radius_m), "bench", glm::vec3(0.0f), 10, 2, false);
}

// A car reduced to a position: the race reads it through the getters, while rotation, heading and
// speed stay fixed. The identity rotation agrees with the heading along +z.
class BenchCar : public RaceVehicle {
public:
    ControlClass GetControlClass() const override { return ControlClass::EnemyControlKi; }
    glm::vec3 GetRigidbodyPosition() const override { return position; }
    glm::quat GetRigidbodyRotation() const override { return glm::quat(1, 0, 0, 0); }
    float GetForwardSpeed() const override { return 0.0f; }
    glm::vec3 GetForwardGlobalMinusDriftAngle() const override { return glm::vec3(0, 0, 1); }
    glm::vec3 GetLastKnownPositionWithGroundContact() const override { return position; }
    void SetMode(VehicleMode) override {}
    glm::vec3 position{0.0f};
};

// Six cars spread over a 60-segment line (about a 1.9 km track) with a second option beside it.
struct SixCarRace {
    // The cars are attached and placed before the first refresh, so progress starts from points on
    // the ring and not from six cars at the origin.
    SixCarRace() {
        std::vector<GameParticipant> list;
        for (int i = 0; i < 6; ++i) {
            list.emplace_back(i, "car", i == 0 ? RaceParticipantPurpose::PLAYER_SINGLE : RaceParticipantPurpose::ENEMY_SINGLE_KI,
                              AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, i);
        }
        const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 3, GameMode::VERSUS, RaceDirection::NORMAL,
                                        AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
        race = SingleplayerRace::GenerateFromRaceBuildInformation(nullptr, info, list);
        race->bezierCurves[0] = ring(60, 300.0f);
        // A slightly wider ring with a different knot count, so its segments (about 30.0 m against
        // 31.4 m) do not line up one to one with those of the first option.
        race->bezierCurves[1] = ring(64, 306.0f);
        for (int i = 0; i < 6; ++i) {
            cars.emplace_back();
            race->GetParticipantForID(i)->vehicle = &cars.back();
        }
        place(0.0f);
        race->RefreshRaceProgressAllParticipants();
    }
    // Cars 8 degrees apart, all advanced by `angle` radians, weaving across both options.
    void place(float angle) {
        // At 300 m the 0.14 rad spacing is about 42 m. The radius swings between 295 and 305 m
        // with a phase shift per car, so at any moment some can be nearer the 300 m line and
        // others nearer the 306 m one.
        for (int i = 0; i < 6; ++i) {
            const float a = angle + 0.14f * static_cast<float>(i);
            const float r = 300.0f + 5.0f * std::sin(3.0f * a + static_cast<float>(i));
            cars[static_cast<size_t>(i)].position = glm::vec3(r * std::sin(a), 0.5f, r * std::cos(a));
        }
    }
    std::unique_ptr<SingleplayerRace> race;
    // A deque because the participants hold pointers to its elements: emplace_back leaves existing
    // elements where they are, while a growing vector would move them.
    std::deque<BenchCar> cars;
};

void BM_NeighbourSearch(benchmark::State& state) {
    const auto line = ring(60, 300.0f);
    BezierSpline* current = line->splines[10].get();
    // Knot 10 of 60 sits at 1.047 rad, so the first point lies just past it, next to the segment
    // the search starts from.
    float angle = 1.05f;
    for (auto _ : state) {
        angle += 0.001f;
        const glm::vec3 p(300.0f * std::sin(angle), 0.0f, 300.0f * std::cos(angle));
        auto result = line->FindClosestSpline_ByLookingNextToCurrentSpline(p, current);
        // Each result is the start of the next search. A step of 0.001 rad is 0.3 m, so the point
        // changes segment only about every 105 iterations and the neighbour search can keep up.
        current = result->spline;
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_NeighbourSearch);

void BM_FullSearch(benchmark::State& state) {
    const auto line = ring(60, 300.0f);
    float angle = 0.0f;
    for (auto _ : state) {
        // Jumps of 0.37 rad, about 3.5 segments, spread the queries around the ring. No earlier
        // result is passed on, since this search takes only the point.
        angle += 0.37f;
        benchmark::DoNotOptimize(line->FindClosestSpline_ByCheckingAllSplines(
            glm::vec3(300.0f * std::sin(angle), 0.0f, 300.0f * std::cos(angle))));
    }
}
BENCHMARK(BM_FullSearch);

void BM_ProgressRefreshSixCars(benchmark::State& state) {
    SixCarRace setup;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.002f;  // about 0.6 m per refresh and car
        setup.place(angle);
        setup.race->RefreshRaceProgressAllParticipants();
        benchmark::DoNotOptimize(setup.race->currentRaceProgresses.data());
    }
}
BENCHMARK(BM_ProgressRefreshSixCars);

// The cars stand still, so each pass ranks the progress left by the constructor's single refresh
// and the figure excludes the segment searches.
void BM_RankingSixCars(benchmark::State& state) {
    SixCarRace setup;
    for (auto _ : state) {
        setup.race->EvaluateRanking();
        benchmark::DoNotOptimize(setup.race->currentRaceProgresses.data());
    }
}
BENCHMARK(BM_RankingSixCars);

void BM_ProgressAndRankingSixCars(benchmark::State& state) {
    SixCarRace setup;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.002f;
        setup.place(angle);
        // The refresh comes first so that the ranking works on progress for the positions just
        // placed.
        setup.race->RefreshRaceProgressAllParticipants();
        setup.race->EvaluateRanking();
    }
}
BENCHMARK(BM_ProgressAndRankingSixCars);

}  // namespace
