// By-name messages: only components that declare the handler hear it, each once, with the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/MessageReceiver.h"
#include "engine/core/SceneObject.h"

namespace {

// Two components that differ in the message name they declare are put on one object, and
// sendMessage is judged by its return value and by what was recorded. The return value is the
// number of handlers that ran. Listener keeps the texts in arrival order, while Deaf fails the
// test if its handler is ever called.
class Listener : public engine::Component, public engine::MessageReceiver {
public:
    std::vector<std::string> heard;
    Listener() {
        declareMessage("connectionMade", [this](const std::string& text) { heard.push_back(text); });
    }
};

class Deaf : public engine::Component, public engine::MessageReceiver {
public:
    Deaf() {
        declareMessage("somethingElse", [](const std::string&) { ADD_FAILURE() << "wrong handler ran"; });
    }
};

TEST(SendMessage, NoReceiverIsIgnored) {
    engine::Engine e;
    auto& o = e.createObject("plain");
    o.addComponent<Deaf>();
    EXPECT_EQ(o.sendMessage("connectionMade", "1"), 0);
}

TEST(SendMessage, EveryDeclaringComponentRunsOnceWithTheText) {
    engine::Engine e;
    auto& o = e.createObject("link");
    auto& first = o.addComponent<Listener>();
    o.addComponent<Deaf>();
    auto& second = o.addComponent<Listener>();
    auto& gone = o.addComponent<Listener>();
    // No frame runs between this and the sends, so a destroyed component must stop hearing
    // messages at once: the count is 2, not 3.
    gone.destroy();
    EXPECT_EQ(o.sendMessage("connectionMade", "0"), 2);
    // Without a text argument the handlers still run and receive an empty string.
    EXPECT_EQ(o.sendMessage("connectionMade"), 2);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"0", ""}));
    EXPECT_EQ(second.heard, first.heard);
    EXPECT_TRUE(gone.heard.empty());
}

}  // namespace
