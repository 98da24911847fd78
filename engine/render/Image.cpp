// Image pixels and PNG files (stb_image / stb_image_write).
#include "engine/render/Image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Stores RGBA bytes row by row and converts them to and from PNG. Pixel access finds a pixel's
// first byte at (y * width + x) * 4. writePng() goes through encodePng() and readPng() through
// decode(), and failures in them surface as ImageError. Negative sizes given to the constructor
// count as 0 and make an empty image.
Image::Image(int w, int h, glm::u8vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.x;
        rgba[i + 1] = fill.y;
        rgba[i + 2] = fill.z;
        rgba[i + 3] = fill.w;
    }
}

glm::u8vec4 Image::pixel(int x, int y) const {
    // Must come before the clamps: with a width of 0 the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Writes outside the picture are dropped, not clamped as in pixel(), so a shape running over the
// edge does not smear along the border.
void Image::setPixel(int x, int y, glm::u8vec4 colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    rgba[i] = colour.x;
    rgba[i + 1] = colour.y;
    rgba[i + 2] = colour.z;
    rgba[i + 3] = colour.w;
}

glm::vec4 Image::mean(int x, int y, int w, int h) const {
    // Clips the rectangle, so only pixels inside count: x = -2 with w = 5 averages columns 0 to 2.
    // With no overlap the result is all zeros.
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    const int x1 = std::clamp(x + w, 0, width), y1 = std::clamp(y + h, 0, height);
    glm::dvec4 sum(0.0);
    int n = 0;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx, ++n) sum += glm::dvec4(pixel(xx, yy));
    return n == 0 ? glm::vec4(0.0f) : glm::vec4(sum / (255.0 * n));
}

std::vector<uint8_t> Image::encodePng() const {
    if (empty()) throw ImageError("cannot encode an empty image as PNG");
    std::vector<uint8_t> png;
    // stb may deliver the file in several pieces, so each is appended. It takes a plain function
    // pointer, which a lambda with captures cannot become; the vector travels through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        throw ImageError("cannot encode PNG");
    return png;
}

void Image::writePng(const std::filesystem::path& file) const {
    if (empty()) throw ImageError("cannot write an empty image to " + file.string());
    // Through memory, so a failed write is reported rather than leaving half a file unnoticed.
    std::vector<uint8_t> png;
    try {
        png = encodePng();
    } catch (const ImageError&) {
        throw ImageError("cannot encode PNG for " + file.string());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so the check below also sees late write errors. A
    // file that could not be opened is caught there too.
    out.close();
    if (!out) throw ImageError("cannot write " + file.string());
}

Image Image::decode(const std::vector<uint8_t>& bytes, const std::string& context) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) throw ImageError(context + ": not a readable PNG (" + stbi_failure_reason() + ")");
    Image image;
    image.width = w;
    image.height = h;
    // Copies the pixels, since stb's buffer is released right after.
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

Image Image::readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ImageError("cannot open " + file.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, file.string());
}

}  // namespace engine
