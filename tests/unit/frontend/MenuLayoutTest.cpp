// The menu's layout on the screens a player may have: every shown element on screen, the big
// blocks apart from each other, buttons at least 48 px tall and text at least 18 px.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

// Opens the menu once, then enters eight views at four screen sizes and measures what is shown
// after a few frames. The test fills the settings first, then gives each screen size to the UI,
// calls a view's enter method and hands the same size to check(). That method collects boxes
// through box(), compares them pairwise through overlap(), and scales button and text sizes from
// canvas units to pixels. Elements that are not shown drop out, so one list of names serves views
// with different contents.
class MenuLayoutTest : public MenuFixture {
protected:
    struct Box {
        std::string name;
        glm::vec2 min, max;
    };
    // Corners 0 and 2 lie opposite each other, so they are enough as minimum and maximum. An
    // element that is not shown gives nullopt, which the caller skips without failing.
    std::optional<Box> box(const std::string& name) {
        auto* rect = UiPress::findShown(engine(), ui, name);
        if (!rect) return std::nullopt;
        const auto c = rect->worldCorners();
        return Box{name, glm::vec2(c[0]), glm::vec2(c[2])};
    }
    // Half a pixel of overlap is allowed, so blocks that only touch pass: if a ends at x = 100 and
    // b starts at 99.6, then 99.6 < 99.5 is false.
    static bool overlap(const Box& a, const Box& b) {
        return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
    }
    void check(glm::ivec2 screen) {
        // Sizes below are in canvas units and the limits in pixels. At a scale of 0.5, a button
        // needs 96 units to reach 48 px.
        const float scale = engine().find(MenuPipeline::kObjectName)->getComponent<engine::Canvas>()->scaleFactor();
        std::vector<Box> blocks;
        for (const char* name : {"Header", "BigHeader", "SelectPanel", "VehicleDescriptionBoard", "SummaryBoard", "BackButton",
                                 "ConfirmButton", "SettingsButton", "StartGameButton", "RedoTutorialButton", "BuyButton",
                                 "MapSelectionSpecificElements", "MoneyPanel"})
            if (auto b = box(name)) {
                EXPECT_GE(b->min.x, -0.5f) << name;
                EXPECT_GE(b->min.y, -0.5f) << name;
                EXPECT_LE(b->max.x, screen.x + 0.5f) << name;
                EXPECT_LE(b->max.y, screen.y + 0.5f) << name;
                if (std::string(name) != "BuyButton") blocks.push_back(*b);  // the buy button sits on its board
            }
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(overlap(blocks[i], blocks[j])) << blocks[i].name << " and " << blocks[j].name;
        for (auto* button : engine().findComponents<engine::Button>()) {
            auto* rect = button->object().getComponent<engine::RectTransform>();
            if (!rect || !UiPress::isShown(engine(), ui, *rect)) continue;
            if (button->object().name().rfind("ContentElement_", 0) == 0) continue;  // list rows: 72 units
            EXPECT_GE(rect->size().y * scale, 48.0f) << button->object().name();
        }
        for (auto* text : engine().findComponents<engine::Text>()) {
            auto* rect = text->object().getComponent<engine::RectTransform>();
            if (text->text().empty() || !rect || !UiPress::isShown(engine(), ui, *rect)) continue;
            EXPECT_GE(text->style.fontSize * scale, 18.0f) << text->text();
        }
    }
};

TEST_F(MenuLayoutTest, EveryViewFitsEverySupportedScreen) {
    open();
    const std::vector<std::pair<const char*, void (MenuPipeline::*)()>> views = {
        {"main", &MenuPipeline::EnterMainMenu},       {"mode", &MenuPipeline::EnterGameModeSelection},
        {"map", &MenuPipeline::EnterMapSelection},    {"laps", &MenuPipeline::EnterLapSelection},
        {"enemies", &MenuPipeline::EnterKiDificulty}, {"car", &MenuPipeline::EnterCarSelection},
        {"colour", &MenuPipeline::EnterColorSelection}, {"ready", &MenuPipeline::EnterMenuConfirmSingleplayer}};
    settings().kiType = AvailableKis::HARD;               // not owned: the buy button shows
    settings().vehicleMainPlayer = AvailableVehicles::LuxuryLimousine;
    for (const glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
        ui.setScreenSize(screen);
        for (const auto& [name, enter] : views) {
            // The trace names the view and the screen, since the checks' own messages name only
            // the element.
            SCOPED_TRACE(testing::Message() << name << " at " << screen.x << "x" << screen.y);
            (menu().*enter)();
            frames(3);
            check(screen);
        }
    }
}

}  // namespace
}  // namespace menu_test
