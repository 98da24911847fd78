/*
 * Builds the object tree of the results scene in code and hands each part the page needs to a
 * ResultsTable on the root object. The tree holds a dimming layer, a panel, one wide column for
 * short lists and two narrow ones for longer lists, plus the texts and the button along the bottom
 * edge. Nothing is filled in here: the column bodies start empty, and the table later makes rows
 * in them through the row function it is given. Register ties Build to the scene name, so it runs
 * when the scene registry is asked for that scene.
 */
#include "frontend/results/RaceResultsScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frontend/results/RaceResultsRowElement.h"
#include "frontend/results/ResultsTable.h"
#include "frontend/style/FrontendStyle.h"

namespace {

using S = FrontendStyle;

constexpr int kSortingOrder = 30;  // over the race interface and the tutorial
constexpr glm::vec2 kPanel{960.0f, 600.0f};
constexpr float kBigWidth = 640.0f, kSmallWidth = 430.0f;
constexpr float kTableTop = -84.0f;  // below the header

// One column: its headers and the body the rows stack in.
engine::SceneObject& column(engine::SceneObject& layout, const std::string& name, float x, float width,
                            engine::ComponentRef<engine::Text>& thirdHeader) {
    // The height is a heading strip of 40 and four rows of 64 each, 296 in all, which fits the 300
    // of the groups the columns are placed in.
    auto& part = S::makeGroup(layout, name, UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {x, 0.0f}, {width, 40.0f + 4 * 64.0f}});
    auto heading = [&](const char* n, const char* text, glm::vec2 anchor, float px, float w, engine::TextAnchor a) {
        engine::Text& t = S::makeText(part, n, text, UiPlace{anchor, anchor, {px, 0.0f}, {w, 36.0f}}, S::TextRole::Small, a);
        t.style.wrap = false;
        return &t;
    };
    heading("RankHeader", "Place", {0.0f, 1.0f}, S::kPadding, 80.0f, engine::TextAnchor::MiddleLeft);
    // The 64 matches the rank width in RaceResultsRowElement::Build, so the heading starts where
    // the names do; change both together.
    heading("NameHeader", "Name", {0.0f, 1.0f}, S::kPadding + 64.0f, 200.0f, engine::TextAnchor::MiddleLeft);
    // "Time" is only the first text: the reference goes back to the caller so that
    // InitResultsTable can switch it between "Points" and "Time".
    thirdHeader = heading("ThirdColumnHeader", "Time", {1.0f, 1.0f}, -S::kPadding, 150.0f, engine::TextAnchor::MiddleRight);
    auto& body = S::makeGroup(part, "Body", UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {width, 4 * 64.0f}});
    auto& stack = body.addComponent<engine::VerticalLayoutGroup>();
    // A row is 56 high, so with this gap the rows repeat every 64 units, the step the body height
    // is counted in.
    stack.spacing = 8.0f;
    return body;
}

}  // namespace

void RaceResultsScene::Build(engine::Scene& scene) {
    engine::SceneObject& root = scene.createObject(ResultsTable::kObjectName);
    S::makeCanvas(root, kSortingOrder);
    S::makePanel(root, "Dim", UiPlace::stretch(), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    auto& panel = S::makePanel(root, "ResultsPanel", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, kPanel));
    auto& table = root.addComponent<ResultsTable>();
    table.header = &S::makeTitle(panel.object(), "Header", "Race Results", 64.0f, S::TextRole::Title);

    auto& big = S::makeGroup(panel.object(), "ResultsTableBig", UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTableTop}, {kPanel.x, 300.0f}});
    table.resultsTableBigGO = big.ref();
    table.raceResultsBodyBig = column(big, "BigPart", 0.0f, kBigWidth, table.raceResultsPointsHeaderBig).ref();
    auto& small = S::makeGroup(panel.object(), "ResultsTableSmall", UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTableTop}, {kPanel.x, 300.0f}});
    table.resultsTableSmallGO = small.ref();
    // Half the distance between the two column centres: 215 plus one gap, which leaves two gaps of
    // space between the parts.
    const float offset = (kSmallWidth + S::kGap * 2.0f) / 2.0f;
    table.raceResultsBodySmallPart1 = column(small, "SmallPart1", -offset, kSmallWidth, table.raceResultsPointsHeaderPart1).ref();
    table.raceResultsBodySmallPart2 = column(small, "SmallPart2", offset, kSmallWidth, table.raceResultsPointsHeaderPart2).ref();
    // The big column is the starting layout; ResultsTable::ShowLayout keeps exactly one of the two
    // groups active.
    small.setActive(false);
    // The width is read from the body at the time of the call, so one function serves both the 640
    // and the 430 columns. The body must have a RectTransform, as the result is used unchecked.
    table.raceResultRowElement = [](engine::SceneObject& body) -> RaceResultsRowElement& {
        const float width = body.getComponent<engine::RectTransform>()->size().x;
        return RaceResultsRowElement::Build(body, width);
    };

    // Width left of the continue button: the panel less both paddings, the button and one gap, so
    // long texts end before the button.
    const float inner = kPanel.x - 2.0f * S::kPadding - S::kButtonWidth - S::kGap;
    // Raised by 72, the height of the prize text below it, so the two stack without overlapping.
    table.personalBestText = &S::makeText(panel.object(), "PersonalBestText", "",
                                          UiPlace::at({0.0f, 0.0f}, {S::kPadding, S::kPadding + 72.0f}, {inner, 36.0f}),
                                          S::TextRole::Body, engine::TextAnchor::MiddleLeft);
    table.personalBestText->colour = S::kGood;
    table.personalBestText->font = S::boldFont();
    table.prizeMoneyText = &S::makeText(panel.object(), "PrizeMoneyText", "",
                                        UiPlace::at({0.0f, 0.0f}, {S::kPadding, S::kPadding}, {inner, 72.0f}),
                                        S::TextRole::Body, engine::TextAnchor::LowerLeft);
    table.continueButtonRaceResults = &S::makeButton(panel.object(), "ContinueButton", "Continue",
                                                     UiPlace::at({1.0f, 0.0f}, {-S::kPadding, S::kPadding},
                                                                 {S::kButtonWidth, S::kButtonHeight}));
    // Hidden until the game flow has set the table up and bound it: the scene is there a frame
    // before that, and a tap on an unbound Continue would be lost.
    table.continueButtonRaceResults->object().setActive(false);
}

void RaceResultsScene::Register() {
    if (!engine::SceneRegistry::has(kSceneName))
        engine::SceneRegistry::add(kSceneName, [](engine::Scene& scene) { Build(scene); });
}
