// Geometry of the ideal line on synthetic rings: parameters at knots, direction and curvature,
// the two segment searches, arc lengths and the degenerate spans that must not give NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "core/BezierCurve.h"
#include "core/BezierDebugDraw.h"
#include "core/IdealLineError.h"
#include "unit/core/IdealLineTestSupport.h"

namespace {

using namespace idealline_test;

// Each axis is compared by itself, so the tolerance bounds a component and not the distance: off
// by 0.001 on all three axes is about 0.0017 away and still about at the limit.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BezierSpline, ParameterIsZeroOnTheStartKnotAndOneOnTheEndKnotOfALevelSegment) {
    const auto ring = build(ringKnots(12, 80.0f));
    const auto square = build(squareKnots(100.0f));
    for (const BezierCurve* curve : {ring.get(), square.get()}) {
        for (const auto& spline : curve->Splines()) {
            // EXPECT_FLOAT_EQ allows only a few rounding steps, so the knots have to map to the
            // ends of the range practically exactly.
            EXPECT_FLOAT_EQ(spline->EstimateInterpolationValue(spline->StartKnot->Center), 0.0f) << spline->Index;
            EXPECT_FLOAT_EQ(spline->EstimateInterpolationValue(spline->EndKnot->Center), 1.0f) << spline->Index;
        }
    }
}

TEST(BezierSpline, ParameterFollowsAStraightSegmentAndIsClampedBeyondIt) {
    const auto square = build(squareKnots(110.0f));
    const BezierSpline& first = *square->splines[0];  // (0,0,0) to (0,0,110), evenly sampled
    // On this side t is z / 110: 27.5 gives 0.25 and 99 gives 0.9. The offsets in x and y lie
    // across the segment and must not change t.
    const struct {
        glm::vec3 position;
        float t;
    } cases[] = {
        {{0, 0, 55}, 0.5f},      {{3, 0, 27.5f}, 0.25f}, {{-2, 5, 99}, 0.9f},
        {{0, 0, 130}, 1.0f},  // past the end: clamped
    };
    for (const auto& c : cases) EXPECT_NEAR(first.EstimateInterpolationValue(c.position), c.t, 1e-4f);
}

TEST(BezierSpline, DirectionAndCurvature) {
    const auto square = build(squareKnots(100.0f));
    for (float t : {0.0f, 0.3f, 1.0f}) {
        for (const auto& side : square->Splines()) EXPECT_NEAR(BezierSpline::EstimateCurvature(t, *side), 0.0f, 1e-4f);
        // Despite the name, the result points along the segment: side 1 leaves the corner
        // (0,0,100) in the direction of +x.
        expectNear(BezierSpline::EstimateNormal(t, *square->splines[1]), glm::vec3(1, 0, 0), 1e-4f);
    }
    // A clockwise circle bends the same way everywhere. The measure is per parameter step, so a
    // segment that turns further bends harder whatever the radius.
    const auto wide = build(ringKnots(24, 30.0f));
    const auto tight = build(ringKnots(8, 200.0f));
    // With 24 knots each segment turns 15 degrees, with 8 knots 45 degrees. The second ring
    // therefore has to measure the stronger bend although its radius is 200 against 30.
    const float wideBend = BezierSpline::EstimateCurvature(0.5f, *wide->splines[3]);
    const float tightBend = BezierSpline::EstimateCurvature(0.5f, *tight->splines[3]);
    EXPECT_NE(wideBend, 0.0f);
    // A positive product means equal signs. This way the test does not fix which sign a clockwise
    // bend has.
    EXPECT_GT(wideBend * tightBend, 0.0f);
    EXPECT_GT(std::abs(tightBend), std::abs(wideBend));
    EXPECT_LE(std::abs(tightBend), 1.0f);
    for (const auto& s : tight->Splines()) EXPECT_GT(BezierSpline::EstimateCurvature(0.2f, *s) * tightBend, 0.0f);
}

