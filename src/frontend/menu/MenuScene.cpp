/*
 * Builds the main menu's object tree in code and wires it up: helpers make the parts, add their
 * components and fill in the references, and Build joins them in the MenuPipeline it returns. The
 * list, its boards and the start buttons hang under one view object, while the money, message and
 * question panels hang on the canvas and so don't go away with the view. Components are added
 * before their fields are set, so they can count on the wiring only once building is over. Several
 * widgets share one place on the screen and rely on being switched on and off in turn.
 */
#include "frontend/menu/MenuScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/audio/AudioController.h"
#include "frontend/menu/ContentElement.h"
#include "frontend/menu/DirectionSelection.h"
#include "frontend/menu/InfoPanel.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/menu/MenuSelectionScrollbar.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/menu/SpecsBar.h"
#include "frontend/menu/SpecsBoard.h"
#include "frontend/menu/VehicleDescriptionBoard.h"
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "frontend/style/FrontendStyle.h"

namespace {

using S = FrontendStyle;

constexpr float kEntryHeight = 72.0f;   // one list entry
constexpr int kEntriesInView = 5;
constexpr float kListWidth = 420.0f;
constexpr float kListInset = 16.0f;     // panel edge to the viewport, top and bottom
constexpr float kBoardWidth = 460.0f;
// 72 x 5 + 2 x 16 = 392, the same sum buildList uses for the height of its panel.
constexpr float kBoardHeight = kEntryHeight * kEntriesInView + 2.0f * kListInset;  // level with the list
constexpr float kEntryTextSize = 26.0f;
// The texts' row origin: the resting x of the first text copy lands this far inside the mask.
constexpr float kEntryTextIndent = 24.0f;

// An image with zero alpha draws nothing but still gives the pointer something to hit, which the
// rows and the viewport need for clicks and drags.
engine::UiImage& transparentHitArea(engine::SceneObject& object) {
    auto& image = object.addComponent<engine::UiImage>();
    image.colour = glm::vec4(0.0f);
    return image;
}

// Makes one pool slot. The row hangs from the content's top edge and spans its width, so slot 2
// sits at -(padTop + 144). The list calls this through entryTemplate and passes the id and text
// afterwards with Init.
ContentElement& makeEntry(engine::SceneObject& content, int index, float padTop) {
    auto& row = content.engine().createObject("ContentElement_" + std::to_string(index), &content);
    auto& rect = row.addComponent<engine::RectTransform>();
    rect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.setPivot({0.5f, 1.0f});
    rect.setSizeDelta({0.0f, kEntryHeight});
    rect.setAnchoredPosition({0.0f, -(padTop + static_cast<float>(index) * kEntryHeight)});
    transparentHitArea(row);
    auto& button = row.addComponent<engine::Button>();
    // No tint here, because the row's image is a hit area that has to stay invisible.
    button.transition = engine::Selectable::Transition::None;
    auto& entry = row.addComponent<ContentElement>();
    // The listener keeps a reference to the entry, which is a component of the same row as the
    // button, so the two go away together.
    button.onClick.addListener([&entry] { entry.OnContentElementClick(); });

    // The mask starts 24 from the left and stops 56 short of the right end, which keeps long texts
    // clear of the lock badge.
    auto& mask = S::makeGroup(row, "Mask", UiPlace::stretch({kEntryTextIndent, 0.0f}, {56.0f, 0.0f}));
    mask.addComponent<engine::RectMask>();
    // Shifted left by kOriginalXPosition, so a text whose own x is kOriginalXPosition lands on the
    // mask's left edge. The two cancel out, so the indent holds even if ContentElement changes the
    // constant.
    auto& origin = S::makeGroup(mask, "TextOrigin",
                            UiPlace{{0.0f, 0.5f}, {0.0f, 0.5f}, {-ContentElement::kOriginalXPosition, 0.0f}, {0.0f, kEntryHeight}});
    // Both copies get the same place and style. With wrapping off, the width of 10 doesn't break
    // the line, and what runs past the mask is cut by its RectMask.
    auto makeCopy = [&](const char* name) -> engine::Text& {
        auto& text = S::makeText(origin, name, "", UiPlace{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, kEntryHeight}});
        text.style.fontSize = kEntryTextSize;
        text.style.wrap = false;
        text.font = S::boldFont();
        return text;
    };
    entry.text1 = &makeCopy("Text1");
    entry.text2 = &makeCopy("Text2");
    entry.rectTransformMask = mask.getComponent<engine::RectTransform>();
    // The lock: a plain badge at the row's right end (the game has no icon set).
    auto& lock = S::makePanel(row, "Lock", UiPlace::at({1.0f, 0.5f}, {-20.0f, 0.0f}, {20.0f, 24.0f}), S::kTextMuted);
    // Clicks on the badge pass to the row behind it, so a locked entry still reacts to them.
    lock.raycastTarget = false;
    entry.lockImage = &lock;
    return entry;
}

