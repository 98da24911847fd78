// Every car model in every paint, one row per model, rendered under the software renderer: the
// picture is kept in the build tree for a look by eye, and each chromatic paint must show on its car.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "support/CarModelParts.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace {

using testsupport::GlSceneFixture;

constexpr float kColumnMetres = 7.0f;
constexpr float kRowMetres = 6.8f;

// Shading scales a colour; its share of each channel stays.
glm::vec3 chroma(glm::vec3 c) {
    const float sum = c.x + c.y + c.z;
    return sum > 1e-4f ? c / sum : glm::vec3(1.0f / 3.0f);
}

struct Cell {
    int x0, y0, x1, y1;
};

int countMatching(const engine::Image& image, const Cell& cell, glm::vec3 paint) {
    const glm::vec3 want = chroma(paint);
    int n = 0;
    for (int y = cell.y0; y < cell.y1; ++y)
        for (int x = cell.x0; x < cell.x1; ++x) {
            const glm::vec3 c = glm::vec3(glm::vec4(image.pixel(x, y))) / 255.0f;
            if (c.x + c.y + c.z > 0.15f && glm::length(chroma(c) - want) < 0.05f) ++n;
        }
    return n;
}

class CarModelsPicture : public GlSceneFixture {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        engine::registerRenderComponents();
    }
};

TEST_F(CarModelsPicture, EveryCarInEveryPaint) {
    const auto cars = VehicleDatabase::GetAllVehicleInformations();
    const auto paints = VehicleMaterialDatabase::GetAllMaterialInformations();

    auto& cameraObject = engine().createObject("MainCamera");
    const glm::vec3 eye(0.0f, 58.0f, -14.0f), centre(0.0f, 0.0f, 25.0f);
    cameraObject.transform().setPosition(eye);
    cameraObject.transform().setRotation(engine::math::lookRotation(centre - eye));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClip = 400.0f;
    // Neutral grey ground, so no paint hue comes from it.
    engine().createObject("Ground").addComponent<engine::MeshRenderer>(
        engine::makePlane({200.0f, 200.0f}, 4, {115, 115, 118, 255}), engine::Material::make());

    // Facing the camera, turned a little to show a flank.
    const glm::quat facing = engine::math::lookRotation({0.5f, 0.0f, -1.0f});
    auto position = [&](size_t row, size_t column) {
        return glm::vec3((static_cast<float>(column) - 4.5f) * kColumnMetres, 0.0f, static_cast<float>(row) * kRowMetres);
    };
    for (size_t row = 0; row < cars.size(); ++row)
        for (size_t column = 0; column < paints.size(); ++column) {
            auto& visible = engine().createObject("VisibleVehicle");
            visible.transform().setPositionAndRotation(position(row, column), facing);
            testsupport::addCarModelParts(visible, cars[row].vehicleInternalName, paints[column].materialInternalName);
        }

    const engine::Image image = render();
    ASSERT_FALSE(image.empty());
    const auto folder = std::filesystem::path(TILTRALLY_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    image.writePng(folder / "car_models_in_every_paint.png");

    auto cellOf = [&](size_t row, size_t column) {
        // The screen box of the car's ground cell, shrunk to keep clear of the neighbours.
        Cell cell{image.width, image.height, 0, 0};
        for (float dx : {-2.4f, 2.4f})
            for (float dz : {-2.6f, 2.6f}) {
                const auto p = camera.worldToScreenPoint(position(row, column) + glm::vec3(dx, 1.0f, dz),
                                                         {image.width, image.height});
                EXPECT_TRUE(p.has_value());
                if (!p) continue;
                const int x = static_cast<int>(p->x), y = image.height - static_cast<int>(p->y);
                cell = {std::min(cell.x0, x), std::min(cell.y0, y), std::max(cell.x1, x), std::max(cell.y1, y)};
            }
        return cell;
    };
    size_t white = paints.size();
    for (size_t i = 0; i < paints.size(); ++i)
        if (paints[i].materialInternalName == "White") white = i;
    ASSERT_LT(white, paints.size());

    for (size_t column = 0; column < paints.size(); ++column) {
        const std::string& paint = paints[column].materialInternalName;
        // White, silver and black carry no hue to tell them from tyres, glass and chrome.
        if (paint == "White" || paint == "Silver" || paint == "Black") continue;
        const glm::vec3 colour = glm::vec3(engine::MaterialAsset::load("Vehicles/Models/ki_car/Materials/" + paint)->colour);
        for (size_t row = 0; row < cars.size(); ++row) {
            SCOPED_TRACE(cars[row].vehicleInternalName + " in " + paint);
            // Some fixed parts share a hue with a paint (brass and gold), so the painted car must
            // show it far more than the same model in white.
            const int painted = countMatching(image, cellOf(row, column), colour);
            const int onWhite = countMatching(image, cellOf(row, white), colour);
            EXPECT_GT(painted, 3 * onWhite + 30) << painted << " pixels of the paint, " << onWhite << " on the white car";
        }
    }
}

}  // namespace
