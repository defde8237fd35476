/*
 * Takes GoalMgr through a table of ended talks and reported actions, and checks the goal shown,
 * its progress, its done flag and the gold paid after each. The goals and the resource come from
 * CSV text written into the package before the world starts. State carries over from row to row,
 * so the order of the steps is part of the test.
 */
#include "game/ui/GoalMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/config/CsvGoalConfig.h"
#include "game/resources/ResourceMgr.h"
#include "support/HexWorld.h"

namespace {

using game::GoalMgr;
using Kind = game::GoalMgr::Kind;

// Only the goal shown counts, only its own kind, up to its count; then it pays once.
TEST(GoalMgr, TheGoalShownCountsItsOwnKindUpToItsCount) {
    testing_support::HexWorld world;
    world.Map("0,0,1,0,1,,\n");
    world.GridRes("1,,,,,,,,,,,,\n");
    world.pkg.Write("CsvConfig/BuildConfig/游戏资源表_GameResCfg.csv",
                    "note\nIndex,ResName,InitialNum\na,b,c\nint,string,int\n1,Gold,0\n");
    // Talk 3 brings goal 7, two merges paid with 5 of resource 1. Talk 4 brings goal 8, which has
    // a count of 0 and no reward.
    world.pkg.Write("CsvConfig/GuideConfig/引导目标表_GoalCfg.csv",
                    "note\nIndex,TalkId,Kind,Count,Text,Reward,DoneEvents\na,b,c,d,e,f,g\n"
                    "int,int,string,int,string,string,string\n"
                    "7,3,merge,2,Merge twice,1:5,\n8,4,collect,0,Collect,,\n");
    world.Start();
    GoalMgr& goals = GoalMgr::GetInstance();
    struct Step {
        const char* what;
        int talkEnded;  // 0: none
        Kind reported;  // when no talk ended
        int wantId;     // 0: no goal
        int wantProgress;
        bool wantDone;
        int wantGold;
    };
    // Goal 7 pays on its second merge, and neither a third merge nor a repeat of talk 3 pays
    // again. Goal 8 is done after one collect and leaves the gold at 5.
    const Step steps[] = {
        {"before any talk", 0, Kind::Merge, 0, 0, false, 0},
        {"a talk without a goal", 2, Kind::Merge, 0, 0, false, 0},
        {"talk 3 shows goal 7", 3, Kind::Merge, 7, 0, false, 0},
        {"another kind", 0, Kind::Fix, 7, 0, false, 0},
        {"one merge", 0, Kind::Merge, 7, 1, false, 0},
        {"the second: done, paid", 0, Kind::Merge, 7, 2, true, 5},
        {"a third changes nothing", 0, Kind::Merge, 7, 2, true, 5},
        {"talk 3 again: shown once", 3, Kind::Merge, 7, 2, true, 5},
        {"talk 4: a count of 0 is 1", 4, Kind::Merge, 8, 0, false, 5},
        {"one collect", 0, Kind::Collect, 8, 1, true, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A step is either a talk or a report; the reported kind is ignored when a talk is given.
        if (s.talkEnded)
            goals.OnTalkEnd(s.talkEnded);
        else
            goals.Report(s.reported);
        const CsvHelper::GoalData* goal = goals.Current();
        // No goal is a null pointer, compared here as id 0.
        EXPECT_EQ(goal ? goal->Index : 0, s.wantId);
        EXPECT_EQ(goals.Progress(), s.wantProgress);
        EXPECT_EQ(goals.Done(), s.wantDone);
        EXPECT_EQ(game::ResourceMgr::GetInstance().GetResCount(1), s.wantGold);
    }
}

}  // namespace