// The list, its headers and buttons.
MenuSelectionScrollbar& buildList(engine::SceneObject& view, engine::SceneObject& canvas, int pool) {
    // The component sits on the canvas object while its widgets hang under the view, so switching
    // the view off leaves the component's own object active.
    auto& list = canvas.addComponent<MenuSelectionScrollbar>();
    // Has to equal the height makeEntry gives its rows, since the widget works out the padding
    // from it.
    list._heightOfContentElement = kEntryHeight;

    auto& header = S::makeText(view, "Header", "",
                               UiPlace::at({0.0f, 1.0f}, {S::kMargin + S::kPadding, -S::kMargin}, {kListWidth, 56.0f}),
                               S::TextRole::Header);
    // A child of the header, so it disappears with it when a view uses the big header.
    auto& bar = S::makePanel(header.object(), "HeaderBar",
                             UiPlace{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {72.0f, S::kAccentBar * 0.5f}}, S::kAccent);
    bar.raycastTarget = false;
    // Stands in the same corner as the plain header; HideAndShowElements turns on one of the two
    // and turns off the other.
    auto& bigHeader = S::makeText(view, "BigHeader", "",
                                  UiPlace::at({0.0f, 1.0f}, {S::kMargin + S::kPadding, -S::kMargin}, {480.0f, 72.0f}),
                                  S::TextRole::Title);
    list._headerGO = header.object().ref();
    list._headerText = &header;
    list._bigHeaderGO = bigHeader.object().ref();
    list._bigHeaderText = &bigHeader;

    const float viewportHeight = kEntryHeight * kEntriesInView;
    auto& panel = S::makePanel(view, "SelectPanel",
                               UiPlace{{0.0f, 0.5f}, {0.0f, 0.5f}, {S::kMargin, -8.0f},
                                       {kListWidth, viewportHeight + 2.0f * kListInset}});
    list._selectPanelGO = panel.object().ref();
    // Created before the viewport, so it comes earlier among the panel's children and the rows
    // draw over it. It stays in the middle of the panel while the entries scroll past, marking the
    // selected one.
    auto& selection = S::makePanel(panel.object(), "SelectionBar",
                                   UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {kListWidth - 16.0f, kEntryHeight}),
                                   glm::vec4(S::kAccent.x, S::kAccent.y, S::kAccent.z, 0.30f));
    selection.raycastTarget = false;
    S::makePanel(selection.object(), "Strip", UiPlace{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {S::kAccentBar, kEntryHeight}},
                 S::kAccent)
        .raycastTarget = false;
    list._selectionBar = selection.object().ref();

    // The inset of 16 at the top and bottom leaves 392 - 32 = 360, exactly five rows.
    auto& viewport = S::makeGroup(panel.object(), "Viewport", UiPlace::stretch({8.0f, kListInset}, {8.0f, kListInset}));
    transparentHitArea(viewport);
    viewport.addComponent<engine::RectMask>();
    // The same function the widget calls when it resizes the spacers. The widget counts one entry
    // as 1 / (pool - 1) of the scroll range, so that range has to be pool - 1 rows long; with a
    // viewport of 360 and rows of 72 this takes (360 - 72) / 2 = 144 of padding at either end.
    const float pad = MenuSelectionScrollbar::CalculatePaddingTop(kEntryHeight, viewportHeight);
    auto& content = S::makeGroup(viewport, "Content", UiPlace{});
    auto& contentRect = *content.getComponent<engine::RectTransform>();
    contentRect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.setPivot({0.5f, 1.0f});
    // The height follows the pool, not the number of entries a view fills, which keeps the scroll
    // step the same from view to view. With 16 slots the rows take 1152, plus the two pads.
    contentRect.setSizeDelta({0.0f, 2.0f * pad + kEntryHeight * pool});
    contentRect.setAnchoredPosition({0.0f, 0.0f});
    // Anchors and pivot lie on the outer edge, so when the widget changes a spacer's height it
    // grows inward and stays against the content's end.
    auto spacer = [&](const char* name, bool top) -> engine::RectTransform& {
        auto& o = S::makeGroup(content, name, UiPlace{});
        auto& r = *o.getComponent<engine::RectTransform>();
        r.setAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
        r.setPivot({0.5f, top ? 1.0f : 0.0f});
        r.setSizeDelta({0.0f, pad});
        r.setAnchoredPosition({0.0f, 0.0f});
        return r;
    };
    list._paddingTopRect = &spacer("PaddingTop", true);
    list._paddingBottomRect = &spacer("PaddingBottom", false);
    auto& scroll = viewport.addComponent<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    // The widget keeps the position in range itself: the lowest allowed position depends on how
    // many slots the view fills, while the scroll view knows only the full content height.
    scroll.movementType = engine::ScrollView::MovementType::Unrestricted;
    scroll.setContent(&contentRect);
    list._scrollbar = &scroll;
    list._viewPortRect = viewport.getComponent<engine::RectTransform>();
    list._contentGO = content.ref();
    list.maxNumberOfElementsInScrollbar = pool;
    // Runs later, when the widget fills its pool, so pad is captured by value; a reference would
    // dangle once buildList has returned.
    list.entryTemplate = [pad](engine::SceneObject& parent, int index) -> ContentElement& {
        return makeEntry(parent, index, pad);
    };

    const glm::vec2 button(S::kButtonWidth, S::kButtonHeight);
    auto& back = S::makeButton(view, "BackButton", "Back", UiPlace::at({0.0f, 0.0f}, {S::kMargin, S::kMargin}, button),
                               S::ButtonRole::Secondary);
    // Confirm and Settings share the bottom right corner, and Build puts StartGameButton there
    // too, so a view has to show one of them at a time.
    auto& confirm = S::makeButton(view, "ConfirmButton", "OK", UiPlace::at({1.0f, 0.0f}, {-S::kMargin, S::kMargin}, button));
    auto& settings = S::makeButton(view, "SettingsButton", "Settings",
                                   UiPlace::at({1.0f, 0.0f}, {-S::kMargin, S::kMargin}, button), S::ButtonRole::Secondary);
    list._backButton = &back;
    list._confirmSelectionButton = &confirm;
    list._confirmButtonText = S::buttonLabel(confirm);
    // Takes the place of the label: FillContent turns it on when the confirm text is empty and off
    // otherwise.
    auto& arrow = S::makeText(confirm.object(), "Arrow", "\u2192", UiPlace::stretch(), S::TextRole::Header,
                              engine::TextAnchor::MiddleCenter);
    arrow.object().setActive(false);
    list._confirmArrowGO = arrow.object().ref();
    list._settingsButton = &settings;
    return list;
}

