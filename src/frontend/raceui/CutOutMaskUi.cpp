/*
 * Gives each call its own material copy, so the base image's material keeps its stencil test.
 */
#include "frontend/raceui/CutOutMaskUi.h"

std::shared_ptr<const engine::UiMaterial> CutOutMaskUi::materialForRendering() const {
    auto copy = std::make_shared<engine::UiMaterial>(*UiImage::materialForRendering());
    copy->setInt("_StencilComp", kStencilNotEqual);
    return copy;
}
