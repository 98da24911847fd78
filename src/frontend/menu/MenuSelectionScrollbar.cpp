/*
 * Runs a scrolling list over a fixed pool of rows, where the selected entry follows from the
 * scroll position: 1 is the first entry and each further one lies one share lower. FillContent
 * loads a view into the pool, SetCallbacks says whom to tell, and onFrame then watches the scroll
 * view, reports a changed index and pulls the list onto the nearest entry. The shared state is
 * _currentScrollbarPos: fills, clicks and scrolling write it, and GetCurrentIndex reads it. Frames
 * are ignored until the first fill has completed.
 */
#include "frontend/menu/MenuSelectionScrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "frontend/menu/ContentElement.h"

namespace {

// A null reference is skipped, so a widget that was not wired up is simply left out.
void setActive(const engine::ObjectRef& ref, bool on) {
    if (auto* o = ref.get()) o->setActive(on);
}

template <typename T>
void setActive(const engine::ComponentRef<T>& ref, bool on) {
    if (auto* c = ref.get()) c->object().setActive(on);
}

}  // namespace

void MenuSelectionScrollbar::onStart() {
    started_ = true;
    // At least two slots, since the share divides by the slot count less one.
    maxNumberOfElementsInScrollbar = std::max(maxNumberOfElementsInScrollbar, 2);
    ResizePaddingsAccordingToScreenSize();
    // Index and callback are both looked up at click time, so this one listener also serves views
    // filled later.
    if (_confirmSelectionButton)
        _confirmSelectionButton->onClick.addListener([this] { OnConfirmSelection(GetCurrentIndex()); });
    FillInitialContentElements();
}

void MenuSelectionScrollbar::ResizePaddingsAccordingToScreenSize() {
    if (!_viewPortRect) return;
    const float pad = CalculatePaddingTop(_heightOfContentElement, _viewPortRect->size().y);
    for (auto* rect : {_paddingTopRect.get(), _paddingBottomRect.get()})
        if (rect) rect->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, pad);
}

// Later views reuse these rows: FillContent refills and disables them. Until then they hold
// placeholder texts and stay disabled.
void MenuSelectionScrollbar::FillInitialContentElements() {
    for (auto& entry : _contentElements)
        if (auto* e = entry.get()) e->object().destroy();
    _contentElements.clear();
    auto* content = _contentGO.get();
    if (!content || !entryTemplate) {
        engine::Log::error("MenuSelectionScrollbar: no content object or entry template; the list stays empty");
        return;
    }
    for (int i = 0; i < maxNumberOfElementsInScrollbar; ++i) {
        ContentElement& entry = entryTemplate(*content, i);
        entry.object().transform().setLocalScale(glm::vec3(1.0f));
        entry.object().setSiblingIndex(i + 1);  // right after the top spacer
        entry.Init(i, "empty", "empty", this);
        entry.UnHighlight();
        entry.Disable();
        _contentElements.emplace_back(&entry);
    }
}

// A bad index throws from at(), a negative one included, as the cast turns it into a huge number.
ContentElement& MenuSelectionScrollbar::Entry(int index) const {
    return *_contentElements.at(static_cast<size_t>(index)).get();
}

// The height cancels out, leaving 1 / (p - 1): 16 slots make 15 steps of about 0.067. The lower
// limit of 2 prevents a division by zero.
float MenuSelectionScrollbar::CalculateShareOfOneContentElement() const {
    const int p = std::max(2, static_cast<int>(_contentElements.empty() ? maxNumberOfElementsInScrollbar
                                                                        : _contentElements.size()));
    return _heightOfContentElement / (_heightOfContentElement * static_cast<float>(p - 1));
}

float MenuSelectionScrollbar::position() const {
    return _scrollbar ? _scrollbar->verticalNormalizedPosition() : _currentScrollbarPos;
}

void MenuSelectionScrollbar::setPosition(float y) {
    if (_scrollbar) _scrollbar->setNormalizedPosition({1.0f, y});
}

