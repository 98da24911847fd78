// The text form of a recorded pose: six numbers "ex;ey;ez;px;py;pz" (Euler degrees, then world
// position in metres), each the shortest text that reads back as the same float. The form is the
// same in every locale, so a path recorded on one machine replays on any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

struct PathPose {
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 position{0.0f};
};

std::string formatPathLine(const PathPose& pose);
// None unless the line holds exactly six finite numbers separated by ';' (a trailing CR is allowed).
std::optional<PathPose> parsePathLine(std::string_view line);
