/*
 * Forwards cell id lookup and grid setup to the shared CityCellMgr, keeping no cell state here.
 */
#include "game/city/CityEditCell.h"

#include "game/city/CityCellMgr.h"

namespace game {

int CityEditCell::GetGridIdByCoord(int x, int z) const {
    return CityCellMgr::Instatnce().GetGridIdByCoord(x, z);
}

void CityEditCell::Init(int xSize, int ySize) {
    CityCellMgr::Instatnce().Init(xSize, ySize);
}

}  // namespace game
