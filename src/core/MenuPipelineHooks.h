// What the game flow asks of the menu when the player leaves it. The front end's MenuPipeline implements it.
#pragma once

class MenuSettings;

class MenuPipelineHooks {
public:
    virtual ~MenuPipelineHooks() = default;
    virtual void DisableGenericSelectionView() = 0;
    virtual MenuSettings& GetMenuSettings() = 0;
};