TEST(BezierSpline, DegenerateSpansGiveFiniteAnswers) {
    // Knot 1 repeats knot 0 (a zero-length segment) and knot 3 stands on knot 2 (a vertical segment).
    const auto curve = build(polygonKnots({{0, 0, 0}, {0, 0, 0}, {0, 0, 50}, {0, 20, 50}, {40, 0, 20}}));
    for (const auto& spline : curve->Splines()) {
        SCOPED_TRACE(spline->Index);
        for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 25), glm::vec3(0, 10, 50)}) {
            const float t = spline->EstimateInterpolationValue(p);
            // NaN fails both comparisons, so this range check also rejects a division of zero by
            // zero.
            EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << t;
        }
        for (float t : {0.0f, 0.5f, 1.0f}) {
            EXPECT_TRUE(std::isfinite(BezierSpline::EstimateCurvature(t, *spline)));
            const glm::vec3 n = BezierSpline::EstimateNormal(t, *spline);
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        }
    }
    // A segment without length has no direction. The answer must be exactly the zero vector, where
    // plain normalising would divide by zero.
    EXPECT_EQ(BezierSpline::EstimateNormal(0.5f, *curve->splines[0]), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(BezierSpline::EstimateCurvature(0.5f, *curve->splines[2]), 0.0f);
    // Segment 2 climbs from (0,0,50) to (0,20,50). Height counts in the direction, so the result
    // is straight up and not zero as it would be in a flat projection.
    const glm::vec3 up = BezierSpline::EstimateNormal(0.5f, *curve->splines[2]);
    expectNear(up, glm::vec3(0, 1, 0), 1e-4f);
    // The walk along the curve begins on the zero-length segment 0 and must get past it to reach
    // distance 1.
    EXPECT_TRUE(std::isfinite(curve->GetPointOnCurveAtDistanceFromStart(1.0f).x));
}

TEST(BezierCurve, FullSearchFindsTheNearestSegmentAndPrefersTheEarlierOnTies) {
    const auto square = build(squareKnots(100.0f));
    // The three positions lie 3, 4 and 5 units off the sides x = 0, z = 100 and x = 100, each well
    // away from the other sides.
    EXPECT_EQ(square->FindClosestSpline_ByCheckingAllSplines({-3, 0, 40})->Index, 0);
    EXPECT_EQ(square->FindClosestSpline_ByCheckingAllSplines({60, 0, 104})->Index, 1);
    EXPECT_EQ(square->FindClosestSpline_ByCheckingAllSplines({105, 0, 30})->Index, 2);
    // The corner knot (0,0,100) is a sample of segments 0 and 1 alike.
    EXPECT_EQ(square->FindClosestSpline_ByCheckingAllSplines({0, 0, 100})->Index, 0);
    BezierCurve empty;
    // A curve without segments answers with null, so callers have to check before they use the
    // result.
    EXPECT_EQ(empty.FindClosestSpline_ByCheckingAllSplines({0, 0, 0}), nullptr);
}

// Every sample of every segment, in order, the earlier one on ties: what the full search must answer.
const BezierSpline* nearestByEverySample(const BezierCurve& curve, const glm::vec3& position) {
    const BezierSpline* best = nullptr;
    float bestSqr = 0.0f;
    for (const auto& spline : curve.splines)
        for (const glm::vec3& p : spline->SubPointsReducedResolution) {
            const glm::vec3 d = position - p;
            const float sqr = glm::dot(d, d);
            // The strict comparison keeps the earlier segment on equal distances. The null check
            // accepts the first sample whatever its distance, so a position with NaN still gets an
            // answer.
            if (best == nullptr || sqr < bestSqr) {
                best = spline.get();
                bestSqr = sqr;
            }
        }
    return best;
}

