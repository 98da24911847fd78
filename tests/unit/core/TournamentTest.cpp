// Tournament standings: points by place, ties, grids from the standings, the step from track to
// track, and the coins after the last track.
#include <gtest/gtest.h>

#include "core/MenuPipelineHooks.h"
#include "core/RaceParticipant.h"
#include "core/TournamentStateHandler.h"
#include "core/User.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

using race_test::gameParticipant;

// Finishing orders are turned into points, and the points into ranks, start positions and prize
// money. The standings test calls the handler directly with hand-made finishing orders. The flow
// tests go the long way: leaving the menu starts a tournament, each race gets finish times that
// put the player at a chosen place, and two continues lead to the next track or back to the menu.
// The handler works on the caller's participant list through a pointer, so that list has to
// outlive it and shows the results.
std::vector<GameParticipant> threeDrivers() {
    return {gameParticipant(0, RaceParticipantPurpose::PLAYER_SINGLE), gameParticipant(1, RaceParticipantPurpose::ENEMY_SINGLE_KI),
            gameParticipant(2, RaceParticipantPurpose::ENEMY_SINGLE_KI)};
}

// Race participants in the given finishing order of IDs.
std::vector<std::unique_ptr<RaceParticipant>> placed(const std::vector<int>& ids) {
    // The vector owns the participants, while view() hands out bare pointers into it, so callers
    // keep the result in a named variable for as long as the view is used.
    std::vector<std::unique_ptr<RaceParticipant>> out;
    int64_t t = 1000;
    for (int id : ids) {
        out.push_back(RaceParticipant::GenerateNew(RaceParticipantPurpose::ENEMY_SINGLE_KI, id));
        // Times rise with the place: the first ID gets 2000, the second 3000, the third 4000.
        out.back()->raceTime = t += 1000;
    }
    return out;
}

std::vector<const RaceParticipant*> view(const std::vector<std::unique_ptr<RaceParticipant>>& list) {
    std::vector<const RaceParticipant*> out;
    for (const auto& p : list) out.push_back(p.get());
    return out;
}

TEST(TournamentStandings, PointsByPlaceTiesAndGrid) {
    std::vector<GameParticipant> drivers = threeDrivers();
    TournamentStateHandler handler({{AvailableMaps::Hills, RaceDirection::NORMAL},
                                    {AvailableMaps::Desert, RaceDirection::REVERSED},
                                    {AvailableMaps::Port, RaceDirection::NORMAL}},
                                   &drivers);
    // Places 1, 2, 1 give the player 28; an opponent placed 2, 1, 2 has 26.
    for (auto ids : {std::vector<int>{0, 1, 2}, {1, 0, 2}, {0, 1, 2}}) {
        auto order = placed(ids);
        handler.UpdateScoreOfGameParticipants(view(order));
    }
    // These totals fit 10, 8 and 6 points for the first three places: 10 + 8 + 10 = 28, 8 + 10 + 8
    // = 26 and 3 * 6 = 18.
    EXPECT_EQ(drivers[0].TotalTournamentPoints(), 28);
    EXPECT_EQ(drivers[1].TotalTournamentPoints(), 26);
    EXPECT_EQ(drivers[2].TotalTournamentPoints(), 18);
    // Only the latest race counts for the time, and driver 0 won it with 2000.
    EXPECT_EQ(drivers[0].TimeOfLastRace(), 2000);
    EXPECT_EQ(handler.GetRankOfMainPlayer(), 1);

    // Equal points: the earlier participant in the list ranks higher and starts ahead.
    std::vector<GameParticipant> tied = threeDrivers();
    TournamentStateHandler tiedHandler({{AvailableMaps::Hills, RaceDirection::NORMAL}}, &tied);
    // Driver 2 scores 10 + 8 and driver 0 scores 8 + 10, while driver 1 is third twice and has 12.
    auto first = placed({2, 0, 1}), second = placed({0, 2, 1});
    tiedHandler.UpdateScoreOfGameParticipants(view(first));
    tiedHandler.UpdateScoreOfGameParticipants(view(second));  // 0 and 2 both have 18
    const auto standings = tiedHandler.getGameParticipantsSortedByPoints();
    EXPECT_EQ(standings[0].ID(), 0);
    EXPECT_EQ(standings[1].ID(), 2);
    tiedHandler.UpdateStartPositions();
    // Start positions count from 0 and are written into the caller's list, which keeps its own
    // order: driver 1 is still at index 1 but starts last.
    EXPECT_EQ(tied[0].StartPosition(), 0);
    EXPECT_EQ(tied[2].StartPosition(), 1);
    EXPECT_EQ(tied[1].StartPosition(), 2);

    // Every successful call advances the handler, so this one moves from Hills to Desert and the
    // next to Port. The order of these checks matters.
    EXPECT_EQ(handler.getNextMapAndDirection(), std::make_pair(AvailableMaps::Desert, RaceDirection::REVERSED));
    handler.getNextMapAndDirection();
    EXPECT_TRUE(handler.isLastMap());
    EXPECT_THROW(handler.getNextMapAndDirection(), std::logic_error);
    EXPECT_EQ(handler.getCurrentMapAndDirection().first, AvailableMaps::Port);  // did not advance
}

