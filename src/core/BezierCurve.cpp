/*
 * Turns the text of an ideal line into a closed ring of knots and segments, then answers
 * nearest-segment and distance questions about it. Building has a fixed order: knots are parsed
 * and moved by the origin, linked into a ring, joined by segments that are sampled, and last the
 * segments are linked. The curve owns both lists through unique pointers, so the raw links between
 * neighbours stay valid while it lives. The distance and nearest-segment queries rest on stored
 * samples and lengths, so their accuracy depends on the subdivision levels.
 */
#include "core/BezierCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/IdealLineError.h"
#include "engine/core/Resources.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

float sqrDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

struct NumberedLine {
    std::string_view text;
    int number;  // from 1, a CR LF pair ending one line
};

// Splits at every CR and LF, as the line's writer may use either; blank lines carry no knot.
std::vector<NumberedLine> knotLines(std::string_view text) {
    // Left in place, the mark would become part of the first knot's first number.
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
    std::vector<NumberedLine> lines;
    int number = 1;
    size_t start = 0;
    // i runs one past the last character so that a final line without a line end is closed too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        std::string_view line = text.substr(start, i - start);
        if (!line.empty() && !isBlankLine(line)) lines.push_back({line, number});
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        // Blank lines are counted although they are dropped, so an error names the line an editor
        // shows.
        ++number;
        start = i + 1;
    }
    return lines;
}

}  // namespace

// An error from the resource layer and an absent resource both leave here as IdealLineError, so
// callers need to catch only one type for a failed load.
std::unique_ptr<BezierCurve> BezierCurve::GenerateFromFile(std::string_view filePath, const glm::vec3& origin,
                                                           int subdivisionLevel,
                                                           int subdivisionLevelAtReducedResolution, bool draw) {
    std::optional<std::string> text;
    try {
        text = engine::Resources::tryLoadText(filePath);
    } catch (const engine::ResourceError& e) {
        throw IdealLineError("Ideal line '" + std::string(filePath) + "' cannot be read: " + e.what());
    }
    if (!text) throw IdealLineError("Ideal line resource not found: '" + std::string(filePath) + "'");
    return GenerateFromText(*text, filePath, origin, subdivisionLevel, subdivisionLevelAtReducedResolution, draw);
}

std::unique_ptr<BezierCurve> BezierCurve::GenerateFromText(std::string_view text, std::string_view sourceName,
                                                           const glm::vec3& origin, int subdivisionLevel,
                                                           int subdivisionLevelAtReducedResolution, bool draw) {
    auto curve = std::make_unique<BezierCurve>();
    for (const NumberedLine& line : knotLines(text)) {
        const std::string where =
            "Ideal line '" + std::string(sourceName) + "', line " + std::to_string(line.number) + ": ";
        std::unique_ptr<BezierKnot> knot;
        try {
            knot = BezierKnot::GenerateFromFile(line.text, static_cast<int32_t>(curve->knots.size()), curve.get());
        } catch (const IdealLineError& e) {
            throw IdealLineError(where + e.what());
        }
        if (!knot) {
            throw IdealLineError(where + "expected " + std::to_string(BezierKnot::kFieldCount) +
                                 " fields separated by '|'");
        }
        // The handles are absolute points, not offsets from the centre, so all three must move
        // together to keep the shape.
        knot->LeftHandle += origin;
        knot->Center += origin;
        knot->RightHandle += origin;
        curve->knots.push_back(std::move(knot));
    }
    if (curve->knots.size() < 2) throw IdealLineError("Bezier-Curve with less than 2 Knots is too short to handle");

    const size_t count = curve->knots.size();
    // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero: with 3
    // knots, knot 0 gets (0 + 3 - 1) % 3 = 2 as its previous knot, and knot 2 gets knot 0 as its
    // next.
    for (size_t i = 0; i < count; ++i) {
        curve->knots[i]->NextKnot = curve->knots[(i + 1) % count].get();
        curve->knots[i]->PrevKnot = curve->knots[(i + count - 1) % count].get();
    }
    // Needs the finished knot ring, because the last segment ends at knot 0 and sampling reads the
    // handles of both its knots.
    for (size_t i = 0; i < count; ++i) {
        BezierKnot* start = curve->knots[i].get();
        auto spline = BezierSpline::GenerateFromKnots(curve.get(), start, start->NextKnot, static_cast<int32_t>(i));
        spline->Subdivide(subdivisionLevel, subdivisionLevelAtReducedResolution);
        curve->splines.push_back(std::move(spline));
    }
    if (curve->splines.size() < 2) {
        throw IdealLineError("Bezier-Curve with less than 2 Splines is too short to handle");
    }
    const size_t segments = curve->splines.size();
    for (size_t i = 0; i < segments; ++i) {
        curve->splines[i]->NextSpline = curve->splines[(i + 1) % segments].get();
        curve->splines[i]->PrevSpline = curve->splines[(i + segments - 1) % segments].get();
    }
    if (draw) {
        for (const auto& spline : curve->splines) {
            spline->DrawForDebug(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1), 1000.0f);
        }
    }
    return curve;
}

