// The menu drawn: the main, mode, track, difficulty and ready views are not blank, and every shown text
// leaves pixels of its own colour inside its rectangle (TILTRALLY_TEST_SHOTS keeps the pictures).
#include <gtest/gtest.h>

#include "core/GameFlowController.h"
#include "core/User.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "frontend/UiPress.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/menu/MenuScene.h"
#include "support/GlMenuFixture.h"

namespace {

class MenuViewsPictureTest : public testsupport::GlMenuFixture {
protected:
    void SetUp() override {
        GlMenuFixture::SetUp();
        if (IsSkipped()) return;
        User::Instance().userInformation.hasPlayedBefore = true;
    }
};

TEST_F(MenuViewsPictureTest, ViewsShowTheirTextsInTheirColours) {
    if (!engine::Font::defaultFont()->hasOutlines()) GTEST_SKIP() << "DejaVu Sans not installed";
    engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    MenuPipeline& menu = MenuScene::Build(engine().createObject(MenuPipeline::kObjectName));
    render(3);
    for (auto enter : {&MenuPipeline::EnterMainMenu, &MenuPipeline::EnterGameModeSelection, &MenuPipeline::EnterMapSelection,
                       &MenuPipeline::EnterKiDificulty, &MenuPipeline::EnterMenuConfirmSingleplayer}) {
        (menu.*enter)();
        const engine::Image shot = render(12);
        ASSERT_FALSE(shot.empty());
        int texts = 0;
        for (auto* text : engine().findComponents<engine::Text>()) {
            auto* rect = text->object().getComponent<engine::RectTransform>();
            if (text->text().empty() || !rect || !UiPress::isShown(engine(), ui, *rect)) continue;
            const auto c = rect->worldCorners();
            // A dimmed text is its colour blended over what lies behind it (read at its corner).
            const glm::vec3 behind(at(shot, std::max(0, int(c[0].x) + 1), std::max(0, int(c[0].y) + 1)));
            const glm::vec4 want(glm::mix(behind, glm::vec3(text->colour), text->colour.w), 1.0f);
            int matching = 0;
            for (int y = std::max(0, int(c[0].y)); y < std::min(shot.height, int(c[2].y)); ++y)
                for (int x = std::max(0, int(c[0].x)); x < std::min(shot.width, int(c[2].x)); ++x) {
                    const glm::vec4 p = at(shot, x, y);
                    if (glm::length(glm::vec3(p) - glm::vec3(want)) < 0.08f) ++matching;
                }
            EXPECT_GT(matching, 20) << "\"" << text->text() << "\"";
            ++texts;
        }
        EXPECT_GE(texts, 3);
    }
}

}  // namespace