TEST(BezierCurve, FullSearchAnswersWhatCheckingEverySampleAnswers) {
    // A wobbly, hilly ring and a square (shared corner samples: ties) at the race's resolution.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<KnotSpec> knots = ringKnots(40, 300.0f);
    for (KnotSpec& k : knots) {
        const glm::vec3 shift(40.0f * unit(random), 15.0f * unit(random), 40.0f * unit(random));
        // All three points of a knot move by the same shift: its place changes, but left and right
        // keep their offsets from the centre.
        k.left += shift;
        k.center += shift;
        k.right += shift;
    }
    const auto wobbly = build(knots);
    const auto square = build(squareKnots(100.0f));
    for (const BezierCurve* curve : {wobbly.get(), square.get()}) {
        // The list is filled anew for each curve because it ends with that curve's own samples.
        // The random engine runs on, so the square gets other random positions than the ring.
        std::vector<glm::vec3> positions;
        for (int i = 0; i < 3000; ++i)  // near the line, and far off it
            positions.emplace_back(450.0f * unit(random), 30.0f * unit(random), 450.0f * unit(random));
        for (int i = 0; i < 300; ++i)
            positions.emplace_back(5000.0f * unit(random), 5000.0f * unit(random), 5000.0f * unit(random));
        for (const auto& spline : curve->splines)  // on the samples themselves, and a hair beside them
            for (const glm::vec3& p : spline->SubPointsReducedResolution) {
                positions.push_back(p);
                positions.push_back(p + glm::vec3(1e-4f, 0.0f, -1e-4f));
            }
        // From here on every distance is NaN or infinite and none is smaller than the first. The
        // reference then stays with the first segment, and the full search must do the same.
        const float inf = std::numeric_limits<float>::infinity();
        positions.emplace_back(std::nanf(""), 0.0f, 0.0f);
        positions.emplace_back(inf, 0.0f, 0.0f);
        positions.emplace_back(-inf, inf, 3.0f);
        for (const glm::vec3& position : positions) {
            SCOPED_TRACE(::testing::Message() << position.x << ", " << position.y << ", " << position.z);
            // Pointers are compared, so it must be the very same segment object. ASSERT ends the
            // test at the first mismatch instead of reporting thousands of them.
            ASSERT_EQ(curve->FindClosestSpline_ByCheckingAllSplines(position), nearestByEverySample(*curve, position));
        }
    }
}

TEST(BezierCurve, NeighbourSearchStepsToTheAdjacentSegmentOnly) {
    const auto ring = build(ringKnots(16, 100.0f));
    BezierSpline* s4 = ring->splines[4].get();
    const auto at = [&](int segment, float t) {
        return BezierSpline::GetPointAtInterpolationValue(t, *ring->splines[static_cast<size_t>(segment)]);
    };
    // One case stays on segment 4, one steps forward and one steps back. The parameters keep away
    // from the knots, where two segments meet and the answer would be a tie.
    const struct {
        glm::vec3 position;
        int expected;
    } cases[] = {
        {at(4, 0.5f), 4}, {at(5, 0.3f), 5}, {at(3, 0.6f), 3},
    };
    for (const auto& c : cases) {
        const auto result = ring->FindClosestSpline_ByLookingNextToCurrentSpline(c.position, s4);
        // The result is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->spline->Index, c.expected);
    }
    // Far away only the three neighbours are candidates, and the distance tells the caller to search fully.
    const auto far = ring->FindClosestSpline_ByLookingNextToCurrentSpline(at(9, 0.5f), s4);
    EXPECT_GE(far->spline->Index, 3);
    EXPECT_LE(far->spline->Index, 5);
    // The distance is squared. Segment 5 ends 3.5 segments, or 78.75 degrees, before the target: a
    // chord of about 127 on radius 100, squared about 16100.
    EXPECT_GT(far->sqrDistance, 1000.0f);
    EXPECT_FALSE(ring->FindClosestSpline_ByLookingNextToCurrentSpline(at(0, 0), nullptr).has_value());
}