// Works in two passes: the first finds a distance that some sample is known to have, the second
// searches only segments that could match or beat it. The pruning trusts reducedCentre and
// reducedRadius, so they must be refreshed whenever the reduced samples change.
BezierSpline* BezierCurve::FindClosestSpline_ByCheckingAllSplines(const glm::vec3& position) const {
    // A squared distance the answer is known not to exceed: that of the nearest sample of the
    // segment whose sphere's centre is nearest. A segment whose sphere lies wholly beyond it cannot
    // hold the answer; the others are searched in order, so ties go to the earlier sample as before.
    const BezierSpline* guess = nullptr;
    float guessSqr = 0.0f;
    for (const auto& spline : splines) {
        const float sqr = sqrDistance(position, spline->reducedCentre);
        if (guess == nullptr || sqr < guessSqr) {
            guess = spline.get();
            guessSqr = sqr;
        }
    }
    float ceiling = std::numeric_limits<float>::infinity();
    if (guess != nullptr)
        for (const glm::vec3& p : guess->SubPointsReducedResolution) ceiling = std::min(ceiling, sqrDistance(position, p));
    // With room for rounding on both sides of the comparison.
    const float reachBeyondSphere = std::sqrt(ceiling) * 1.001f + 1e-3f;
    // No sample can be nearer than the distance to the sphere's centre minus its radius. With a
    // ceiling of 25 (5 m) and a radius of 10 m the reach is 10 + 5.006 = 15.006 m, so a centre 16
    // m away is skipped and one 15 m away is searched.
    auto beyondReach = [&](const BezierSpline& s) {
        const float reach = s.reducedRadius + reachBeyondSphere;
        return sqrDistance(position, s.reducedCentre) > reach * reach * 1.001f;
    };

    BezierSpline* best = nullptr;
    float bestSqr = 0.0f;
    for (const auto& spline : splines) {
        // Written so that a position off every scale (not a number) passes over nothing.
        if (beyondReach(*spline)) continue;
        for (const glm::vec3& p : spline->SubPointsReducedResolution) {
            const float d = sqrDistance(position, p);
            if (best == nullptr || d < bestSqr) {
                best = spline.get();
                bestSqr = d;
            }
        }
    }
    return best;
}

