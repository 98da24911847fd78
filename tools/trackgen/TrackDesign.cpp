/*
 * Reads a track design from JSON into plain structs and stops with a DesignError at a value it
 * does not accept. Loading parses the text and hands it to fromJson, which walks the sections with
 * one reader per object; every reader is finished after its last key has been read. Small helpers
 * read the pieces that several sections share, such as lap ranges, surfaces, colours and item
 * rows. The ranges enforced here are what the generators rely on later, for instance when they
 * divide by a spacing or a cell size. The two geometry helpers for ranges and ponds answer
 * questions about the finished design.
 */
#include "trackgen/TrackDesign.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "trackgen/DesignReader.h"

namespace trackgen {
namespace {

// A missing side means both. Other spellings, including capitals, end in fail, so no side is ever
// guessed.
Side sideOf(DesignReader& r) {
    const std::string side = r.text("side", "both");
    if (side == "both") return Side::BOTH;
    if (side == "left") return Side::LEFT;
    if (side == "right") return Side::RIGHT;
    r.fail("side", "must be \"left\", \"right\" or \"both\"");
}

// "from" may be larger than "to": such a range runs across the start line, and LapRange::contains
// handles it. Detours and test driver stretches do not use this helper because they forbid that
// case.
LapRange rangeOf(DesignReader& r) {
    LapRange range;
    range.from = r.requireNumber("from", 0.0f, 1.0f);
    range.to = r.requireNumber("to", 0.0f, 1.0f);
    range.side = sideOf(r);
    return range;
}

Surface surfaceOf(DesignReader& r, std::string_view key = "surface") {
    const std::string name = r.requireText(key);
    if (name == "Grass") return Surface::Grass;
    if (name == "Sand_Shallow_Hills") return Surface::Sand_Shallow_Hills;
    if (name == "Sand_Shallow_Desert") return Surface::Sand_Shallow_Desert;
    if (name == "Sand_Deep") return Surface::Sand_Deep;
    r.fail(key, "must be Grass, Sand_Shallow_Hills, Sand_Shallow_Desert or Sand_Deep");
}

// The limits themselves are allowed, and one channel outside them rejects the whole colour. Values
// such as 255 fail here instead of being scaled.
glm::vec3 colourOf(const nlohmann::ordered_json& json, const std::string& context) {
    const glm::vec3 c = vec3Of(json, context);
    if (glm::any(glm::lessThan(c, glm::vec3(0.0f))) || glm::any(glm::greaterThan(c, glm::vec3(1.0f))))
        throw DesignError(context + ": colour channels must lie between 0 and 1");
    return c;
}

// An empty result keeps "not given" apart from black, so a caller can hold on to its own default.
std::optional<glm::vec3> optionalColour(DesignReader& r, std::string_view key) {
    if (!r.has(key)) return std::nullopt;
    return colourOf(r.value(key), r.childContext(key));
}

ItemRow itemRowOf(const nlohmann::ordered_json& json, const std::string& context) {
    DesignReader r(json, context);
    ItemRow row;
    row.at = r.requireNumber("at", 0.0f, 1.0f);
    // The type is tested first because get<float> on a string would throw a JSON exception, which
    // names neither the design nor the key.
    for (const auto& l : r.array("lateral_m")) {
        if (!l.is_number()) r.fail("lateral_m", "must hold numbers");
        row.lateral_m.push_back(l.get<float>());
    }
    if (row.lateral_m.empty()) r.fail("lateral_m", "needs at least one box");
    row.type = r.text("type", "RANDOM");
    // Compared exactly, and after the default has been filled in, so a row without a type passes
    // as RANDOM.
    if (row.type != "RANDOM" && row.type != "BOOST_SPEED" && row.type != "SHOOT_FOLLOW_ROCKET")
        r.fail("type", "must be RANDOM, BOOST_SPEED or SHOOT_FOLLOW_ROCKET");
    r.finish();
    return row;
}

// Reads an array by calling readOne for each element, in file order. The element's index goes into
// its context, so an error in the third wall is reported under "[2]".
template <typename T, typename F>
std::vector<T> listOf(DesignReader& parent, std::string_view key, F&& readOne) {
    std::vector<T> out;
    const auto& list = parent.array(key);
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(readOne(list[i], parent.childContext(key) + "[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace

// A range from 0.9 to 0.1 crosses the start line: 0.95 and 0.05 are inside, 0.5 is not. Both ends
// count as inside, and equal ends cover just that one point.
bool LapRange::contains(float u) const { return from <= to ? (u >= from && u <= to) : (u >= from || u <= to); }

// Negative inside, zero on the edge and positive outside, for round ponds and basins alike; the
// terrain's banks and bowls depend on that sign.
float Pond::distanceFromEdge(glm::vec2 xz) const {
    if (!size_m) return glm::length(xz - centre) - radius_m;
    // For a 20 by 10 m basin at the origin, the point (13, 9) gives q = (3, 4) and so 5 m to the
    // corner. The point (8, 0) gives (-2, -5), and the larger value says the nearest side is 2 m
    // away.
    const glm::vec2 q = glm::abs(xz - centre) - *size_m * 0.5f;
    const float outside = glm::length(glm::max(q, glm::vec2(0.0f)));
    return outside > 0.0f ? outside : std::max(q.x, q.y);
}

const char* surfaceTag(Surface surface) {
    switch (surface) {
        case Surface::Grass: return "GroundType_Grass";
        case Surface::Sand_Shallow_Hills: return "GroundType_Sand_Shallow_Hills";
        case Surface::Sand_Shallow_Desert: return "GroundType_Sand_Shallow_Desert";
        case Surface::Sand_Deep: return "GroundType_Sand_Deep";
    }
    // Reached only by a value that is none of the enumerators above, as a cast could produce.
    return "GroundType_Grass";
}

TrackDesign TrackDesign::fromJson(const nlohmann::ordered_json& json, const std::string& context) {
    DesignReader r(json, context);
    TrackDesign d;
    d.scene = r.requireText("scene");
    // Slashes, backslashes and dots are refused, so the name cannot carry a folder or a file
    // extension.
    if (d.scene.empty() || d.scene.find_first_of("/\\.") != std::string::npos)
        r.fail("scene", "must be a plain scene name");
    d.seed = r.integer("seed", 1, 0, 1 << 30);
    d.sectionLength_m = r.number("sectionLength_m", 4.0f, 0.5f, 50.0f);
    d.roadWidth_m = r.number("roadWidth_m", 12.0f, 4.0f, 60.0f);
    d.shoulderWidth_m = r.number("shoulderWidth_m", 6.0f, 1.0f, 40.0f);
    d.shoulderDrop_m = r.number("shoulderDrop_m", 1.0f, 0.2f, 10.0f);
    d.handleTension = r.number("handleTension", 1.0f, 0.1f, 2.0f);

    d.centreLine = listOf<CentreKnot>(r, "centreLine", [](const auto& j, const std::string& c) {
        DesignReader k(j, c);
        CentreKnot knot;
        knot.position = k.vec3("position");
        // The width is stored only when the knot names one, so a knot without a width can be told
        // from one set to 12 m.
        if (k.has("width_m")) knot.width_m = k.number("width_m", 12.0f, 4.0f, 60.0f);
        knot.banking_deg = k.number("banking_deg", 0.0f, -20.0f, 20.0f);
        k.finish();
        return knot;
    });
    // Checked once the list is complete, so an error inside a single knot is reported before a lap
    // that is too short.
    if (d.centreLine.size() < 4) r.fail("centreLine", "needs at least 4 knots for a closed lap");

    d.surfaces = listOf<SurfaceStrip>(r, "surfaces", [](const auto& j, const std::string& c) {
        DesignReader s(j, c);
        // Braces evaluate from left to right, so the range is read before the surface and its
        // errors come first.
        SurfaceStrip strip{rangeOf(s), surfaceOf(s)};
        s.finish();
        return strip;
    });
    d.unavoidableOffroad = listOf<LapRange>(r, "unavoidableOffroad", [](const auto& j, const std::string& c) {
        DesignReader s(j, c);
        LapRange range = rangeOf(s);
        s.finish();
        return range;
    });
    d.walls = listOf<WallRun>(r, "walls", [](const auto& j, const std::string& c) {
        DesignReader w(j, c);
        WallRun wall;
        wall.range = rangeOf(w);
        wall.height_m = w.number("height_m", 1.2f, 0.2f, 20.0f);
        wall.offset_m = w.number("offset_m", 0.5f, 0.0f, 30.0f);
        w.finish();
        return wall;
    });
    d.wallColour = optionalColour(r, "wallColour");
    d.boxRows = listOf<BoxRow>(r, "boxRows", [](const auto& j, const std::string& c) {
        DesignReader b(j, c);
        BoxRow row;
        row.range = rangeOf(b);
        row.offset_m = b.number("offset_m", 1.0f, 0.5f, 100.0f);
        row.size_m = b.vec2("size_m");
        // vec2 takes no limits, unlike number, so both sides are checked by hand.
        if (row.size_m.x < 0.5f || row.size_m.y < 0.5f || row.size_m.x > 100.0f || row.size_m.y > 100.0f)
            b.fail("size_m", "must lie between 0.5 and 100 metres");
        row.gap_m = b.number("gap_m", 1.0f, 0.0f, 200.0f);
        // Removes any heights a new BoxRow starts with. Otherwise they would mix with the file's
        // own, and the check for an empty list could not notice that none were given.
        row.heights_m.clear();
        for (const auto& h : b.array("heights_m")) {
            if (!h.is_number() || h.get<float>() < 0.2f || h.get<float>() > 100.0f)
                b.fail("heights_m", "must hold heights between 0.2 and 100 metres");
            row.heights_m.push_back(h.get<float>());
        }
        if (row.heights_m.empty()) b.fail("heights_m", "needs at least one height");
        // Read by index, not with a range loop, so that a bad colour can be named by its place in
        // the list.
        const auto& colours = b.array("colours");
        for (size_t i = 0; i < colours.size(); ++i)
            row.colours.push_back(colourOf(colours[i], b.childContext("colours") + "[" + std::to_string(i) + "]"));
        if (row.colours.empty()) b.fail("colours", "needs at least one colour");
        row.taper_m = b.number("taper_m", 0.0f, 0.0f, 100.0f);
        // A box 6 m wide may taper by up to 5.5 m. The width has been checked by now, so the limit
        // cannot be negative.
        if (row.taper_m > 0.0f && row.taper_m > row.size_m.x - 0.5f)
            b.fail("taper_m", "must leave at least 0.5 m of a box's near face");
        b.finish();
        return row;
    });
    d.ponds = listOf<Pond>(r, "ponds", [](const auto& j, const std::string& c) {
        DesignReader p(j, c);
        Pond pond;
        pond.name = p.requireText("name");
        pond.centre = p.vec2("centre");
        pond.radius_m = p.number("radius_m", 20.0f, 3.0f, 500.0f);
        // "size_m" turns the round pond into a rectangular basin, and Pond::distanceFromEdge goes
        // by its presence alone. The radius keeps its default in that case but is not used for the
        // shape, which is why giving both is refused.
        if (p.has("size_m")) {
            pond.size_m = p.vec2("size_m");
            if (pond.size_m->x < 3.0f || pond.size_m->y < 3.0f || pond.size_m->x > 5000.0f || pond.size_m->y > 5000.0f)
                p.fail("size_m", "must lie between 3 and 5000 metres");
            if (p.has("radius_m")) p.fail("radius_m", "a basin with \"size_m\" has no radius");
        }
        pond.depth_m = p.number("depth_m", 3.0f, 0.5f, 50.0f);
        // The level is an absolute height and not a depth below the land; the terrain builds its
        // bank one metre above it.
        pond.level_m = p.requireNumber("level_m", -1000.0f, 1000.0f);
        pond.respawnAt = p.requireNumber("respawnAt", 0.0f, 1.0f);
        p.finish();
        return pond;
    });
    // The same row reader serves the tutorial's items further down, so a change to it affects both
    // lists.
    d.items = listOf<ItemRow>(r, "items", itemRowOf);
    d.checkpointSensors = r.integer("checkpointSensors", 12, 3, 500);

    {
        // Each section gets a reader of its own inside a block, which ends before the next section
        // begins.
        DesignReader g(r.object("grid"), r.childContext("grid"));
        d.grid.slots = g.integer("slots", 12, 1, 64);
        d.grid.columns = g.integer("columns", 2, 1, 8);
        d.grid.rowSpacing_m = g.number("rowSpacing_m", 7.0f, 2.0f, 50.0f);
        d.grid.columnSpacing_m = g.number("columnSpacing_m", 5.0f, 1.0f, 50.0f);
        d.grid.behindStart_m = g.number("behindStart_m", 5.0f, 0.0f, 100.0f);
        d.grid.stagger_m = g.number("stagger_m", 2.0f, 0.0f, 50.0f);
        g.finish();
    }
    {
        DesignReader t(r.object("terrain"), r.childContext("terrain"));
        d.terrain.margin_m = t.number("margin_m", 80.0f, 10.0f, 2000.0f);
        // The lower limits of the cell size, the wavelength and the blend keep Terrain from
        // dividing by zero. The cell size also sets the cost: halving it makes about four times as
        // many vertices.
        d.terrain.cell_m = t.number("cell_m", 16.0f, 2.0f, 200.0f);
        d.terrain.baseHeight_m = t.number("baseHeight_m", 0.0f, -1000.0f, 1000.0f);
        d.terrain.hillHeight_m = t.number("hillHeight_m", 0.0f, 0.0f, 500.0f);
        d.terrain.hillWavelength_m = t.number("hillWavelength_m", 250.0f, 20.0f, 5000.0f);
        d.terrain.blend_m = t.number("blend_m", 40.0f, 1.0f, 500.0f);
        // Without the key, the surface that TerrainDesign starts with stays in place.
        if (t.has("surface")) d.terrain.surface = surfaceOf(t, "surface");
        d.terrain.colour = optionalColour(t, "colour");
        t.finish();
    }
    // Without this section d.scenery stays empty, which is different from scenery with default
    // values. Once the section is there, a theme is required.
    if (r.has("scenery")) {
        DesignReader t(r.object("scenery"), r.childContext("scenery"));
        SceneryDesign scenery;
        const std::string theme = t.requireText("theme");
        if (theme == "hills") scenery.theme = SceneryTheme::Hills;
        else if (theme == "desert") scenery.theme = SceneryTheme::Desert;
        else if (theme == "port") scenery.theme = SceneryTheme::Port;
        else if (theme == "circuit") scenery.theme = SceneryTheme::Circuit;
        else if (theme == "lake") scenery.theme = SceneryTheme::Lake;
        else t.fail("theme", "must be hills, desert, port, circuit or lake");
        scenery.spacing_m = t.number("spacing_m", 18.0f, 4.0f, 500.0f);
        scenery.clearance_m = t.number("clearance_m", 8.0f, 2.0f, 200.0f);
        t.finish();
        d.scenery = scenery;
    }
    if (r.has("fog")) {
        DesignReader f(r.object("fog"), r.childContext("fog"));
        Fog fog;
        if (auto colour = optionalColour(f, "colour")) fog.colour = *colour;
        fog.start_m = f.number("start_m", 40.0f, 0.0f, 5000.0f);
        fog.end_m = f.number("end_m", 300.0f, 1.0f, 10000.0f);
        // The test uses the values after defaults: a file with only "start_m" set to 400 is
        // refused, because the end is then 300.
        if (fog.end_m <= fog.start_m) f.fail("end_m", "must lie beyond \"start_m\"");
        f.finish();
        d.fog = fog;
    }
    {
        DesignReader l(r.object("racingLine"), r.childContext("racingLine"));
        d.racingLine.maxOffset_m = l.number("maxOffset_m", 0.0f, 0.0f, 30.0f);
        // Curvature is one over the radius in metres, so 0.02 stands for a bend of 50 m, and the
        // lower limit of 1e-4 for one of 10 km.
        d.racingLine.fullOffsetCurvature = l.number("fullOffsetCurvature", 0.02f, 1e-4f, 1.0f);
        d.racingLine.smoothing_m = l.number("smoothing_m", 30.0f, 0.0f, 500.0f);
        l.finish();
    }
    d.detours = listOf<Detour>(r, "detours", [](const auto& j, const std::string& c) {
        DesignReader t(j, c);
        Detour detour;
        detour.direction = t.integer("direction", 0, 0, 1);
        detour.from = t.requireNumber("from", 0.0f, 1.0f);
        detour.to = t.requireNumber("to", 0.0f, 1.0f);
        detour.offset_m = t.requireNumber("offset_m", -30.0f, 30.0f);
        // Needed because both ends are independent fractions from 0 to 1. Equal ends are refused
        // too, so a detour always has some length.
        if (detour.to <= detour.from) t.fail("to", "must come after \"from\" (a detour does not cross the start line)");
        t.finish();
        return detour;
    });
    d.idealLineSpacing_m = r.number("idealLineSpacing_m", 12.0f, 2.0f, 100.0f);
    d.routeSpacing_m = r.number("routeSpacing_m", 15.0f, 2.0f, 100.0f);
    if (r.has("testDriver")) {
        DesignReader t(r.object("testDriver"), r.childContext("testDriver"));
        // testDriverCheckpoints divides the lap length by this spacing, so the lower limit also
        // bounds the number of checkpoints.
        d.testDriver.spacing_m = t.number("spacing_m", 20.0f, 4.0f, 100.0f);
        d.testDriver.stretches = listOf<TestDriverStretch>(t, "stretches", [](const auto& j, const std::string& c) {
            DesignReader g(j, c);
            TestDriverStretch s;
            s.direction = g.integer("direction", 0, 0, 1);
            s.from = g.requireNumber("from", 0.0f, 1.0f);
            s.to = g.requireNumber("to", 0.0f, 1.0f);
            // Left empty when absent, so that applyStretches keeps the speed found from the
            // curvature. The weights below have no such state: leaving one out sets it to 1 within
            // the stretch.
            if (g.has("maxSpeed_ms")) s.maxSpeed_ms = g.number("maxSpeed_ms", 0.0f, 0.0f, 100.0f);
            s.biasStrength = g.number("biasStrength", 1.0f, 0.0f, 10.0f);
            s.strengthTarget = g.number("strengthTarget", 1.0f, 0.0f, 10.0f);
            s.strengthIdealLine = g.number("strengthIdealLine", 1.0f, 0.0f, 10.0f);
            s.strengthRadar = g.number("strengthRadar", 1.0f, 0.0f, 10.0f);
            s.driftMultiplier = g.number("driftMultiplier", 1.0f, 0.0f, 10.0f);
            if (s.to <= s.from) g.fail("to", "must come after \"from\" (a stretch does not cross the start line)");
            g.finish();
            return s;
        });
        t.finish();
    }
    // The points keep the order of the file. They share one context without an index, so an error
    // names the list but not the point.
    for (const auto& p : r.array("cameraRide")) d.cameraRide.push_back(vec3Of(p, r.childContext("cameraRide")));

    if (r.has("tutorial")) {
        DesignReader t(r.object("tutorial"), r.childContext("tutorial"));
        TutorialDesign tutorial;
        tutorial.scene = t.requireText("scene");
        tutorial.triggers = listOf<TutorialTrigger>(t, "triggers", [](const auto& j, const std::string& c) {
            DesignReader g(j, c);
            // The type is read before the position, as braces keep that order, and it is checked
            // against the page names only after both have been read.
            TutorialTrigger trigger{g.requireText("type"), g.requireNumber("at", 0.0f, 1.0f)};
            static const std::set<std::string> kPages{"ACCELERATION", "BREAKING", "STEERING", "ITEM", "DRIFT", "FINISH"};
            if (!kPages.count(trigger.type)) g.fail("type", "must name a tutorial page (ACCELERATION ... FINISH)");
            g.finish();
            return trigger;
        });
        tutorial.items = listOf<ItemRow>(t, "items", itemRowOf);
        t.finish();
        // Assigned at the end of the block, so d.tutorial is set only once the whole section has
        // been read.
        d.tutorial = std::move(tutorial);
    }
    // Has to stay behind the last section; a new top-level key must be read above this line.
    r.finish();
    return d;
}

// The file is read whole before parsing, and only the parsing is guarded. Errors from fromJson are
// DesignErrors already and pass through unchanged, with the bare file name as their context
// instead of the full path.
TrackDesign TrackDesign::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DesignError("cannot read design file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw DesignError("design file " + file.string() + " is not valid JSON: " + e.what());
    }
    return fromJson(json, file.filename().string());
}

}  // namespace trackgen
