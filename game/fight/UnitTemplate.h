#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// A unit's combat numbers: a data file of the package (`Units/Soldier.json`,
/// `{"kind": "UnitTemplate", "faction": 0, "health": 10, ...}`); keys left out keep these
/// defaults. Each unit works on its own copy.
class UnitTemplate {
public:
    enum class Faction { Locals = 0, Foreigners = 1 };

    Faction faction = Faction::Locals;
    int health = 10;
    float attackPower = 2;
    float attackSpeed = 1;  // attacks per second
    float engageDistance = 1;
    float guardDistance = 5;

    Faction GetOtherFaction() const {
        return faction == Faction::Locals ? Faction::Foreigners : Faction::Locals;
    }
    /// "Locals" or "Foreigners": also the tag of the living units of that side.
    static const char* FactionName(Faction f) {
        return f == Faction::Locals ? "Locals" : "Foreigners";
    }

    /// The template file at a resource path, read once and kept; null (with an error line
    /// naming the file) when it is missing or not a template.
    static std::shared_ptr<const UnitTemplate> Load(std::string_view path);
    /// Reads a template from its file's text; null (with `error` set) when it is not one.
    static std::shared_ptr<UnitTemplate> Parse(std::string_view text, std::string& error);
    static void ClearCache();
};

void RegisterUnitTemplate();

}  // namespace game
