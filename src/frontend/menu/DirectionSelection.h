// The two-button direction switch of the track view: a highlight behind the chosen direction.
#pragma once

#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/menu/MenuCallbacks.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class DirectionSelection : public engine::Component {
public:
    engine::ComponentRef<engine::RectTransform> backgroundHighlighted, normalDir, reverseDir;
    engine::ComponentRef<engine::Button> normalDirButton, reverseDirButton;

    void onStart() override;
    // Runs the callback that matches `direction` at once.
    void Init(CallbackFunctionVoid callbackNormalDir, CallbackFunctionVoid callbackReverseDir, RaceDirection direction);
    void OnNormalDir();
    void OnReverseDir();
    void MoveHighlightBg(bool isNormalDir);

private:
    void bindButtons();
    CallbackFunctionVoid _callbackNormalDir, _callbackReverseDir;
    bool bound_ = false;
};