class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
};

class TournamentFlow : public gameflow_test::GameFlowFixture {
protected:
    void startTournament(float price) {
        menu_.settings.gameMode = GameMode::TOURNAMENT;
        menu_.settings.price = price;
        menu_.settings.tournamentMaps = {{{AvailableMaps::Hills, RaceDirection::NORMAL},
                                          {AvailableMaps::Desert, RaceDirection::NORMAL},
                                          {AvailableMaps::Port, RaceDirection::REVERSED}}};
        flow().OnLeavingMenu(menu_);
        frames(1);
    }
    // One race in which the player finishes at `playerPlace`; then both results screens' continue.
    void raceAndContinue(int playerPlace, bool doubleTap = false) {
        // The race is rebuilt each time from the flow's own participants, so the IDs match the
        // ones that collect points.
        holder_.race = race_test::raceWith(flow().GetGameParticipants(), 2, &holder_);
        holder_.race->mapName = flow().GetRaceBuildInformation().Map();
        int place = 1;
        for (const auto& p : holder_.race->Participants()) {
            p->raceState = RaceParticipant::State::IN_FINISH;
            if (p->ID == 0) {
                p->raceTime = 60000 + playerPlace * 1000;
                continue;
            }
            // Opponents fill the places around the player. With playerPlace 2 the player gets
            // 62000, the first opponent 61000, and the next one skips place 2 and gets 63000. This
            // holds wherever the player stands in the list.
            if (place == playerPlace) ++place;
            p->raceTime = 60000 + (place++) * 1000;
        }
        flow().OnMainPlayerFinishedRace(&holder_);
        frames();
        // table() is asked again for each step, because the first continue replaces the race
        // results with the standings.
        table()->onContinue();  // race results -> standings
        EXPECT_EQ(table()->header, "Tournament Score");
        lastExtra_ = table()->extra;
        table()->onContinue();  // standings -> next track
        // Runs before the next frame, as a quick second tap would, so the flow has to ignore it to
        // avoid advancing twice.
        if (doubleTap) table()->onContinue();
        frames(1);
    }
    FakeMenu menu_;
    gameflow_test::RaceHolder holder_;
    std::string lastExtra_;
};

TEST_F(TournamentFlow, ThreeTracksThenCoinsAndBackToTheMenu) {
    // Prize checks compare against this balance, so they don't depend on the starting money.
    const float before = User::Instance().settings.money;
    startTournament(2500.0f);
    EXPECT_EQ(loads_.back(), "Alpha_Map_005");
    raceAndContinue(1, /*doubleTap=*/true);
    EXPECT_EQ(loads_.back(), "Alpha_Map_006");  // a double tap did not skip the second track
    EXPECT_EQ(flow().GetRaceBuildInformation().Map(), AvailableMaps::Desert);
    EXPECT_EQ(User::Instance().settings.money, before);  // tournament races pay nothing on their own
    raceAndContinue(1);
    EXPECT_EQ(loads_.back(), "Alpha_Map_007");
    EXPECT_EQ(flow().GetRaceBuildInformation().Direction(), RaceDirection::REVERSED);
    raceAndContinue(1);
    EXPECT_EQ(loads_.back(), "Menu-Alpha");
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::MENU_RETURNING_FROM_TOURNAMENT);
    // First tournament win at this difficulty: the price plus the same again as a bonus.
    EXPECT_FLOAT_EQ(User::Instance().settings.money - before, 5000.0f);

    startTournament(2500.0f);
    raceAndContinue(2);
    raceAndContinue(2);
    raceAndContinue(2);
    // Second place pays half the price, 2500 / 2 = 1250, without a bonus, on top of the 5000 from
    // the first tournament.
    EXPECT_FLOAT_EQ(User::Instance().settings.money - before, 5000.0f + 1250.0f);
    EXPECT_EQ(lastExtra_, "\nfor 2nd place");
}

}  // namespace