// The number of texts sets the number of entries; ids and lock flags may be fewer, and an entry
// without them gets an empty id and no lock. Because lastIndex becomes startIndex, filling a
// scrolling view does not fire the change callback; ReInvokeOnChangedCallback does that on
// request.
void MenuSelectionScrollbar::FillContent(MenuPipelineViews newMenuPiplineView, const std::vector<std::string>& header,
                                         const std::string& confirmButtonText, const std::vector<std::string>& textValues,
                                         const std::vector<std::string>& contententElementIds,
                                         const std::vector<bool>& lockedElements, int startIndex, bool instantSelection) {
    // A view may be filled before the widget's first frame (the menu starts in the same frame).
    if (!started_) onStart();
    _instantSelectionMode = instantSelection;
    setActive(_selectionBar, !instantSelection);
    currentView = newMenuPiplineView;
    if (_scrollbar) _scrollbar->vertical = !instantSelection;

    // All slots go off first, so those past the new view's last entry don't keep showing the
    // previous view.
    for (auto& entry : _contentElements)
        if (auto* e = entry.get()) e->Disable();

    const std::string title = header.empty() ? std::string() : header[0];
    if (_headerText) _headerText->setText(title);
    if (_bigHeaderText) _bigHeaderText->setText(title);

    const int pool = PoolSize();
    int n = static_cast<int>(textValues.size());
    if (n > pool) {
        engine::Log::warning("MenuSelectionScrollbar: a view of {} entries in a pool of {}; showing the first {}", n,
                             pool, pool);
        n = pool;
    }
    _currentNumberOfElementsInScrollbar = n;
    for (int i = 0; i < n; ++i) {
        ContentElement& e = Entry(i);
        const std::string id = i < static_cast<int>(contententElementIds.size()) ? contententElementIds[i] : "";
        e.Init(i, id, textValues[static_cast<size_t>(i)], this);
        e.UnHighlight();
        if (i < static_cast<int>(lockedElements.size()) && lockedElements[static_cast<size_t>(i)]) e.ShowLock();
        if (i == startIndex) e.Highlight();
    }
    if (_confirmButtonText) _confirmButtonText->setText(confirmButtonText);
    setActive(_confirmArrowGO, confirmButtonText.empty());

    const float share = CalculateShareOfOneContentElement();
    float p;
    if (!instantSelection) {
        _scrollbarWasJustSet = true;
        // Entry 3 in a pool of 16 gives 1 - 3 / 15 = 0.8.
        p = 1.0f - share * static_cast<float>(startIndex);
    } else {
        // Half a share down, midway between entries 0 and 1; GetCurrentIndex reads this as 0.
        p = 1.0f - share / 2.0f;
    }
    _currentScrollbarPos = p;
    lastIndex = startIndex;
    // Stops a fling from the previous view from carrying on into this one.
    if (_scrollbar) _scrollbar->setVelocity(glm::vec2(0.0f));
    setPosition(p);
    if (initialisationTask_.valid()) stopTask(initialisationTask_);
    initialisationTask_ = startTask(CompleteInitialisation());
}

engine::Task MenuSelectionScrollbar::CompleteInitialisation() {
    // The position is written again a frame later, so the list still lands on its start entry if
    // the scroll view moved in between. The flag set after it releases onFrame, and later fills
    // leave it set.
    co_await engine::nextFrame();
    setPosition(_currentScrollbarPos);
    _initializationCompleted = true;
}

void MenuSelectionScrollbar::SetCallbacks(CallbackFunctionSelection onChange, CallbackFunctionVoid backButtonCallback,
                                          CallbackFunctionSelection confirmButtonCallback,
                                          CallbackFunctionVoid settingsButtonCallback) {
    // Change and confirm callbacks are stored and looked up when needed. Back and settings replace
    // their button's listeners instead, so calling this for each view doesn't pile them up.
    _callbackOnChange = std::move(onChange);
    _confirmSelectionCallback = std::move(confirmButtonCallback);
    if (_backButton) _backButton->onClick.replaceListeners([cb = std::move(backButtonCallback)] { invokeIfSet(cb); });
    if (_settingsButton)
        _settingsButton->onClick.replaceListeners([cb = std::move(settingsButtonCallback)] { invokeIfSet(cb); });
}

