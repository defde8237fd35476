/*
 * Runs the content checker on a small temporary package whose fight scene mixes valid and broken
 * references, then compares the complete ordered list of problems reported for that scene. Each
 * expected entry starts with a line number of the scene file, so the layout of the embedded JSON
 * is part of the test: moving an object to another line changes the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "support/CheckProblems.h"
#include "support/TempPackage.h"

namespace {

using testing_support::ProblemsOf;

// The fight's cross-references: unit templates, sounds, track bindings, clip references and
// markers, each on its line.
TEST(FightCheck, TemplatesBindingsAndTrackFields) {
    testing_support::TempPackage pkg;
    pkg.Write("Units/Soldier.json", R"({"kind": "UnitTemplate", "health": 3})");
    // The field hp is the fault here. Units/Soldier next to it uses health and yields no problem,
    // so object A is the valid counterpart.
    pkg.Write("Units/Odd.json", R"({"kind": "UnitTemplate", "hp": 3})");
    pkg.Write("Scenes/Fight.json", R"({"objects": [
  {"name": "A", "components": [{"kind": "Unit", "fields": {"template": "Units/Soldier"}}]},
  {"name": "B", "components": [{"kind": "Unit", "fields": {"template": "Units/Gone"}}]},
  {"name": "C", "components": [{"kind": "Unit", "fields": {"template": "Units/Odd"}}]},
  {"name": "P", "components": [{"kind": "Platoon"}]},
  {"name": "Storm", "components": [{"kind": "LightningStrike", "fields": {"thunders": ["Sound/T1", "Sound/T2"]}}]},
  {"name": "Cut", "components": [{"kind": "Director", "fields": {"tracks": [
    {"kind": "AICommandTrack", "binding": {"ref": "A"}, "clips": [
      {"start": 1, "end": 2, "commandType": 2,
       "targetUnit": {"ref": "Nobody"}}]},
    {"kind": "TimeMachineTrack", "clips": [
      {"start": 1, "end": 1.1, "action": 0, "markerLabel": "here"},
      {"start": 2, "end": 1, "action": 2, "markerToJumpTo": "there", "platoon": {"ref": "P"}}]},
    {"kind": "LightTrack", "clips": []}]}}]}]})");
    // The checker is given no path, so the package has to be made current before it runs.
    pkg.MakeCurrent();
    app::ContentChecker checker;
    checker.Run();
    EXPECT_EQ(
        ProblemsOf(checker, "Scenes/Fight.json"),
        (std::vector<std::string>{
            "3: error: Unit.template: \"Units/Gone\" names no unit template; the unit keeps "
            "the default numbers",
            "4: error: Unit.template: Units/Odd is no unit template: unknown field hp",
            "6: error: LightningStrike.thunders: resource path 'Sound/T1' names no file in "
            "the package",
            "6: error: LightningStrike.thunders: resource path 'Sound/T2' names no file in "
            "the package",
            "8: error: Director.tracks[0].binding: \"A\" has no Platoon",
            "9: error: Director.tracks[0].clips[0].targetUnit: \"Nobody\" names no object of "
            "this file",
            "13: warning: Director.tracks[1].clips[1]: ends before it starts; it never plays",
            "13: error: Director.tracks[1].clips[1]: no marker clip of this track is labelled "
            "\"there\"; the jump does nothing",
            "14: warning: Director.tracks[2]: a LightTrack without a binding does nothing"}));
}

}  // namespace
