// A slider: a value between `minValue` and `maxValue` (whole numbers only when asked), set by
// pressing or dragging along it, shown by a fill rectangle and a handle whose anchors follow
// the value. `setValueWithoutNotify` shows a stored setting without running the listeners.
#pragma once

#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;
    // From template files: the fill and handle objects below this one, resolved when created.
    std::string fillPath, handlePath;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void setRange(float minValue, float maxValue);
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamped (and rounded when whole numbers); listeners run when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void setFillRect(RectTransform* fill);
    void setHandleRect(RectTransform* handle);

    void onCreate() override;
    void onStart() override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(glm::vec2 screen);

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
    ComponentRef<RectTransform> fill_, handle_;
};

}  // namespace engine
