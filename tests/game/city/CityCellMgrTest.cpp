/*
 * Checks how CityCellMgr numbers grid cells and recolours them. Coordinates become one integer id,
 * and sets of such ids are handed to UpdateEditCell as valid or invalid cells. The manager
 * compares them with the sets of the previous call, and the tests read the outcome from the UV
 * list and the list of changed positions.
 */
#include "game/city/CityCellMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "support/LogCapture.h"

namespace {

using game::CityCellMgr;
using Status = CityCellMgr::EnumCellStatus;
using Set = std::unordered_map<int, bool>;

TEST(CityCellMgrTest, IdsEncodeSignedCoordinatesAndDecodeBack) {
    CityCellMgr m;
    struct Case {
        int x, z, id;
    };
    // An id is x * 10000 + z, and a negative part is stored as 1000 plus its size: (-2, 5) gives
    // 1002 * 10000 + 5 = 10020005, and (4, -3) gives 40000 + 1003 = 41003.
    const Case cases[] = {
        {0, 0, 0}, {3, 7, 30007}, {-2, 5, 10020005}, {4, -3, 41003}, {-1, -1, 10011001}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetGridIdByCoord(c.x, c.z), c.id) << c.x << "," << c.z;
        EXPECT_EQ(CityCellMgr::HeadNumToNormal(c.id / 10000), c.x);
        EXPECT_EQ(CityCellMgr::HeadNumToNormal(c.id % 10000), c.z);
    }
}

class CityCellMgrUpdateTest : public testing::Test {
protected:
    void SetUp() override { m.Init(4, 3); }
    // Writes one digit per cell, row by row from z = 0. A cell owns four UVs and the first
    // identifies its kind; a value that matches none of the three kinds compared is written as 3.
    std::string Quads() const {
        std::string out;
        for (size_t i = 0; i < m.UV.size(); i += 4) {
            const auto& first = m.UV[i];
            out += first == game::SLG_GameMgr::none_uvs[0]     ? '0'
                   : first == game::SLG_GameMgr::normal_uvs[0] ? '1'
                   : first == game::SLG_GameMgr::valid_uvs[0]  ? '2'
                                                               : '3';
        }
        return out;
    }
    int Id(int x, int z) const { return m.GetGridIdByCoord(x, z); }
    CityCellMgr m;
};

TEST_F(CityCellMgrUpdateTest, OnlyCellsWhoseStatusChangesAreRecoloured) {
    EXPECT_EQ(Quads(), "111111111111");
    struct Step {
        bool canMerge;
        Set valid, invalid;
        std::string quads;
        size_t changes;
    };
    // The place in the string is x + 4 * z, so (1, 1) is the sixth digit. In the last step (1, 0)
    // stays green while (0, 0), (2, 0), (1, 1) and (2, 1) change, which makes 4.
    const Step steps[] = {
        {false, {{Id(0, 0), true}, {Id(1, 0), true}}, {{Id(1, 1), true}}, "221113111111", 3},
        // Same sets again: nothing changes.
        {false, {{Id(0, 0), true}, {Id(1, 0), true}}, {{Id(1, 1), true}}, "221113111111", 0},
        // Moved right: (0, 0) is in neither set and goes back; merging shows "none" red.
        {true, {{Id(1, 0), true}, {Id(2, 0), true}}, {{Id(2, 1), true}}, "122111011111", 4},
    };
    for (const Step& s : steps) {
        m.UpdateEditCell(s.canMerge, s.valid, s.invalid);
        EXPECT_EQ(Quads(), s.quads);
        EXPECT_EQ(m.m_update_pos_list.size(), s.changes);
    }
    // The sets are kept as they were given, not as the caller changes them later.
    Set valid = {{Id(3, 2), true}};
    m.UpdateEditCell(false, valid, {});
    valid.clear();
    m.UpdateEditCell(false, valid, {});
    EXPECT_EQ(Quads(), "111111111111");
    m.UpdateEditCell(false, {{Id(0, 0), true}}, {{Id(3, 0), true}});
    // Puts valid and invalid cells back to normal and forgets the kept valid set.
    m.SetEditCell();
    EXPECT_EQ(Quads(), "111111111111");
    EXPECT_TRUE(m.last_valid_dict.empty());
}

TEST_F(CityCellMgrUpdateTest, AnUnknownCellIsAnErrorAndSkipped) {
    testing_support::LogCapture log;
    m.UpdateEditCell(false, {{Id(9, 9), true}, {Id(0, 0), true}}, {});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"不存在的节点:90009"});
    EXPECT_EQ(Quads(), "211111111111");
    EXPECT_EQ(CityCellMgr::GetColorByType(2), (engine::Color{0.325f, 0.878f, 0.176f, 0.4f}));
}

}  // namespace
