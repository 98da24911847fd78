// An inverted mask image: it draws everywhere except where a mask beneath it has drawn, for
// cut-out shapes in the interface.
#pragma once

#include <memory>

#include "engine/ui/UiImage.h"

class CutOutMaskUi : public engine::UiImage {
public:
    static constexpr int kStencilNotEqual = 6;

    std::shared_ptr<const engine::UiMaterial> materialForRendering() const override;
};
