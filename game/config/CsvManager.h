#pragma once

#include "game/frame/BaseSingleton.h"

namespace CsvHelper {

/// Owns every configuration table; loads them all at start-up.
class CsvManager : public game::BaseSingleton<CsvManager> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<CsvManager>;
    CsvManager() = default;
};

}  // namespace CsvHelper
