// How many buildings of a type the player may own: the MaxNumByLevel entry of the highest
// level owned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "support/HexWorld.h"

namespace {

using engine::Int2;
using game::BuildMgr;

// The world is started once and the cases share its BuildMgr, so the table holds what each case
// owns and asks for. A wanted maximum of -1 means no limit.
TEST(BuildCap, TheEntryOfTheHighestLevelOwnedCaps) {
    testing_support::HexWorld world;
    std::string map;
    for (int x = 0; x <= 9; ++x)
        map += std::to_string(x) + ",0,1,0,1,,\n";
    world.Map(map);
    world.GridRes("1,,,,,,,,,,,,\n");
    world.pkg.Write("CsvConfig/BuildConfig/建筑基础属性表_BuildBaseCfg.csv",
                    "note\nIndex,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,"
                    "MaxNumByLevel,GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\n"
                    "int,string,int,int,bool,bool,bool,string,int,string,string\n"
                    "1,Farm,0,3,0,0,0,1:2|2:3,1,,\n2,Hut,0,1,0,0,0,1:0,1,,\n");
    world.Start();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> owned;  // type, level
        int type, wantMax, wantCount;
        bool canBuild;
        bool damaged = false;  // the owned ones
    };
    // The Farm row reads 1:2|2:3. Owning levels 1 and 2 makes 2 the highest level, so the cap is 3
    // and the two owned leave room for one more. A level 3 farm has no entry of its own and keeps
    // the cap of 3, which three farms fill.
    const Case cases[] = {
        {"none owned: level 1's entry", {}, 1, 2, 0, true},
        {"two of level 1", {{1, 1}, {1, 1}}, 1, 2, 2, false},
        {"a level 2 raises it", {{1, 1}, {1, 2}}, 1, 3, 2, true},
        {"past the last entry: the last", {{1, 3}, {1, 1}, {1, 1}}, 1, 3, 3, false},
        {"damaged ones count", {{1, 1}, {1, 1}}, 1, 2, 2, false, true},
        {"0 is no limit", {{2, 1}, {2, 1}, {2, 1}}, 2, -1, 3, true},
        {"a type without a row", {}, 9, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildMgr& mgr = BuildMgr::GetInstance();
        // The manager outlives a case, so buildings left from the previous one would add to this
        // count and could raise the highest level.
        for (game::BuildingBase* b : mgr.AllBuildings())
            mgr.RemoveBuilding(b, false);
        int x = 0;
        // Each building takes the next cell along row y = 0. At most three are owned, well within
        // the ten cells of the map.
        for (const auto& [type, level] : c.owned)
            mgr.AddBuilding({x++, 0}, type, level, c.damaged);
        EXPECT_EQ(mgr.GetBuildMaxNum(c.type), c.wantMax);
        EXPECT_EQ(mgr.GetBuildNum(c.type), c.wantCount);
        EXPECT_EQ(mgr.CheckNumCanBuild(c.type), c.canBuild);
    }
}

}  // namespace