void MenuSelectionScrollbar::HideAndShowElements(bool showVehicleDescriptionBoard, bool showSettingsButton,
                                                 bool showBackButton, bool showNormalHeader, bool showConfirmButton,
                                                 bool showSelectPanel) {
    setActive(_backButton, showBackButton);
    setActive(_settingsButton, showSettingsButton);
    setActive(_confirmSelectionButton, showConfirmButton);
    setActive(_headerGO, showNormalHeader);
    setActive(_bigHeaderGO, !showNormalHeader);
    setActive(_vehicleDescriptionBoardGO, showVehicleDescriptionBoard);
    setActive(_selectPanelGO, showSelectPanel);
}

// Works from _currentScrollbarPos, not from the scroll view, so the index already changes while
// the list is still gliding to a clicked entry. In a pool of 16, 0.8 gives (1 - 0.8) x 15 = 3; a
// value of 1.5 goes to 2, and 2.5 also to 2.
int MenuSelectionScrollbar::GetCurrentIndex() const {
    const float share = CalculateShareOfOneContentElement();
    const float last = static_cast<float>(std::max(0, PoolSize() - 1));
    const float v = std::clamp((1.0f - _currentScrollbarPos) / share, 0.0f, last);
    // A half goes to the even neighbour. The instant views sit exactly half-way between two
    // entries, where float error must not tip the choice, so a near half counts as a half.
    const float below = std::floor(v);
    if (std::fabs(v - below - 0.5f) < 1e-3f) {
        const int b = static_cast<int>(below);
        return b % 2 == 0 ? b : b + 1;
    }
    return static_cast<int>(std::lround(v));
}

std::string MenuSelectionScrollbar::GetIdOfCurrentContentElement() const {
    return GetIdOfSpecificContentElement(GetCurrentIndex());
}

std::string MenuSelectionScrollbar::GetIdOfSpecificContentElement(int index) const {
    if (index < 0 || index >= PoolSize()) return {};
    return Entry(index).ID();
}

void MenuSelectionScrollbar::HideBackButton() { setActive(_backButton, false); }

// In a scrolling view the first click on another entry only selects it, and a click on the
// selected one confirms. An instant view confirms at once.
void MenuSelectionScrollbar::OnContentElementClicked(int index) {
    if (index == GetCurrentIndex() || _instantSelectionMode) {
        OnConfirmSelection(index);
        return;
    }
    // Only the target is set here; onFrame moves the list there. The flag keeps the first held
    // frame from overwriting the target with the old scroll position while the finger is still
    // down.
    _scrollbarWasJustSet = true;
    _currentScrollbarPos = 1.0f - CalculateShareOfOneContentElement() * static_cast<float>(index);
}

void MenuSelectionScrollbar::OnConfirmSelection(int currentIndex) {
    invokeIfSet(_confirmSelectionCallback, currentIndex, GetIdOfSpecificContentElement(currentIndex));
}

void MenuSelectionScrollbar::ReInvokeOnChangedCallback() {
    const int i = GetCurrentIndex();
    invokeIfSet(_callbackOnChange, i, GetIdOfSpecificContentElement(i));
}

void MenuSelectionScrollbar::HideLockOfCurrentContentElement() {
    const int i = GetCurrentIndex();
    if (i < PoolSize()) Entry(i).HideLock();
}

void MenuSelectionScrollbar::HideLocksOfAllContentElements() {
    for (auto& entry : _contentElements)
        if (auto* e = entry.get()) e->HideLock();
}

