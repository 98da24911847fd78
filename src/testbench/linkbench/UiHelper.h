// The link benches' texts: frames per second, a debug line, the buffer's size and current frame.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class UiHelper : public engine::Component {
public:
    void SetDebugText(const std::string& text);
    void setTextMessageBufferSize(const std::string& text);
    void setTextMessageBufferFrame(const std::string& text);
    const std::string& fpsText() const { return fps_; }

    void onStart() override;
    void onFrame() override;

private:
    void set(const engine::ObjectRef& ref, const std::string& text);
    engine::ObjectRef debug_, fpsObject_, bufferSize_, bufferFrame_;
    std::string fps_;
};