// Serves both the description board and the summary board. They take the same place, so one has to
// be hidden while the other shows; the board is returned visible and the caller hides it if
// needed.
VehicleDescriptionBoard& buildBoard(engine::SceneObject& parent, const char* name) {
    auto& panel = S::makePanel(parent, name,
                               UiPlace{{1.0f, 0.5f}, {1.0f, 0.5f}, {-S::kMargin, -8.0f}, {kBoardWidth, kBoardHeight}});
    auto& board = panel.object().addComponent<VehicleDescriptionBoard>();
    board.header = &S::makeTitle(panel.object(), "BoardHeader", "");
    const float inner = kBoardWidth - 2.0f * S::kPadding;
    auto& description = S::makeText(panel.object(), "DescriptionText", "",
                                    UiPlace::at({0.0f, 1.0f}, {S::kPadding, -72.0f}, {inner, 200.0f}), S::TextRole::Body,
                                    engine::TextAnchor::UpperLeft);
    board.descriptionText = &description;
    // Anchored to the bottom and raised by one small button and a gap, which leaves the lowest
    // strip free for the buy button that Build adds.
    auto& price = S::makeText(panel.object(), "PriceText", "",
                              UiPlace::at({0.0f, 0.0f}, {S::kPadding, S::kPadding + S::kSmallButtonHeight + S::kGap},
                                          {inner, 64.0f}),
                              S::TextRole::Body, engine::TextAnchor::LowerLeft);
    price.font = S::boldFont();
    board.priceText = &price;
    return board;
}