TEST(BezierCurve, ArcLengthRoundTripsAndItsLimits) {
    const auto ring = build(ringKnots(12, 60.0f));
    const float length = ring->EstimateLength();
    // The circumference is about 376.99. The tolerance leaves room for the curve and its measured
    // length being approximations of the circle.
    EXPECT_NEAR(length, 2.0f * static_cast<float>(M_PI) * 60.0f, 0.5f);

    expectNear(ring->GetPointOnCurveAtDistanceFromStart(0.0f), ring->GetFirstBezierPoint()->Center);
    const glm::vec3 start = ring->knots[0]->Center;
    // Not within a few metres before a knot: the coarse full search gives such a place to the next segment.
    for (float d : {7.0f, 31.4f, 100.0f, 250.0f, length - 10.0f}) {
        const glm::vec3 p = ring->GetPointOnCurveAtDistanceFromStart(d);
        // The ring is centred on the origin, so the distance in the ground plane must equal the
        // radius.
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 60.0f, 0.05f) << d;
        EXPECT_NEAR(ring->EstimateLengthBetweenPositions(start, p), d, 0.3f) << d;
    }
    // Equal positions mean zero and not a full lap, both on a knot and, below, inside a segment.
    EXPECT_FLOAT_EQ(ring->EstimateLengthBetweenPositions(start, start), 0.0f);
    const glm::vec3 p = ring->GetPointOnCurveAtDistanceFromStart(20.0f);
    EXPECT_FLOAT_EQ(ring->EstimateLengthBetweenPositions(p, p), 0.0f);
    // A target just behind the start on the same segment is almost a whole lap ahead.
    const glm::vec3 behind = ring->GetPointOnCurveAtDistanceFromStart(19.0f);
    // Lengths are measured forwards only: from 20 to the end of the lap is about 357, and 19 more
    // from the start make about 376.
    EXPECT_NEAR(ring->EstimateLengthBetweenPositions(p, behind), length - 1.0f, 0.3f);

    // The inner catch checks the text and throws again, since EXPECT_THROW has to see the
    // exception itself to check its type.
    EXPECT_THROW(
        {
            try {
                (void)ring->GetPointOnCurveAtDistanceFromStart(-0.1f);
            } catch (const IdealLineError& e) {
                EXPECT_STREQ(e.what(), "Distance cant be smaller than 0");
                throw;
            }
        },
        IdealLineError);
    // The full length is already refused, so valid distances run from 0 up to but not including
    // the length.
    try {
        (void)ring->GetPointOnCurveAtDistanceFromStart(length);
        // Without this line a call that does not throw would pass unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const IdealLineError& e) {
        EXPECT_STREQ(e.what(), "The given distance was bigger than the lenght of the Bezier Curve");
    }
}

TEST(BezierCurve, KnotAndSegmentLookUps) {
    const auto ring = build(ringKnots(5, 40.0f));
    EXPECT_EQ(ring->GetKnotByIndex(4), ring->knots[4].get());
    // Five knots have the indices 0 to 4. Both neighbours of that range give null and do not wrap
    // round the ring.
    EXPECT_EQ(ring->GetKnotByIndex(5), nullptr);
    EXPECT_EQ(ring->GetKnotByIndex(-1), nullptr);
    EXPECT_EQ(ring->GetSplineByKnot1Index(2), ring->splines[2].get());
    EXPECT_EQ(ring->GetSplineByKnot1Index(7), nullptr);
    // The look-up goes by the number stored in the start knot, not by the segment's place in the
    // list, so renumbering the knot is enough to change the answer.
    ring->knots[3]->Index = 2;  // two segments start at a knot numbered 2: ambiguous
    EXPECT_EQ(ring->GetSplineByKnot1Index(2), nullptr);
    BezierCurve empty;
    EXPECT_EQ(empty.GetFirstBezierPoint(), nullptr);
}

TEST(BezierCurve, DrawingSendsRaysToTheInstalledSink) {
    int knotRays = 0, otherRays = 0;
    BezierDebugDraw::SetSink([&](const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds) {
        EXPECT_FLOAT_EQ(seconds, 1000.0f);
        // Red marks the rays at the knots, each 4 units high. Any other colour is counted as part
        // of the line.
        if (colour == glm::vec4(1, 0, 0, 1)) {
            ++knotRays;
            EXPECT_FLOAT_EQ(to.y - from.y, 4.0f);
        } else {
            ++otherRays;
        }
    });
    BezierCurve::GenerateFromText(fileText(ringKnots(3, 20.0f)), "x", glm::vec3(0.0f), 10, 2, true);
    // The sink is shared by the whole program and refers to this test's local counters, so it must
    // be gone before they are.
    BezierDebugDraw::SetSink(nullptr);
    EXPECT_EQ(knotRays, 3);
    // Each of the three segments draws 99 rays, 297 in all.
    EXPECT_EQ(otherRays, 3 * 99);
}

}  // namespace
