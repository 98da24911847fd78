// The one list of the main menu: a vertical, snapping list over a fixed pool of entries made once
// when it starts. A view fills the first entries with texts and ids; the entry in the middle of
// the viewport is the current one and is highlighted; a released list snaps to the nearest entry;
// tapping an entry scrolls to it, tapping the current entry (or any entry of an instant view)
// confirms it. Around it sit the headers, the back, confirm and settings buttons, the selection
// bar and the description board, which it switches as the menu asks. It knows nothing of what
// the entries mean.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/menu/MenuCallbacks.h"
#include "frontend/menu/MenuPipelineViews.h"

namespace engine {
class Button;
class RectTransform;
class ScrollView;
class SceneObject;
class Text;
}  // namespace engine

class ContentElement;

class MenuSelectionScrollbar : public engine::Component {
public:
    enum class ScrollingMode { SCROLLING = 0, DECELERATING_AFTER_SCROLLING = 1, OUT_OF_BOARDERS = 2, NOT_SCROLLING = 3 };

    static constexpr float InterpolationSpeedFactor = 0.4f;
    static constexpr float StopScrollingVelocityThreshold = 80.0f;  // units per second
    static constexpr float MovingReleaseVelocityThreshold = 20.0f;  // units per second
    // The menu's pool: long enough for every fixed view and the device lists of the pairing views.
    static constexpr int kMinimumPoolSize = 16;

    // Builds one pooled entry under `content` (the scene's entry template).
    using EntryFactory = std::function<ContentElement&(engine::SceneObject& content, int index)>;

    // Scene elements, set by whoever builds the widget.
    engine::ComponentRef<engine::RectTransform> _viewPortRect, _paddingTopRect, _paddingBottomRect;
    engine::ObjectRef _contentGO, _selectPanelGO, _selectionBar, _headerGO, _bigHeaderGO, _vehicleDescriptionBoardGO;
    // Shown on the confirm button instead of an empty confirm text.
    engine::ObjectRef _confirmArrowGO;
    engine::ComponentRef<engine::ScrollView> _scrollbar;
    engine::ComponentRef<engine::Button> _backButton, _confirmSelectionButton, _settingsButton;
    engine::ComponentRef<engine::Text> _headerText, _bigHeaderText, _confirmButtonText;
    EntryFactory entryTemplate;
    float _heightOfContentElement = 72.0f;  // units
    int maxNumberOfElementsInScrollbar = kMinimumPoolSize;

    void onStart() override;
    void onFrame() override;

    void FillContent(MenuPipelineViews newMenuPiplineView, const std::vector<std::string>& header,
                     const std::string& confirmButtonText, const std::vector<std::string>& textValues,
                     const std::vector<std::string>& contententElementIds, const std::vector<bool>& lockedElements,
                     int startIndex, bool instantSelection);
    void SetCallbacks(CallbackFunctionSelection onChange, CallbackFunctionVoid backButtonCallback,
                      CallbackFunctionSelection confirmButtonCallback, CallbackFunctionVoid settingsButtonCallback);
    void HideAndShowElements(bool showVehicleDescriptionBoard, bool showSettingsButton, bool showBackButton,
                             bool showNormalHeader, bool showConfirmButton, bool showSelectPanel);
    int GetCurrentIndex() const;
    std::string GetIdOfCurrentContentElement() const;
    std::string GetIdOfSpecificContentElement(int index) const;
    MenuPipelineViews GetCurrentView() const { return currentView; }
    void HideBackButton();
    void OnContentElementClicked(int index);
    void OnConfirmSelection(int currentIndex);

    // Not called by the menu itself.
    void ReInvokeOnChangedCallback();
    void HideLockOfCurrentContentElement();
    void HideLocksOfAllContentElements();
    void ResetCurrentIndex(int newIndex) { lastIndex = newIndex; }
    void CheckIfCurrentIndexHasChanged(int currentIndex);
    float GetScrollbarPositionForNthElement(int n) const { return 1.0f - CalculateShareOfOneContentElement() * n; }
    void SetScrollbarPositionToElement(int index);
    static float CalculatePaddingTop(float heightOfContentElement, float heightOfViewport) {
        return heightOfViewport / 2.0f - heightOfContentElement / 2.0f;
    }
    float CalculateShareOfOneContentElement() const;

    // For tests and the views.
    int PoolSize() const { return static_cast<int>(_contentElements.size()); }
    ContentElement& Entry(int index) const;
    int NumberOfEntries() const { return _currentNumberOfElementsInScrollbar; }
    bool IsInstant() const { return _instantSelectionMode; }
    bool InitializationCompleted() const { return _initializationCompleted; }
    ScrollingMode LastScrollingMode() const { return lastMode_; }
    float CurrentScrollbarPos() const { return _currentScrollbarPos; }

private:
    void ResizePaddingsAccordingToScreenSize();
    void FillInitialContentElements();
    void OnIndexChanged(int previous, int current);
    void setPosition(float y);
    float position() const;
    bool isHeld() const;
    engine::Task CompleteInitialisation();

    std::vector<engine::ComponentRef<ContentElement>> _contentElements;
    int _currentNumberOfElementsInScrollbar = 0;
    MenuPipelineViews currentView = MenuPipelineViews::SINGELE_MULTIPLAYER_SELECTION;
    CallbackFunctionSelection _callbackOnChange, _confirmSelectionCallback;
    bool _instantSelectionMode = false;
    float _currentScrollbarPos = 1.0f;
    bool _scrollbarWasJustSet = false;
    bool _initializationCompleted = false;
    int lastIndex = 0;
    bool started_ = false;
    ScrollingMode lastMode_ = ScrollingMode::NOT_SCROLLING;
    engine::TaskHandle initialisationTask_;
};