// A message where the description board stands (the board is hidden whenever one shows), not over
// the list: the pairing views keep their list, back button and entries usable beside it.
InfoPanel& buildInfoPanel(engine::SceneObject& parent, const char* name, glm::vec2 size) {
    auto& box = S::makePanel(parent, name, UiPlace{{1.0f, 0.5f}, {1.0f, 0.5f}, {-S::kMargin, -8.0f}, size}).object();
    auto& panel = box.addComponent<InfoPanel>();
    const float inner = size.x - 2 * S::kPadding;
    // Three paddings come off the height: above the text, between text and button, and below the
    // button.
    panel.infoPanelText = &S::makeText(box, "InfoText", "",
                                       UiPlace::at({0.5f, 1.0f}, {0.0f, -S::kPadding}, {inner, size.y - 3 * S::kPadding - S::kButtonHeight}),
                                       S::TextRole::Body, engine::TextAnchor::MiddleCenter);
    // Fills the whole box, button area included, for messages without a button. It overlaps the
    // other text, so a message uses one or the other.
    panel.infoPanelTextWithoutButton = &S::makeText(box, "InfoTextWithoutButton", "",
                                                    UiPlace::stretch({S::kPadding, S::kPadding}, {S::kPadding, S::kPadding}),
                                                    S::TextRole::Body, engine::TextAnchor::MiddleCenter);
    auto& button = S::makeButton(box, "InfoButton", "",
                                 UiPlace::at({0.5f, 0.0f}, {0.0f, S::kPadding}, {S::kButtonWidth, S::kButtonHeight}));
    panel.infoPanelButton = &button;
    panel.infoPanelButtonText = S::buttonLabel(button);
    box.setActive(false);
    return panel;
}

