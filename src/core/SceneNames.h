// Scene names more than one part of the game loads by name.
#pragma once

struct SceneNames {
    static constexpr const char* mainMenu = "Menu-Alpha";
    static constexpr const char* tutorial = "Alpha_Map_005_Tutorial";
};