// Moves at most one segment per call, so it suits a position followed in small steps; after a
// larger jump the search over all segments is needed.
std::optional<BezierCurve::SplineSearchResult> BezierCurve::FindClosestSpline_ByLookingNextToCurrentSpline(
    const glm::vec3& position, BezierSpline* current) const {
    if (current == nullptr || current->NextSpline == nullptr || current->PrevSpline == nullptr) return std::nullopt;
    const BezierSpline& s = *current;
    const BezierSpline& next = *current->NextSpline;
    const BezierSpline& prev = *current->PrevSpline;

    // Probes one sample inside each side of the two boundaries of the current segment.
    glm::vec3 a, b, c, d;
    // The shared knot belongs to both sides and could not decide between them, so the probes sit
    // just inside. With only two samples, index 1 would be the far knot, hence the computed points
    // at 0.98 and 0.02.
    if (s.SubPoints.size() >= 3 && next.SubPoints.size() >= 3) {
        a = s.SubPoints[s.SubPoints.size() - 2];
        b = next.SubPoints[1];
    } else {
        a = BezierSpline::GetPointAtInterpolationValue(0.98f, s);
        b = BezierSpline::GetPointAtInterpolationValue(0.02f, next);
    }
    if (s.SubPoints.size() >= 3 && prev.SubPoints.size() >= 3) {
        c = s.SubPoints[1];
        d = prev.SubPoints[prev.SubPoints.size() - 2];
    } else {
        c = BezierSpline::GetPointAtInterpolationValue(0.02f, s);
        d = BezierSpline::GetPointAtInterpolationValue(0.98f, prev);
    }
    const float dP = sqrDistance(position, d);
    const float dS0 = sqrDistance(position, c);
    const float dS1 = sqrDistance(position, a);
    const float dN = sqrDistance(position, b);

    BezierSpline* answer = current;
    // A neighbour wins only when its probe is nearer than both the current segment's probe at that
    // boundary and the other neighbour's probe. With dN = 4, dS1 = 9 and dP = 100 the answer is
    // the next segment; a tie between the two neighbours keeps the current one.
    if (dN < dP && dN < dS1) {
        answer = current->NextSpline;
    } else if (dP < dN && dP < dS0) {
        answer = current->PrevSpline;
    }
    return SplineSearchResult{answer, std::min(std::min(dP, dS0), std::min(dS1, dN))};
}

float BezierCurve::EstimateLength() const {
    float total = 0.0f;
    for (const auto& spline : splines) total += spline->totalLengthOfSpline;
    return total;
}

glm::vec3 BezierCurve::GetPointOnCurveAtDistanceFromStart(float distance) const {
    if (distance < 0.0f) throw IdealLineError("Distance cant be smaller than 0");
    float sum = 0.0f;
    for (const auto& spline : splines) {
        const float length = spline->totalLengthOfSpline;
        // With segments of 100 m and 50 m, a distance of 120 gives (120 - 100) / 50 = 0.4 on the
        // second. A zero-length segment cannot pass the test, so the division never meets a zero
        // length.
        if (distance < sum + length) return BezierSpline::GetPointAtInterpolationValue((distance - sum) / length, *spline);
        sum += length;
    }
    throw IdealLineError("The given distance was bigger than the lenght of the Bezier Curve");
}

float BezierCurve::EstimateLengthBetweenPositions(const glm::vec3& startPosition,
                                                  const glm::vec3& targetPosition) const {
    const BezierSpline* first = FindClosestSpline_ByCheckingAllSplines(startPosition);
    const BezierSpline* last = FindClosestSpline_ByCheckingAllSplines(targetPosition);
    if (first == nullptr || last == nullptr) return 0.0f;
    const float t1 = first->EstimateInterpolationValue(startPosition);
    const float t2 = last->EstimateInterpolationValue(targetPosition);
    if (first == last && t1 < t2) return (t2 - t1) * first->totalLengthOfSpline;
    if (first == last && t1 == t2) return 0.0f;

    // On a ring of four 100 m segments, going from 0.75 to 0.25 of the same one gives 25 + 25 m
    // here and 300 m from the loop, 350 m in all.
    float length = (1.0f - t1) * first->totalLengthOfSpline + t2 * last->totalLengthOfSpline;
    // Forward round the ring; on the same segment with the target behind, that is all the others.
    size_t guard = 0;
    // The guard bounds the walk by the number of segments, even if last is not met.
    for (const BezierSpline* s = first->NextSpline; s != nullptr && s != last && guard < splines.size();
         s = s->NextSpline, ++guard) {
        length += s->totalLengthOfSpline;
    }
    return length;
}

BezierKnot* BezierCurve::GetKnotByIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= knots.size()) return nullptr;
    return knots[static_cast<size_t>(index)].get();
}

BezierKnot* BezierCurve::GetFirstBezierPoint() const { return knots.empty() ? nullptr : knots.front().get(); }

// An index shared by two segments gives null, just as an absent one does, so null does not tell
// the two cases apart.
BezierSpline* BezierCurve::GetSplineByKnot1Index(int32_t index) const {
    BezierSpline* found = nullptr;
    for (const auto& spline : splines) {
        if (spline->StartKnot != nullptr && spline->StartKnot->Index == index) {
            if (found != nullptr) return nullptr;
            found = spline.get();
        }
    }
    return found;
}