// A two-way switch: an accent plate behind two see-through buttons. With buttons 164 wide, their
// centres lie at -84 and 84, which leaves 4 between them and 4 to either side of the 340 wide
// frame.
DirectionSelection& buildDirectionSelection(engine::SceneObject& parent) {
    const glm::vec2 half(164.0f, S::kSmallButtonHeight);
    auto& frame = S::makePanel(parent, "MapSelectionSpecificElements",
                               UiPlace::at({0.5f, 0.0f}, {0.0f, S::kMargin}, {2.0f * half.x + 12.0f, half.y + 8.0f}));
    auto& selection = frame.object().addComponent<DirectionSelection>();
    // Made before the buttons so that it lies behind them, and it ignores the pointer. It has the
    // size of one button and starts in the middle; DirectionSelection gets its rectangle together
    // with theirs.
    auto& highlight = S::makePanel(frame.object(), "BackgroundHighlighted", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, half), S::kAccent);
    highlight.raycastTarget = false;
    auto makeDir = [&](const char* name, const char* label, float x) -> engine::Button& {
        auto& b = S::makeButton(frame.object(), name, label, UiPlace::at({0.5f, 0.5f}, {x, 0.0f}, half), S::ButtonRole::Secondary);
        // Clear at rest, otherwise the button would cover the plate.
        b.colours.normal = glm::vec4(0.0f);
        b.colours.highlighted = b.colours.selected = glm::vec4(1.0f, 1.0f, 1.0f, 0.08f);
        b.colours.pressed = glm::vec4(0.0f, 0.0f, 0.0f, 0.25f);
        // The colours were changed after makeButton, so the new one is applied at once rather than
        // left to the next change of state.
        b.applyTintNow();
        return b;
    };
    auto& normal = makeDir("normalDirButton", "Normal", -(half.x + 4.0f) / 2.0f);
    auto& reverse = makeDir("reverseDirButton", "Reverse", (half.x + 4.0f) / 2.0f);
    selection.backgroundHighlighted = highlight.object().getComponent<engine::RectTransform>();
    selection.normalDir = normal.object().getComponent<engine::RectTransform>();
    selection.reverseDir = reverse.object().getComponent<engine::RectTransform>();
    selection.normalDirButton = &normal;
    selection.reverseDirButton = &reverse;
    return selection;
}

SpecsBoard& buildSpecsBoard(engine::SceneObject& parent) {
    auto& panel = S::makePanel(parent, "SpecsBoard", UiPlace::at({1.0f, 0.5f}, {-S::kMargin, 0.0f}, {kBoardWidth, 300.0f}));
    auto& board = panel.object().addComponent<SpecsBoard>();
    board.nameOfCarText = &S::makeTitle(panel.object(), "NameOfCarText", "");
    // This order is tied to bars[0] to bars[3] below; a name moved without its line there would
    // put a value beside the wrong label.
    const char* names[] = {"MaxSpeed", "Acceleration", "Handling", "Drift"};
    std::vector<SpecsBar*> bars;
    for (int i = 0; i < 4; ++i) {
        // Rows lie 50 apart, at -80, -130, -180 and -230. The bar starts 12 below its label's top,
        // which centres a height of 16 in one of 40: (40 - 16) / 2.
        const float y = -80.0f - 50.0f * static_cast<float>(i);
        S::makeText(panel.object(), std::string(names[i]) + "Label", names[i],
                    UiPlace::at({0.0f, 1.0f}, {S::kPadding, y}, {150.0f, 40.0f}), S::TextRole::Small);
        auto& track = S::makePanel(panel.object(), std::string(names[i]) + "Bar",
                                   UiPlace::at({0.0f, 1.0f}, {180.0f, y - 12.0f}, {250.0f, 16.0f}), S::kSecondary);
        // The fill sits inside a clipping mask and SpecsBar gets both rectangles, so whatever part
        // of the fill lies outside the mask is cut off while the track behind stays whole.
        auto& mask = S::makeGroup(track.object(), "Mask", UiPlace::stretch());
        mask.addComponent<engine::RectMask>();
        auto& fill = S::makePanel(mask, "Fill", UiPlace::stretch(), S::kAccent);
        auto& bar = track.object().addComponent<SpecsBar>();
        bar.barMaskRectTransform = mask.getComponent<engine::RectTransform>();
        bar.barFillRectTransform = fill.object().getComponent<engine::RectTransform>();
        bars.push_back(&bar);
    }
    board.specsBarMaxSpeed = bars[0];
    board.specsBarAcceleration = bars[1];
    board.specsBarHandling = bars[2];
    board.specsBarDrift = bars[3];
    panel.object().setActive(false);
    return board;
}