void MenuSelectionScrollbar::CheckIfCurrentIndexHasChanged(int currentIndex) {
    if (currentIndex == lastIndex) return;
    OnIndexChanged(lastIndex, currentIndex);
    lastIndex = currentIndex;
}

void MenuSelectionScrollbar::OnIndexChanged(int previous, int current) {
    invokeIfSet(_callbackOnChange, current, GetIdOfSpecificContentElement(current));
    if (previous >= 0 && previous < PoolSize()) Entry(previous).UnHighlight();
    if (current >= 0 && current < PoolSize()) Entry(current).Highlight();
}

void MenuSelectionScrollbar::SetScrollbarPositionToElement(int index) {
    _scrollbarWasJustSet = true;
    setPosition(GetScrollbarPositionForNthElement(index));
}

// Any touch on the screen counts, not just one on the list, and holds back the snapping.
bool MenuSelectionScrollbar::isHeld() const {
    if (_scrollbar && _scrollbar->isDragging()) return true;
    const auto* input = engine().findSystem<engine::Input>();
    return input && !input->touches().empty();
}

// The index is taken before the position is updated, so movement found in this frame is reported
// in the next one.
void MenuSelectionScrollbar::onFrame() {
    if (!_initializationCompleted) return;
    const int i = GetCurrentIndex();
    CheckIfCurrentIndexHasChanged(i);
    const float share = CalculateShareOfOneContentElement();
    if (_instantSelectionMode) {
        setPosition(1.0f - share / 2.0f);
        return;
    }
    const float y = position();
    const int n = std::max(1, _currentNumberOfElementsInScrollbar);
    // The lowest position that still shows a filled entry: 5 entries in a pool of 16 give 1 - 4 /
    // 15, about 0.733. An empty view counts as one entry, so its only position is 1.
    const float lower = 1.0f - share * static_cast<float>(n - 1);
    const bool inside = y >= lower && y <= 1.0f;
    const float speed = _scrollbar ? glm::length(_scrollbar->velocity()) : 0.0f;
    ScrollingMode mode;
    if (!inside)
        mode = ScrollingMode::OUT_OF_BOARDERS;
    else if (isHeld())
        mode = ScrollingMode::SCROLLING;
    else if (speed >= MovingReleaseVelocityThreshold)
        mode = ScrollingMode::DECELERATING_AFTER_SCROLLING;
    else
        mode = ScrollingMode::NOT_SCROLLING;
    lastMode_ = mode;

    switch (mode) {
    case ScrollingMode::SCROLLING:
        if (!_scrollbarWasJustSet) _currentScrollbarPos = y;
        _scrollbarWasJustSet = false;
        break;
    case ScrollingMode::DECELERATING_AFTER_SCROLLING:
        _currentScrollbarPos = y;
        if (speed <= StopScrollingVelocityThreshold && _scrollbar) _scrollbar->setVelocity(glm::vec2(0.0f));
        break;
    case ScrollingMode::NOT_SCROLLING: {
        // At rest the selection is fixed on the nearest entry's exact position first, and the
        // visible list then eases towards it, so the index can't flicker on the way.
        const float target = 1.0f - share * static_cast<float>(i);
        _scrollbarWasJustSet = true;
        _currentScrollbarPos = target;
        const float dt = engine().time().frameDeltaTime;
        // Covers a share of the remaining way each frame: from 0.9 to 0.8 with a factor of 0.25
        // gives 0.875. The clamp to 1 keeps a long frame from overshooting.
        setPosition(y + (target - y) * std::clamp(dt * InterpolationSpeedFactor * 30.0f, 0.0f, 1.0f));
        break;
    }
    case ScrollingMode::OUT_OF_BOARDERS: {
        // Past either end the list is put straight back on the first or last filled entry, even
        // while it is held.
        const float clamped = y < lower ? lower : 1.0f;
        setPosition(clamped);
        _currentScrollbarPos = clamped;
        break;
    }
    }
}
