// Scratch values the earlier menu scenes hand each other across scene changes.
#pragma once

#include <string>

class InMemoryDatabase {
public:
    enum class SceneInitAction { NONE = 0, MENU_ENTER_BLUETOOTH = 1 };
    enum class TimeSynchronisation { NOT_DONE = 0, RUNNING = 1, DONE = 2 };

    static inline SceneInitAction SceneInit = SceneInitAction::NONE;
    static inline std::string MessageSendTime;
    static inline TimeSynchronisation TimeSynchronisationStatus = TimeSynchronisation::NOT_DONE;

    // The action asked for, reset to NONE by reading it.
    static SceneInitAction TakeSceneInit() {
        const SceneInitAction action = SceneInit;
        SceneInit = SceneInitAction::NONE;
        return action;
    }
};