// The two name labels over the showroom cars: world-space canvases, 1 unit = 1 cm.
VehicleShworoomTextController& buildCarLabels(engine::SceneObject& canvasObject) {
    auto& controller = canvasObject.addComponent<VehicleShworoomTextController>();
    // Makes the label a scene object of its own, not a child of the menu canvas, so its transform
    // places it in the world. The scale of 0.01 turns the 320 x 64 rectangle into a plate of 3.2 m
    // by 0.64 m.
    auto label = [&](const char* name, glm::vec3 at) -> engine::Text& {
        auto& o = canvasObject.engine().createObjectIn(*canvasObject.scene(), name);
        // The rectangle first: inside a scene being built, the canvas adds none of its own yet.
        o.addComponent<engine::RectTransform>().place(glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 0.0f}, {320.0f, 64.0f});
        auto& canvas = o.addComponent<engine::Canvas>();
        canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(glm::vec3(0.01f));
        S::makePanel(o, "Plate", UiPlace::stretch(), S::kPanel).raycastTarget = false;
        auto& text = S::makeText(o, "Name", "", UiPlace::stretch(), S::TextRole::Header, engine::TextAnchor::MiddleCenter);
        o.setActive(false);
        return text;
    };
    auto& mainText = label("VehicleTextMainPlayer", {0.0f, 2.0f, 0.0f});
    auto& enemyText = label("VehicleTextEnemy", {3.0f, 2.0f, 0.0f});
    controller.vehicleTextMainPlayer = &mainText;
    controller.vehicleTextEnemy = &enemyText;
    // The text's parent is the label object, which carries the canvas and the plate; switching or
    // moving that object takes the plate along with the name.
    controller.vehicleTextMainPlayerGo = mainText.object().parent()->ref();
    controller.vehicleTextEnemyGo = enemyText.object().parent()->ref();
    controller.canvasRectTransformMainPlayer = mainText.object().parent()->getComponent<engine::RectTransform>();
    controller.canvasRectTransformEnemy = enemyText.object().parent()->getComponent<engine::RectTransform>();
    return controller;
}

}  // namespace

