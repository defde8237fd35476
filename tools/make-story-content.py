#!/usr/bin/env python3
"""Makes the story's scene and templates of the default package.

content/Scenes/Story.json is the hex-game scene (content/Scenes/HexGame.json) with the hex game
waiting to be started (its HexGameStarter disabled) and the story added: the story manager, the
video surface and the root of the story's panels. Run it again whenever HexGame.json changes;
a test checks that the two scenes agree. It also writes the story's talk and choice panels and
its timelines. content/Graph/StoryGraph.json is written by hand.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

STRETCH = {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def rect(size, position=None, **extra):
    fields = {"sizeDelta": size}
    fields.update(extra)
    return {"kind": "RectTransform", "fields": fields}


def story_scene():
    with open(os.path.join(ROOT, "Scenes", "HexGame.json"), encoding="utf-8") as f:
        scene = json.load(f)
    objects = copy.deepcopy(scene["objects"])
    for o in objects:
        if o["name"] == "GameStarter":
            for c in o["components"]:
                if c["kind"] == "HexGameStarter":
                    c["enabled"] = False  # the story's HexGameNode starts it
        if o["name"] == "UIRoot":
            o.setdefault("children", []).extend([
                {"name": "StoryRoot", "components": [copy.deepcopy(STRETCH)]},
                {"name": "VideoBg", "active": False, "components": [copy.deepcopy(STRETCH)],
                 "children": [{"name": "VideoTexture", "components": [
                     copy.deepcopy(STRETCH),
                     {"kind": "RawImage", "fields": {"color": [1, 1, 1, 1]}},
                     {"kind": "StoryVideoSkip"}]}]},
            ])
    objects.append({"name": "StoryManager", "components": [
        {"kind": "VideoPlayer", "fields": {"playOnAwake": False}},
        {"kind": "StoryGameMgr", "fields": {
            "curGraph": "Graph/StoryGraph",
            "videoPlayer": {"ref": "StoryManager"},
            "uiRoot": {"ref": "UIRoot/StoryRoot"},
            "videoImage": {"ref": "UIRoot/VideoBg/VideoTexture"},
            "videoRoot": {"ref": "UIRoot/VideoBg"}}},
        {"kind": "SwitchGameMgr"}]})
    write("Scenes/Story.json", {"objects": objects})


def image(sprite, size, position, **fields):
    f = {"sprite": sprite, "color": [1, 1, 1, 1], "raycastTarget": False}
    f.update(fields)
    return {"position": position, "components": [rect(size), {"kind": "Image", "fields": f}]}


def label(name, text, size, position=(0, 0, 0), font=30, align="UpperLeft"):
    return {"name": name, "position": list(position), "components": [
        rect(size), {"kind": "Text", "fields": {"text": text, "fontSize": font,
                                                  "raycastTarget": False, "alignment": align}}]}


# Hides the waiting hex scene (its props stand on an empty sky) until the map is built.
def backdrop():
    return {"name": "Backdrop", "components": [
        copy.deepcopy(STRETCH),
        {"kind": "Image", "fields": {"color": [0.42, 0.62, 0.36, 1], "raycastTarget": False}}]}


def talk_panel(name, speaker, text, over_map=False):
    """A line of the story: the speaker's portrait and name tag, the line, a tap to go on.
    Lines told before the map is built stand on a backdrop; over_map lines show the map."""
    left = speaker == "Guide"
    x = -400 if left else 400
    portrait = dict(image("UI/Talk/Portrait_" + speaker, [300, 400], [x, -60, 0]), name="Portrait")
    tag = dict(image("UI/Talk/NameTag_" + speaker, [200, 56], [-330 if left else 330, -150, 0]),
               name="NameTag")
    box = dict(image("UI/Talk/TalkBox", [1040, 170], [0, -265, 0], sliced=True), name="TextBox")
    box["children"] = [label("Context", text, [960, 120], (0, -5, 0), 30),
                       dict(image("UI/Talk/ClickTip", [30, 30], [480, -55, 0]), name="Tip")]
    tap = {"name": "TapArea", "components": [
        copy.deepcopy(STRETCH),
        {"kind": "Image", "fields": {"color": [0, 0, 0, 0.25]}},
        {"kind": "OptionEventListener", "fields": {"root": {"ref": ""}, "eventType": "Talk_End",
                                                     "eventIndex": 0, "delayTime": 0.1}}]}
    return {"name": name, "components": [
        copy.deepcopy(STRETCH),
        {"kind": "UITalk", "fields": {"ContextText": {"ref": "TextBox/Context"}, "DisplayPercent": 0}},
        # The line is revealed over its first second.
        {"kind": "Animator", "fields": {"defaultState": "Reveal", "states": [
            {"name": "Reveal", "length": 1, "events": [
                {"at": t / 10, "function": "SetDisplayPercent", "float": t / 10} for t in range(1, 11)]}]}}],
        "children": ([] if over_map else [backdrop()]) + [tap, portrait, tag, box]}


def choice_panel():
    def button(i, text, y):
        return {"name": "Choice" + str(i), "position": [0, y, 0], "components": [
            rect([460, 84]),
            {"kind": "Image", "fields": {"sprite": "UI/Panel/Btn_Green", "sliced": True,
                                         "color": [1, 1, 1, 1]}},
            {"kind": "OptionEventListener", "fields": {"root": {"ref": ""}, "eventIndex": i,
                                                         "delayTime": 0.1}}],
            "children": [label("Label", text, [420, 70], font=30, align="MiddleCenter")]}

    return {"name": "StoryChoice", "components": [copy.deepcopy(STRETCH)], "children": [
        backdrop(),
        {"name": "Dim", "components": [copy.deepcopy(STRETCH),
                                       {"kind": "Image", "fields": {"color": [0, 0, 0, 0.45]}}]},
        dict(image("UI/Talk/Portrait_Player", [300, 400], [400, -60, 0]), name="Portrait"),
        {"name": "Question", "position": [-120, 170, 0], "components": [
            rect([640, 90]),
            {"kind": "Image", "fields": {"sprite": "UI/Panel/Panel_Bar", "sliced": True,
                                         "color": [1, 1, 1, 1], "raycastTarget": False}}],
         "children": [label("Label", "你怎么回答？", [600, 70], font=32, align="MiddleCenter")]},
        dict(button(0, "马上出发！", 40), position=[-120, 40, 0]),
        dict(button(1, "先给我讲讲这里。", -70), position=[-120, -70, 0]),
    ]}


def timelines():
    # The title card: a seed drops onto the map, the timeline pauses until its own animation
    # says to go on, and the seed grows.
    write("Timeline/TL_Story.json", {"name": "TL_Story", "components": [
        {"kind": "Director", "fields": {"duration": 2.0, "tracks": [
            {"kind": "transform", "target": "Seed",
             "clips": [{"start": 0, "end": 0.8, "from": [0, 12, -2], "to": [0, 1, -2], "ease": "OutQuad"}]},
            {"kind": "scale", "target": "Seed",
             "clips": [{"start": 1.0, "end": 2.0, "from": [2, 2, 2], "to": [5, 5, 5], "ease": "OutBack"}]}]}},
        {"kind": "Animator", "fields": {"defaultState": "Cue", "states": [
            {"name": "Cue", "length": 2.0, "events": [
                {"at": 0.45, "function": "StopTimeline", "string": "0"},
                {"at": 0.9, "function": "SendEvent", "string": "story_seed_landed"}]}]}},
        {"kind": "StoryAnimationEvent"}],
        "children": [{"name": "Seed", "position": [0, 12, -2], "scale": [2, 2, 2], "components": [
            {"kind": "MeshRenderer", "fields": {"mesh": "Art/Meshes/Seed", "material": "Art/Materials/Props"}}]}]})
    # Played by the hex game when the first level's last step is done: it tells the story.
    write("Timeline/TL_LevelDone.json", {"name": "TL_LevelDone", "components": [
        {"kind": "Director", "fields": {"duration": 1.0}},
        {"kind": "Animator", "fields": {"defaultState": "Cue", "states": [
            {"name": "Cue", "length": 1.0, "events": [
                {"at": 0.5, "function": "SendEvent", "string": "level1_done"}]}]}},
        {"kind": "StoryAnimationEvent"}]})


def main():
    story_scene()
    write("UIPrefab/Story/StoryTalk_Welcome.json",
          talk_panel("StoryTalk_Welcome", "Guide", "欢迎来到绿野！这片土地被污泥和云雾盖住了。"))
    write("UIPrefab/Story/StoryTalk_Ask.json",
          talk_panel("StoryTalk_Ask", "Guide", "我们需要你帮忙把它变绿。准备好了吗？"))
    write("UIPrefab/Story/StoryTalk_GoNow.json",
          talk_panel("StoryTalk_GoNow", "Player", "交给我吧！"))
    write("UIPrefab/Story/StoryTalk_TellMore.json",
          talk_panel("StoryTalk_TellMore", "Guide", "拨开云雾，清洗土地，盖起农田。我会一路陪着你。"))
    write("UIPrefab/Story/StoryTalk_Closing.json",
          talk_panel("StoryTalk_Closing", "Guide", "净化塔修好了！第一块土地又有了生机。", over_map=True))
    write("UIPrefab/Story/StoryChoice.json", choice_panel())
    timelines()


if __name__ == "__main__":
    main()
