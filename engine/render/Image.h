// An 8-bit RGBA picture in memory, top row first: textures, screenshots and pixel checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 255});

    bool empty() const { return width <= 0 || height <= 0; }
    // (0, 0) is the top-left pixel; coordinates outside the picture are clamped to its edge.
    glm::u8vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 colour);
    // Mean colour (0..1 per channel) of a rectangle, clamped to the picture.
    glm::vec4 mean(int x, int y, int w, int h) const;

    // The picture as PNG bytes (the same for the same pixels); throws ImageError when empty.
    std::vector<uint8_t> encodePng() const;
    // Throws ImageError naming the file when it cannot be written or read.
    void writePng(const std::filesystem::path& file) const;
    static Image readPng(const std::filesystem::path& file);
    // Decodes PNG (or any format stb_image knows) from memory; `context` names the source in errors.
    static Image decode(const std::vector<uint8_t>& bytes, const std::string& context);
};

}  // namespace engine
