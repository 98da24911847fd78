// A game flow in a scratch data folder, with a results table that records what it was told and
// a race controller that hands out a prepared race.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameBoot.h"
#include "core/GameFlowController.h"
#include "core/MenuPipelineHooks.h"
#include "core/ResultsTableView.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/core/SavedRecordsFixture.h"

namespace gameflow_test {

// Stands in for the results screen. Most calls overwrite a field, so a test sees the last state
// rather than a history; only inits counts up, which tells one set-up from two.
class RecordingResultsTable : public engine::Component, public ResultsTableView {
public:
    // The parameter hides the field of the same name, hence this->header. continueShown starts
    // from showContinue here and can later be raised by ShowContinueButton, so a test that expects
    // a late button has to look both before and after.
    void InitResultsTable(const std::string& header, RaceResultsThridColumnMode m, bool showContinue) override {
        this->header = header;
        mode = m;
        continueShown = showContinue;
        ++inits;
    }
    // The callback is kept and not run. A test plays the press of the button by calling onContinue
    // itself.
    void SetContinueCallback(std::function<void()> callback) override { onContinue = std::move(callback); }
    void ClearResultsTable() override { rows.clear(); }
    // Replaces the rows instead of adding to them, and drops the second list. After two calls,
    // rows holds only the participants of the second.
    void AppendRaceResults(const std::vector<GameParticipant>& participants, const std::vector<int64_t>&) override {
        rows = participants;
    }
    void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& participants) override {
        rows = participants;
    }
    void SetPriceMoney(float p, float b, const std::string& e) override {
        prize = p;
        bonus = b;
        extra = e;
    }
    void ShowPriceMoney(bool visible) override { prizeShown = visible; }
    void ShowContinueButton() override { continueShown = true; }
    // This and the next three calls share one string, so the last one made decides what
    // personalBest reads; single race and tournament both give "old".
    void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation&) override { personalBest = "old"; }
    void ShowOldPersonalBestTournament(const TournamentResultsInformation&) override { personalBest = "old"; }
    void ShowNewPersonalBestText() override { personalBest = "new"; }
    void ShowResultNotSaved() override { personalBest = "not saved"; }

    std::string header, extra, personalBest;
    RaceResultsThridColumnMode mode = RaceResultsThridColumnMode::TIMES;
    bool continueShown = false, prizeShown = false;
    int inits = 0;
    float prize = 0.0f, bonus = 0.0f;
    std::vector<GameParticipant> rows;
    std::function<void()> onContinue;
};

// The menu as the game flow sees it at Start, holding the choices a test makes.
class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    // Handed out by reference: what the flow changes is seen in settings, and what a test sets
    // there beforehand is what the flow reads.
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
};

class RaceHolder : public race_test::FakeRaceController {
public:
    // The holder keeps ownership and gives out a bare pointer, which is null until a test has put
    // a race in.
    Race* GetCurrentRace() override { return race.get(); }
    std::unique_ptr<Race> race;
};

class GameFlowFixture : public records_test::SavedRecordsFixture {
protected:
    // Constructor and destructor both walk this list, so a name added here is registered for the
    // test and removed after it.
    static constexpr const char* kStandInScenes[] = {"Race-Results", "Race-UI", "Menu-Alpha", "Alpha_Map_005",
                                                     "Alpha_Map_006", "Alpha_Map_007", "Alpha_Map_005_Tutorial"};
    GameFlowFixture() {
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
        loads_.clear();
        for (const char* scene : kStandInScenes) {
            const std::string name = scene;
            // The name is captured by value because the loop's string is gone when the scene is
            // built. Through the captured this, the builder is bound to the life of this fixture.
            engine::SceneRegistry::add(name, [this, name](engine::Scene& s) {
                // One entry per build, in order and with repeats, so loads_ shows a scene that was
                // loaded twice.
                loads_.push_back(name);
                // Only the results scene gets any content; table() looks for this very canvas.
                if (name == "Race-Results") s.createObject("RaceResultsCanvas").addComponent<RecordingResultsTable>();
            });
        }
        flow_ = &engine_->createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
        engine_->runFrame();
    }
    ~GameFlowFixture() override {
        // The engine goes first, while loads_ and the registered builders still exist. Left to the
        // members' own order, loads_ would be destroyed before it.
        engine_.reset();
        // The stand-ins write into this fixture: later tests must get the game's own scenes back.
        for (const char* scene : kStandInScenes) engine::SceneRegistry::remove(scene);
        game::registerGameContent();
    }

    GameFlowController& flow() { return *flow_; }
    // Looked up anew on each call: null until the results scene has been built, so a test can also
    // use it to ask whether the results are up.
    RecordingResultsTable* table() {
        auto* canvas = engine_->find("RaceResultsCanvas");
        return canvas ? canvas->getComponent<RecordingResultsTable>() : nullptr;
    }
    // Enough frames for the results scene to load and the results wait to fill the table.
    void frames(int n = 3) { engine_->runFrames(n); }

    std::unique_ptr<engine::Engine> engine_;
    GameFlowController* flow_ = nullptr;
    std::vector<std::string> loads_;
};

}  // namespace gameflow_test
