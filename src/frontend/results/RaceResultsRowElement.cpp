/*
 * Creates the plate and three texts of one table row and writes a participant's strings into them.
 * Build makes the objects and links them to the component it returns, still empty; FillRowElement
 * then supplies the content. Both third-column strings are kept in the row, so ShowTime and
 * ShowPoint can swap the column without being handed the data again.
 */
#include "frontend/results/RaceResultsRowElement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frontend/style/FrontendStyle.h"

RaceResultsRowElement& RaceResultsRowElement::Build(engine::SceneObject& parent, float width) {
    using S = FrontendStyle;
    auto& plate = S::makePanel(parent, "RaceResultsRow", UiPlace::at({0.5f, 1.0f}, {0.0f, 0.0f}, {width, kHeight}),
                               S::kPanelRaised);
    // The plate is only a background, so it stays out of pointer hit tests.
    plate.raycastTarget = false;
    auto& row = plate.object().addComponent<RaceResultsRowElement>();
    const float third = 150.0f, rank = 64.0f;
    row.rankText = &S::makeText(plate.object(), "RankText", "", UiPlace::at({0.0f, 0.5f}, {S::kPadding, 0.0f}, {rank, kHeight}),
                                S::TextRole::Header, engine::TextAnchor::MiddleLeft);
    // The name takes what the fixed columns leave: a row of 430 units gives it 430 - 64 - 150 =
    // 216, less the padding on both sides.
    row.nameText = &S::makeText(plate.object(), "NameText", "",
                                UiPlace::at({0.0f, 0.5f}, {S::kPadding + rank, 0.0f}, {width - 2 * S::kPadding - rank - third, kHeight}),
                                S::TextRole::Body, engine::TextAnchor::MiddleLeft);
    row.nameText->style.wrap = false;
    row.pointsAndTimesText = &S::makeText(plate.object(), "PointsAndTimesText", "",
                                          UiPlace::at({1.0f, 0.5f}, {-S::kPadding, 0.0f}, {third, kHeight}),
                                          S::TextRole::Body, engine::TextAnchor::MiddleRight);
    row.pointsAndTimesText->style.wrap = false;
    return row;
}

void RaceResultsRowElement::FillRowElement(const std::string& rank, const std::string& name, const std::string& points,
                                           const std::string& time, RaceResultsThridColumnMode mode) {
    if (engine::Text* t = rankText.get()) t->setText(rank);
    if (engine::Text* t = nameText.get()) t->setText(name);
    // Stored before the mode is looked at, because the Show methods read these fields and not the
    // arguments.
    pointsValue = points;
    timesValue = time;
    if (mode == RaceResultsThridColumnMode::POINTS)
        ShowPoint();
    else
        ShowTime();
}

void RaceResultsRowElement::ShowTime() {
    if (engine::Text* t = pointsAndTimesText.get()) t->setText(timesValue);
}

void RaceResultsRowElement::ShowPoint() {
    if (engine::Text* t = pointsAndTimesText.get()) t->setText(pointsValue);
}
