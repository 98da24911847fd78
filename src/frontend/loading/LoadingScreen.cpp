/*
 * Covers a scene change with a page of rotating tips. LoadNextSceneWithLoadingScreen stores the
 * target's name and requests the page's scene; the page's LoadTask then loads the target beside
 * itself, waits for it and makes it the active scene. The name is static because the page does not
 * exist yet when the caller gives it. The page does not remove itself: that takes a call to
 * Unload.
 */
#include "frontend/loading/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/style/FrontendStyle.h"

// The size is part of the type, so change it along with the list: too many entries do not compile,
// and too few leave null pointers at the end that TipTask could pick.
const std::array<const char*, 14> LoadingScreen::texts = {
    "Searching for the wheels",
    "Painting the cars",
    "Giving instructions to the drivers",
    "Doing some gardening next to the tracks",
    "Waiting for the fog to clear up",
    "Searching for worthy opponents",
    "Cleaning up some trash",
    "Fighting against climate change",
    "Telling the rockets which opponents to prefer",
    "Trying to mind-read your deepest secrets",
    "Lorvik trying to do a headstand right now",
    "Udrik drinking a beer with his imaginary friend right now",
    "Fixing the engines because you drive so recklessly",
    "The mechanic petting a cute panda",
};

// Keeps its value after a load, so a page opened without a new name goes to the last target again.
std::string LoadingScreen::nextSceneName;

void LoadingScreen::LoadNextSceneWithLoadingScreen(engine::Engine& engine, const std::string& next) {
    engine.scenes().loadAsync(kSceneName, engine::LoadSceneMode::Single);
    nextSceneName = next;
}

void LoadingScreen::Unload(engine::Engine& engine) {
    // Harmless to call without a page: nothing happens unless its scene is loaded.
    if (engine.scenes().isLoaded(kSceneName)) engine.scenes().unload(kSceneName);
}

void LoadingScreen::onStart() {
    // Found by the names Register() gives them; if one is renamed on one side only, its pointer
    // stays unset and the text is no longer updated.
    if (auto* o = object().findChild("Text_Main")) text_Main = o->getComponent<engine::Text>();
    if (auto* o = object().findChild("Text_Lower")) text_Lower = o->getComponent<engine::Text>();
    startTask(LoadTask());
    startTask(TipTask());
}

void LoadingScreen::onFrame() {
    if (text_Main) text_Main->setText("Loading");
}

engine::Task LoadingScreen::LoadTask() {
    if (nextSceneName.empty()) nextSceneName = kDefaultTarget;
    // A copy in the coroutine's frame: the waits below refer to it across frames, and a new
    // nextSceneName set meanwhile does not change what they wait for.
    std::string target = nextSceneName;
    auto& scenes = engine().scenes();
    if (!engine::SceneRegistry::has(target)) {
        // A page that waited for a scene that can never come would stay up for ever.
        engine::Log::error("LoadingScreen: there is no scene \"{}\"; loading \"{}\" instead", target, kDefaultTarget);
        target = kDefaultTarget;
    }
    // Additive keeps the page's scene, and with it this task, alive while the target comes up.
    scenes.loadAsync(target, engine::LoadSceneMode::Additive);
    // Unscaled time keeps the timeout in real seconds even if game time is slowed or paused.
    const double start = engine().time().unscaledTime;
    co_await engine::waitUntil([&] {
        return scenes.isLoaded(target) || engine().time().unscaledTime - start > kTargetTimeout_s;
    });
    if (!scenes.isLoaded(target)) {
        engine::Log::error("LoadingScreen: \"{}\" did not report itself loaded within {} s; loading \"{}\" instead",
                           target, kTargetTimeout_s, kDefaultTarget);
        target = kDefaultTarget;
        // Skipped when the default scene is already there, so that it is not loaded a second time.
        if (!scenes.isLoaded(target)) scenes.loadAsync(target, engine::LoadSceneMode::Additive);
        // This wait has no time limit; the page stays up until the default scene is loaded.
        co_await engine::waitUntil([&] { return scenes.isLoaded(target); });
    }
    // Runs after either wait, so target names the scene that really loaded, be it the requested
    // one or the default.
    for (engine::Scene* scene : scenes.loadedScenes())
        if (scene->name() == target) scenes.setActiveScene(*scene);
}

engine::Task LoadingScreen::TipTask() {
    auto& random = engine().random();
    for (;;) {
        // The result indexes texts directly, so it must lie within 0 to 13; the previous choice
        // goes in as the second argument.
        selectedText = NextTip(random.range(0, static_cast<int>(texts.size())), selectedText);
        if (text_Lower) text_Lower->setText(space + texts[static_cast<size_t>(selectedText)]);
        co_await engine::waitSeconds(totalPerText);
    }
}

void LoadingScreen::Register() {
    // Lets Register() be called repeatedly; only the first call adds the scene.
    if (engine::SceneRegistry::has(kSceneName)) return;
    engine::SceneRegistry::add(kSceneName, [](engine::Scene& scene) {
        using S = FrontendStyle;
        auto& root = scene.createObject("LoadingScreenCanvas");
        S::makeCanvas(root, 100);  // over the scene it brings up, until that scene removes the page
        S::makePanel(root, "Backdrop", UiPlace::stretch(), S::kBackdrop);
        auto& panel = S::makePanel(root, "Panel", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 260.0f}));
        (void)panel;
        S::makeText(root, "Text_Main", "Loading", UiPlace::at({0.5f, 0.5f}, {0.0f, 70.0f}, {680.0f, 64.0f}),
                    S::TextRole::Title, engine::TextAnchor::MiddleCenter);
        S::makePanel(root, "AccentBar", UiPlace::at({0.5f, 0.5f}, {0.0f, 28.0f}, {96.0f, S::kAccentBar}), S::kAccent)
            .raycastTarget = false;
        S::makeText(root, "Text_Lower", "", UiPlace::at({0.5f, 0.5f}, {0.0f, -50.0f}, {640.0f, 120.0f}),
                    S::TextRole::Muted, engine::TextAnchor::MiddleCenter);
        // Added last, when both texts that onStart looks up are already under the root.
        root.addComponent<LoadingScreen>();
    });
}
