#pragma once

// The default package's first level as a person plays it, in pieces a test puts together:
// the story before it, the way to the chest's offer, the rest of the level and the battle.
namespace testing_support::default_level {

// Up to the chest's offer of a farm.
inline constexpr const char* kToTheOffer =
    "dt 0.1\n"
    // The guide: a tap anywhere takes a fully shown line away, even over the map.
    "wait 1.6\ntap 100 600\nwait 1.6\ntap 1200 100\nwait 1.6\ntap-cell 1 -2\nwait 1\n"
    "dump talk\n"
    // The glowing cloud south-west of the start hides a chest under dirty ground.
    "tap-cell -1 -1\nwait 1\ntap-cell -1 -1\nwait 1\ndump items\n"
    "tap-cell -1 -1\nwait 2\ndump ui sound\n";

// The chest offers a farm; the guide shows where it goes. Then the rest of the level.
inline constexpr const char* kFromTheOffer =
    "click UIRoot/PanelRoot/Panel_BuildFarm(Clone)/BtnRoot/Confirm\nwait 1\n"
    "dump preview masks\ntap 640 100\nwait 1\n"
    "click UIRoot/PanelRoot/Building_Btn_Build(Clone)/BtnRoot/Confirm\nwait 1.5\n"
    "dump buildings panels camera resources sound talk\n"
    // The merge guide over the farmland, and the guide saying what to do: the left farm
    // onto its twin.
    "wait 2\ntap 640 100\nwait 1\n"
    "press-cell 2 -5\ndrag-cell 3 -5\ndrag-cell 4 -5\nrelease-cell 4 -5\nframes 2\n"
    "dump buildings sound\nwait 2\ndump talk\ntap 640 100\nwait 1\n"
    // The damaged tower: a tap shows the repair tip, whose button repairs it.
    "tap-cell 6 -5\nwait 0.5\n"
    "click UIRoot/PanelRoot/Panel_RepairTip(Clone)/BtnRoot/Confirm\nwait 1.5\n"
    "dump buildings resources sound\ndump ui goal\n";

// Refusing the offer puts the chest back; tapping it offers the farm again.
inline constexpr const char* kRefuseOnce =
    "click UIRoot/PanelRoot/Panel_BuildFarm(Clone)/BtnRoot/Refuse\nwait 1\ndump items\n"
    "tap-cell -1 -1\nwait 2\ndump ui sound\n";

// The story before the level, by taps and clicks: the clip skipped, two lines, the first
// answer, its line, then the timeline and the wait until the hex game starts.
inline constexpr const char* kStory =
    "frames 2\ntap 640 360\nwait 1.2\nclick "
    "UIRoot/StoryRoot/StoryTalk_Welcome(Clone)/TapArea\nwait 1.3\n"
    "click UIRoot/StoryRoot/StoryTalk_Ask(Clone)/TapArea\nwait 0.3\n"
    "click UIRoot/StoryRoot/StoryChoice(Clone)/Choice0\nwait 1.2\n"
    "click UIRoot/StoryRoot/StoryTalk_GoNow(Clone)/TapArea\nwait 3.6\ndump story\n";
// The level's last step told the story: the guide's two lines of thanks, then the story's
// closing line, tapped away.
inline constexpr const char* kThanks =
    "wait 2.2\ntap 640 100\nwait 2.8\ntap 640 100\nwait 1\ndump story\nwait 1\n";
inline constexpr const char* kClosingAndFight =
    "click UIRoot/StoryRoot/StoryTalk_Closing(Clone)/TapArea\n"
    "wait 0.5\ndump story\n"
    // The battle: the scout's first line, the fight the soldiers win by themselves, the
    // closing line, and the end button.
    "move 640 360\nwait 4\nkey space\nwait 40\ndump fight\nkey space\nwait 1\n"
    "click CutScene/EndCanvas/Back\nwait 0.5\ndump story\n";

}  // namespace testing_support::default_level
