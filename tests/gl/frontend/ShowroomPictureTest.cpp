// The menu's showroom drawn: the chosen car stands on the stage between the menu's panels, and in
// every paint the body is that paint (the pixels the paint changes are the mid-grey car's pixels
// times twice the paint's colour). TILTRALLY_TEST_SHOTS keeps the pictures.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameBoot.h"
#include "core/GameFlowController.h"
#include "core/SceneNames.h"
#include "core/User.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/showroom/SphericalCam.h"
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"
#include "support/GlMenuFixture.h"
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace {

class ShowroomPicture : public testsupport::GlMenuFixture {
protected:
    void SetUp() override {
        GlMenuFixture::SetUp();
        if (IsSkipped()) return;
        User::Instance().userInformation.hasPlayedBefore = true;
        physics_ = std::make_unique<engine::PhysicsWorld>(engine());
        game::registerGameContent();
    }
    void TearDown() override {
        if (engine_) engine().scenes().destroyAll();
        physics_.reset();
        GlMenuFixture::TearDown();
    }
    static glm::vec3 rgb(const engine::Image& shot, int x, int y) { return glm::vec3(at(shot, x, y)); }

    std::unique_ptr<engine::PhysicsWorld> physics_;
};

TEST_F(ShowroomPicture, TheCarStandsBetweenThePanelsInEveryPaint) {
    engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    engine().scenes().load(SceneNames::mainMenu);
    render(60);  // the showroom loads and the car settles on the stage
    auto* menuObject = engine().find(MenuPipeline::kObjectName);
    ASSERT_NE(menuObject, nullptr);
    MenuPipeline& menu = *menuObject->getComponent<MenuPipeline>();
    ASSERT_TRUE(menu.showroomIsLoaded);
    auto* spawner = engine().findComponent<VehicleMenuConfigurationSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->vehicleMainPlayer.get(), nullptr);
    // The orbit held still, so every paint is seen from the same place.
    for (auto* cam : engine().findComponents<SphericalCam>()) cam->alphaChangeRate = 0.0f;
    menu.EnterColorSelection();

    const auto paints = VehicleMaterialDatabase::GetAllMaterialInformations();
    auto shotIn = [&](const MaterialInformation& paint) {
        menu.ChangeColor(paint.materialInternalName);
        return render(3);
    };
    const engine::Image red = shotIn(VehicleMaterialDatabase::GetMaterialInformationByInternalName("Red"));
    const engine::Image blue = shotIn(VehicleMaterialDatabase::GetMaterialInformationByInternalName("Blue"));
    // The reference: the body in mid grey, which no light can push past full brightness.
    VehicleBaseControl_ShowRoomVersion& car = *spawner->vehicleMainPlayer.get();
    const auto grey = engine::Material::make(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    for (auto* part : {car.chassisGO, car.actualWheelFL, car.actualWheelFR, car.actualWheelRL, car.actualWheelRR})
        part->getComponentInChildren<engine::MeshRenderer>(true)->setSharedMaterial(grey);
    const engine::Image reference = render(3);
    ASSERT_FALSE(red.empty());

    // The painted body: what changes between red and blue.
    std::vector<glm::ivec2> body;
    glm::ivec2 low(red.width, red.height), high(0, 0);
    for (int y = 0; y < red.height; ++y)
        for (int x = 0; x < red.width; ++x)
            if (glm::length(rgb(red, x, y) - rgb(blue, x, y)) > 0.15f) {
                body.push_back({x, y});
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
    // Plainly visible, and centred between the list (right edge 444 px) and the board (left edge 796 px).
    EXPECT_GT(body.size(), static_cast<size_t>(red.width * red.height / 100));
    const glm::vec2 centre = glm::vec2(low + high) * 0.5f;
    EXPECT_GT(low.x, 444);
    EXPECT_LT(high.x, 796);
    EXPECT_NEAR(centre.x, 620.0f, 60.0f);
    EXPECT_GT(centre.y, 250.0f);
    EXPECT_LT(centre.y, 520.0f);

    for (const MaterialInformation& paint : paints) {
        SCOPED_TRACE(paint.materialInternalName);
        const engine::Image shot = shotIn(paint);
        const glm::vec3 colour(
            engine::MaterialAsset::load("Vehicles/Models/compact_rally_car/Materials/" + paint.materialInternalName)->colour);
        size_t matching = 0;
        for (const glm::ivec2 p : body) {
            const glm::vec3 expected = glm::clamp(rgb(reference, p.x, p.y) / 0.5f * colour, 0.0f, 1.0f);
            if (glm::length(rgb(shot, p.x, p.y) - expected) < 0.04f) ++matching;
        }
        EXPECT_GT(matching, body.size() * 8 / 10) << matching << " of " << body.size() << " body pixels";
    }
}

}  // namespace