// The canvas object must already belong to a scene, since the car labels and the spawner are
// created in that scene. Call it once per object, as it adds the canvas, list and pipeline
// components each time. The returned pipeline lives on the canvas object.
MenuPipeline& MenuScene::Build(engine::SceneObject& canvasObject, int poolSize) {
    S::makeCanvas(canvasObject, 0);
    // Behind the menu until a showroom stands there.
    auto& backdrop = S::makePanel(canvasObject, "MenuBackdrop", UiPlace::stretch(), S::kBackdrop);
    backdrop.raycastTarget = false;

    auto& view = S::makeGroup(canvasObject, "GenericSelectionView", UiPlace::stretch());
    auto& list = buildList(view, canvasObject, poolSize);
    auto& pipeline = canvasObject.addComponent<MenuPipeline>();
    pipeline.genericSelectionView = view.ref();
    pipeline.menuBackdrop = backdrop.object().ref();
    pipeline.menuSelectionScrollbar = &list;

    auto& board = buildBoard(view, "VehicleDescriptionBoard");
    // The list switches this board on and off through HideAndShowElements, while the pipeline gets
    // the same board as a component. The buy button is a child of it and comes and goes with it.
    list._vehicleDescriptionBoardGO = board.object().ref();
    pipeline.vehicleDescriptionBoard = &board;
    const float buyY = S::kPadding;
    auto& buy = S::makeButton(board.object(), "BuyButton", "Buy",
                              UiPlace::at({1.0f, 0.0f}, {-S::kPadding, buyY}, {S::kSmallButtonWidth, S::kSmallButtonHeight}));
    pipeline.buyButton = &buy;
    auto& summary = buildBoard(view, "SummaryBoard");
    summary.Hide();
    pipeline.summaryBoard = &summary;
    pipeline.specsBoard = &buildSpecsBoard(view);

    const glm::vec2 button(S::kButtonWidth, S::kButtonHeight);
    // Stands in the corner of the confirm button, as the tutorial button stands in that of the
    // back button. HideAndShowElements covers neither, so these two have to be switched separately
    // through the pipeline's pointers.
    pipeline.startGameButton = &S::makeButton(view, "StartGameButton", "Start",
                                              UiPlace::at({1.0f, 0.0f}, {-S::kMargin, S::kMargin}, button));
    pipeline.redoTutorialButton = &S::makeButton(view, "RedoTutorialButton", "Tutorial",
                                                 UiPlace::at({0.0f, 0.0f}, {S::kMargin, S::kMargin}, button),
                                                 S::ButtonRole::Secondary);
    pipeline.directionSelection = &buildDirectionSelection(view);
    // The component sits on the frame itself, so this one reference switches the frame, the plate
    // and both direction buttons together.
    pipeline.mapSelectionSpecificElements = pipeline.directionSelection->object().ref();

    auto& money = S::makePanel(canvasObject, "MoneyPanel",
                               UiPlace::at({1.0f, 1.0f}, {-S::kMargin, -S::kMargin}, {360.0f, 56.0f}));
    money.raycastTarget = false;
    auto& moneyText = S::makeText(money.object(), "MoneyText", "", UiPlace::stretch({S::kPadding, 0.0f}, {S::kPadding, 0.0f}),
                                  S::TextRole::Body, engine::TextAnchor::MiddleRight);
    moneyText.font = S::boldFont();
    // Despite its name the field takes a text; nothing here makes the money panel clickable.
    pipeline.moneyButton = &moneyText;
    // Placed left of the money panel: the offset skips the margin, the panel's width of 360 and
    // one gap. It starts switched off.
    pipeline.DebugQuickMenuTransfer = &S::makeButton(
        canvasObject, "DebugQuickMenuTransfer", "Quick Start",
        UiPlace::at({1.0f, 1.0f}, {-S::kMargin - 360.0f - S::kGap, -S::kMargin}, {S::kSmallButtonWidth, S::kSmallButtonHeight}),
        S::ButtonRole::Secondary);
    pipeline.DebugQuickMenuTransfer->object().setActive(false);

    pipeline._vehicleShworoomTextController = &buildCarLabels(canvasObject);
    // A scene object under a fixed name, apart from the canvas. It shares the label controller
    // with the pipeline, so both work on the same two name labels.
    auto& spawner = canvasObject.engine()
                        .createObjectIn(*canvasObject.scene(), VehicleMenuConfigurationSpawner::kObjectName)
                        .addComponent<VehicleMenuConfigurationSpawner>();
    spawner._vehicleShworoomTextController = pipeline._vehicleShworoomTextController;
    // The second car stands beside the first on the stage, far enough that the two name plates
    // (3.2 m wide) stand apart: a gap of about 1.6 m between the cars.
    spawner.spawnPositionMultiplayerEnemy = {3.6f, 1.0f, 0.0f};
    pipeline._vehicleMenuConfigurationSpawner = &spawner;
    pipeline.questionPanel = &QuestionPanel::Build(canvasObject);
    pipeline.questionPanel->Hide();
    // The three message panels stand on the same side as the boards and come hidden from
    // buildInfoPanel. Being children of the canvas, they can stay up while the generic view is
    // off.
    pipeline.infoPanel = &buildInfoPanel(canvasObject, "InfoPanel", {kBoardWidth, 260.0f});
    pipeline.bigInfoPanel = &buildInfoPanel(canvasObject, "BigInfoPanel", {kBoardWidth, kBoardHeight});
    pipeline.bigInfoPanelStandalone = &buildInfoPanel(canvasObject, "BigInfoPanelStandalone", {kBoardWidth, kBoardHeight});
    return pipeline;
}

// The guard skips a second registration under the same name. The recipe runs when the scene is
// built, not here, and makes a new object tree with the default pool of 16 entries.
void MenuScene::Register() {
    if (engine::SceneRegistry::has(kSceneName)) return;
    engine::SceneRegistry::add(kSceneName, [](engine::Scene& scene) {
        // The process's one audio object; a menu opened again keeps the first and drops this copy.
        AudioController::Create();
        Build(scene.createObject(MenuPipeline::kObjectName));
    });
}
