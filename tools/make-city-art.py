#!/usr/bin/env python3
"""Makes the default package's square-cell city: the building models and templates under
content/City, the overlay atlas (Cell_item/normal and its four-part texture), the city's
widgets and guide panels under UIPrefab/City, the pointing hand, and the scene
Scenes/City. The hex art's palette and light (tools/make-art.py) serve here too.

    tools/make-city-art.py       # writes the files; then look at them:
    greenhex run --scene Scenes/City --render --script shot.txt

It needs Pillow for the hand and the atlas (Debian python3-pil: run it with /usr/bin/python3).
"""
import importlib.util
import json
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, '..', 'content')
_spec = importlib.util.spec_from_file_location('hexart', os.path.join(HERE, 'make-art.py'))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)
art.OUT = os.path.join(CONTENT, 'City', 'Art')
P = art.PALETTE
box, gable, window, cyl, cone, crops, fence = (art.box, art.gable, art.window, art.cyl, art.cone,
                                              art.crops, art.fence)

GRID = (14, 10)  # cells
BUILDING_LAYER = 'StoryGameObject'


def write_json(relative, data):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write('\n')


# ---- models: one world unit is one cell; a model fills its footprint less a margin ----

def cottage():
    m = art.Mesh()
    box(m, -0.36, 0, -0.3, 0.36, 0.42, 0.3, P['cream'])
    gable(m, -0.36, 0.36, -0.3, 0.3, 0.42, 0.78, P['roof'], P['cream'], over=0.07)
    box(m, -0.08, 0, -0.32, 0.08, 0.26, -0.3, P['wood'])
    window(m, 0.2, 0.18, -0.3, 0.12, 0.12)
    m.write('Cottage')


def hall(level):
    m = art.Mesh()
    box(m, -0.85, 0, -0.85, 0.85, 0.08, 0.85, P['stone'])
    box(m, -0.7, 0.08, -0.55, 0.7, 0.75, 0.55, P['cream'])
    gable(m, -0.7, 0.7, -0.55, 0.55, 0.75, 1.35, P['slate'] if level == 1 else P['roof'],
          P['cream'], over=0.1)
    box(m, -0.14, 0.08, -0.57, 0.14, 0.5, -0.55, P['wood'])
    for x in (-0.45, 0.45):
        window(m, x, 0.35, -0.55, 0.16, 0.18)
    if level >= 2:
        # A clock tower and banners.
        box(m, -0.2, 1.1, -0.2, 0.2, 1.9, 0.2, P['stone'])
        cone(m, 4, 0.32, 1.9, 2.35, P['roof'], start=math.pi / 4)
        cyl(m, 10, 0.1, 0.1, 1.55, 1.58, P['gold'], 0, -0.21)
        for x in (-0.72, 0.72):
            art.flag(m, x, 0.08, -0.7, 1.1, P['blue'])
    m.write('Hall_Lv%d' % level)


def field(level):
    m = art.Mesh()
    art.plot(m, -0.34, 0.34, -0.34, 0.34)
    crops(m, -0.3, 0.3, -0.28, 0.28, 3, P['sprout'] if level == 1 else P['wheat'],
          0.18 if level == 1 else 0.34)
    if level >= 2:
        fence(m, -0.38, 0.38, -0.38, 5)
        cyl(m, 8, 0.1, 0.08, 0, 0.5, P['barn'], 0.26, 0.26)  # a little silo
        cone(m, 8, 0.12, 0.5, 0.68, P['slate'], 0.26, 0.26)
    m.write('Field_Lv%d' % level)


def barracks():
    m = art.Mesh()
    box(m, -0.85, 0, -0.85, 0.85, 0.1, 0.85, P['soil'])
    box(m, -0.6, 0.1, -0.35, 0.6, 0.6, 0.45, P['plank'])
    gable(m, -0.6, 0.6, -0.35, 0.45, 0.6, 1.0, P['barn'], P['plank'], over=0.08)
    for x in (-0.75, 0.75):  # two watch posts
        box(m, x - 0.1, 0.1, -0.75, x + 0.1, 1.1, -0.55, P['wood'])
        cone(m, 4, 0.2, 1.1, 1.4, P['barn'], x, -0.65, start=math.pi / 4)
    fence(m, -0.8, 0.8, -0.85, 7)
    art.flag(m, 0.0, 1.0, 0.05, 0.6, P['roof'])
    m.write('Barracks')


def ruin():
    m = art.Mesh()
    box(m, -0.38, 0, -0.34, 0.38, 0.06, 0.34, P['scorch'])
    box(m, -0.36, 0.06, -0.3, -0.2, 0.38, 0.3, P['stone'])
    box(m, -0.2, 0.06, 0.14, 0.3, 0.24, 0.3, P['stone'])
    art.rubble(m, [(0.15, -0.1, 0.1), (0.25, 0.05, 0.08), (-0.05, -0.18, 0.07)])
    m.at(offset=(0.1, 0.08, -0.1), roll=25, yaw=30)
    box(m, -0.3, 0, -0.03, 0.3, 0.05, 0.03, P['wood'])
    m.pop()
    m.write('Ruin')


def tree():
    m = art.Mesh()
    m.prism(art.ring(6, 0.07, 0), art.ring(6, 0.06, 0.25), P['wood'])
    for y, rad in [(0.2, 0.34), (0.42, 0.26), (0.62, 0.18)]:
        cone(m, 7, rad, y, y + 0.34, P['leaf'])
    m.write('Tree')


# ---- templates ----

def bounce(target='Model'):
    # What the animator's states play: the model squashes and springs back.
    clip = lambda s, e, a, b, ease: {'start': s, 'end': e, 'from': a, 'to': b, 'ease': ease}
    return {'kind': 'Director', 'fields': {'duration': 0.6, 'playOnAwake': False, 'tracks': [
        {'kind': 'scale', 'target': target, 'clips': [
            clip(0, 0.12, [1, 1, 1], [1.15, 0.8, 1.15], 'OutQuad'),
            clip(0.12, 0.3, [1.15, 0.8, 1.15], [0.92, 1.2, 0.92], 'OutQuad'),
            clip(0.3, 0.6, [0.92, 1.2, 0.92], [1, 1, 1], 'OutBack')]}]}}


def building(name, mesh, size, building_id, operation=0, top=1.0, model_scale=1.0):
    states = [{'name': s, 'length': 0.6, 'events': [{'at': 0, 'function': 'Play'}]}
              for s in ('Up', 'Merge', 'Fight')]
    return {'name': name, 'layer': BUILDING_LAYER, 'components': [
        {'kind': 'BoxCollider', 'fields': {'center': [0, top / 2, 0],
                                           'size': [size[0] * 0.9, top, size[1] * 0.9]}},
        {'kind': 'Animator', 'fields': {'states': states}},
        bounce(),
        {'kind': 'SceneEventListener2', 'fields': {
            'xSize': size[0], 'ySize': size[1], 'BuildingId': building_id,
            'curOperation': operation}}],
        'children': [
            {'name': 'Model', 'scale': [model_scale] * 3, 'components': [
                {'kind': 'MeshRenderer', 'fields': {
                    'mesh': 'City/Art/Meshes/' + mesh,
                    'material': 'Art/Materials/Building'}}]},
            {'name': 'OperationUIRoot', 'position': [0, top + 0.2, 0]}]}


BUILDINGS = {
    # template: (mesh, footprint, id, model height[, model scale])
    'Workshop': ('Cottage', (2, 2), 11, 1.2, 1.6),
    'Hall_Lv1': ('Hall_Lv1', (2, 2), 12, 1.4),
    'Hall_Lv2': ('Hall_Lv2', (2, 2), 12, 2.3),
    'Field_Lv1': ('Field_Lv1', (1, 1), 13, 0.4),
    'Field_Lv2': ('Field_Lv2', (1, 1), 15, 0.8),
    'Barracks': ('Barracks', (2, 2), 16, 1.4),
    'Ruin': ('Ruin', (1, 1), 17, 0.4),
}


def building_templates():
    for name, (mesh, size, bid, top, *scale) in BUILDINGS.items():
        write_json('City/Building/%s.json' % name,
                   building(name, mesh, size, bid, top=top, model_scale=(scale or [1.0])[0]))


# ---- the overlay atlas and the UI pictures ----

def atlas():
    """Four quarters, v up: top left free, top right taken under a placement (red), bottom
    left taken, bottom right free under a placement (green)."""
    size = 128
    img = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    half = size // 2
    quarters = {  # (column, row from the top): fill, edge
        (0, 0): ((255, 255, 240, 70), (255, 255, 240, 150)),
        (1, 0): ((235, 70, 60, 150), (255, 120, 110, 230)),
        (0, 1): ((40, 40, 50, 70), (40, 40, 50, 110)),
        (1, 1): ((80, 220, 90, 140), (150, 255, 150, 230)),
    }
    for (cx, cy), (fill, edge) in quarters.items():
        x0, y0 = cx * half, cy * half
        d.rounded_rectangle([x0, y0, x0 + half - 1, y0 + half - 1], radius=10, fill=fill,
                            outline=edge, width=4)
    path = os.path.join(CONTENT, 'Cell_item', 'CellAtlas.png')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path)
    write_json('Cell_item/normal.json', {'shader': 'Unlit/Texture', 'texture': 'Cell_item/CellAtlas',
                                         'transparent': True, 'color': [1, 1, 1, 1]})


def hand():
    # A pointing hand, the finger down-left towards what it shows.
    s = 96
    img = Image.new('RGBA', (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    skin, line = (255, 224, 189, 255), (120, 70, 40, 255)
    d.rounded_rectangle([34, 30, 84, 78], radius=14, fill=skin, outline=line, width=4)  # palm
    d.rounded_rectangle([6, 38, 52, 54], radius=8, fill=skin, outline=line, width=4)  # finger
    for y in (56, 66):
        d.rounded_rectangle([30, y, 48, y + 12], radius=6, fill=skin, outline=line, width=3)
    d.rounded_rectangle([66, 18, 92, 40], radius=8, fill=(90, 140, 220, 255), outline=line,
                        width=3)  # cuff
    img = img.rotate(35, resample=Image.BICUBIC)
    path = os.path.join(CONTENT, 'UI', 'City', 'Hand.png')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path)


# ---- widgets and guide panels ----

def rect(size, pos=None, anchors=None):
    f = {'sizeDelta': list(size)}
    if anchors:
        f['anchorMin'], f['anchorMax'] = anchors
    return {'kind': 'RectTransform', 'fields': f}


def label(text, size=24, colour=(1, 1, 1, 1), align='MiddleCenter'):
    return {'name': 'Label', 'components': [
        rect((-16, 0), anchors=([0, 0], [1, 1])),
        {'kind': 'Text', 'fields': {'text': text, 'fontSize': size, 'raycastTarget': False,
                                    'alignment': align, 'color': list(colour)}}]}


def button(name, text, sprite, pos, size=(130, 52)):
    return {'name': name, 'position': [pos[0], pos[1], 0], 'components': [
        rect(size), {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/' + sprite}},
        {'kind': 'Button'}], 'children': [label(text, 22)]}


def operation_widget(name, confirm, refuse='取消', below=56):
    """A confirm/refuse bar over a building; its root's image is the mask that a tap's
    widget shows (the build bar switches it off)."""
    return {'name': name, 'components': [
        rect((0, 0), anchors=([0, 0], [1, 1])),
        {'kind': 'Image', 'fields': {'color': [0, 0, 0, 0.25]}},
        {'kind': 'CommonBuildingUI', 'fields': {
            'BtnRoot': {'ref': 'BtnRoot'}, 'BtnConfirm': {'ref': 'BtnRoot/Confirm'},
            'BtnRefuse': {'ref': 'BtnRoot/Refuse'}}}],
        'children': [{'name': 'BtnRoot', 'components': [rect((300, 80))], 'children': [
            {'name': 'Bar', 'position': [0, below, 0], 'components': [
                rect((300, 72)), {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/Panel_Bar',
                                                                'sliced': True}}]},
            button('Confirm', confirm, 'Btn_Green', (-70, below)),
            button('Refuse', refuse, 'Btn_Red', (70, below))]}]}


def guide_panel(name, text, with_hand=True):
    """A speech bubble over a building with one button; either button of the bar (both
    are the one here) finishes the guide step. The hand points at the building."""
    children = [
        {'name': 'Bubble', 'position': [0, 120, 0], 'components': [
            rect((380, 96)), {'kind': 'Image', 'fields': {'sprite': 'UI/Talk/TalkBox',
                                                           'sliced': True}}],
         'children': [{'name': 'Text', 'components': [
             rect((-40, -20), anchors=([0, 0], [1, 1])),
             {'kind': 'Text', 'fields': {'text': text, 'fontSize': 22, 'raycastTarget': False,
                                         'alignment': 'MiddleCenter', 'color': [1, 1, 1, 1]}}]}]},
        button('Ok', '知道了', 'Btn_Green', (0, 46), (120, 46))]
    if with_hand:
        children.append({'name': 'Hand', 'position': [40, -20, 0], 'components': [
            rect((72, 72)), {'kind': 'Image', 'fields': {'sprite': 'UI/City/Hand',
                                                          'raycastTarget': False}},
            {'kind': 'Hand'}]})
    return {'name': name, 'components': [
        rect((0, 0)),
        {'kind': 'CommonBuildingUI', 'fields': {
            'BtnRoot': {'ref': 'BtnRoot'}, 'BtnConfirm': {'ref': 'BtnRoot/Ok'},
            'BtnRefuse': {'ref': 'BtnRoot/Ok'}}}],
        'children': [{'name': 'BtnRoot', 'components': [rect((380, 200))],
                      'children': children}]}


def force_guide(name, title, text, button_text):
    return {'name': name, 'components': [
        rect((0, 0), anchors=([0, 0], [1, 1])),
        {'kind': 'Image', 'fields': {'color': [0.05, 0.08, 0.12, 0.6]}},
        {'kind': 'SLG_ForceGuide', 'fields': {'Btn': {'ref': 'Box/Go'}}}],
        'children': [{'name': 'Box', 'components': [
            rect((560, 260)), {'kind': 'Image', 'fields': {'sprite': 'UI/Talk/TalkBox',
                                                            'sliced': True}}],
            'children': [
                {'name': 'Title', 'position': [0, 80, 0], 'components': [
                    rect((500, 50)), {'kind': 'Text', 'fields': {
                        'text': title, 'fontSize': 32, 'alignment': 'MiddleCenter',
                        'raycastTarget': False, 'color': [1, 0.9, 0.55, 1]}}]},
                {'name': 'Text', 'position': [0, 10, 0], 'components': [
                    rect((500, 80)), {'kind': 'Text', 'fields': {
                        'text': text, 'fontSize': 22, 'alignment': 'MiddleCenter',
                        'raycastTarget': False, 'color': [1, 1, 1, 1]}}]},
                {'name': 'Go', 'position': [0, -80, 0], 'components': [
                    rect((180, 56)), {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/Btn_Green'}},
                    {'kind': 'UIClickListener'}], 'children': [label(button_text, 24)]}]}]}


def tip(name, text):
    return {'name': name, 'components': [rect((0, 0))], 'children': [
        {'name': 'Box', 'position': [0, 60, 0], 'components': [
            rect((220, 60)), {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/Tip_Box',
                                                           'sliced': True}}],
         'children': [label(text, 26, (1, 0.95, 0.6, 1))]}]}


def ui_templates():
    write_json('UIPrefab/City/Btn_Build.json', operation_widget('Btn_Build', '确定'))
    write_json('UIPrefab/City/Btn_UpLevel.json', operation_widget('Btn_UpLevel', '升级'))
    write_json('UIPrefab/City/Btn_Battle.json', operation_widget('Btn_Battle', '出战'))
    write_json('UIPrefab/City/Btn_Destroy.json', operation_widget('Btn_Destroy', '拆除'))
    guides = {
        'Guide_Build': '把工坊拖到绿色的格子上，再点“确定”',
        'Guide_BuildAgain': '工坊没有建成，我们再试一次吧',
        'Guide_UpLevel': '点一下大厅，把它升级',
        'Guide_Merge': '把左边的麦田拖到右边的麦田上，合成一块丰收的田',
        'Guide_Battle': '营地的士兵准备好了，点一下营地出战',
        'Guide_Destroy': '废墟挡着路，点一下它，把它拆除',
    }
    for name, text in guides.items():
        write_json('UIPrefab/City/%s.json' % name, guide_panel(name, text, name != 'Guide_Build'))
    write_json('UIPrefab/City/ForceGuide_Welcome.json',
               force_guide('ForceGuide_Welcome', '欢迎来到城镇', '在这里，建筑都建在方格上。\n跟着指引走一遍吧。',
                           '开始'))
    write_json('UIPrefab/City/ForceGuide_Done.json',
               force_guide('ForceGuide_Done', '城镇教学完成', '建造、升级、合成、战斗、拆除，你都会了！',
                           '返回地图'))
    write_json('UIPrefab/City/Tip_Victory.json', tip('Tip_Victory', '战斗胜利！'))


# ---- the scene ----

def scene():
    w, h = GRID
    centre = (w / 2, 0, h / 2)
    pitch, yaw, height = 52, 25, 20
    f = (math.sin(math.radians(yaw)) * math.cos(math.radians(pitch)), -math.sin(math.radians(pitch)),
         math.cos(math.radians(yaw)) * math.cos(math.radians(pitch)))
    d = height / -f[1]
    cam_pos = [round(centre[i] - f[i] * d, 3) for i in range(3)]

    def placed(template, centre_cell, op=0, name=None):
        mesh, size, bid, top, *scale = BUILDINGS[template]
        b = building(name or template, mesh, size, bid, op, top, (scale or [1.0])[0])
        b['components'][-1]['fields']['CenterPos'] = list(centre_cell)
        return b

    trees = []
    spots = [(0.5, 9.5), (1.5, 9.5), (13.5, 9.5), (13.5, 8.5), (12.5, 0.5), (13.5, 0.5),
             (0.5, 0.5), (5.5, 9.5), (6.5, 9.5)]
    for i, (x, z) in enumerate(spots):
        trees.append({'name': 'Tree%d' % i, 'components': [
            {'kind': 'BuildingPosSetter', 'fields': {'CenterPos': [x, z], 'xSize': 1, 'ySize': 1}},
            {'kind': 'MeshRenderer', 'fields': {'mesh': 'City/Art/Meshes/Tree',
                                                 'material': 'Art/Materials/Building'}}]})
    objects = [
        {'name': 'Main Camera', 'tag': 'MainCamera', 'position': cam_pos, 'rotation': [pitch, yaw, 0],
         'components': [{'kind': 'Camera', 'fields': {
             'orthographic': True, 'orthographicSize': 6.2, 'farClipPlane': 200,
             'backgroundColor': [0.42, 0.66, 0.86, 1]}}]},
        {'name': 'ui_root', 'components': [{'kind': 'Canvas', 'fields': {
            'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5}}]},
        {'name': 'Lawn', 'position': [w / 2, -0.2, h / 2], 'scale': [w + 2, 0.2, h + 2],
         'components': [{'kind': 'MeshRenderer', 'fields': {
             'mesh': '#Box', 'material': 'Art/Materials/Grass'}}]},
        {'name': 'Road', 'position': [w / 2, -0.01, 5.0], 'scale': [w, 0.02, 0.6],
         'components': [{'kind': 'MeshRenderer', 'fields': {
             'mesh': '#Box', 'material': 'City/Art/Materials/Road'}}]},
        {'name': 'BuildingRoot', 'children': [
            placed('Hall_Lv1', (3, 3)),
            placed('Field_Lv1', (8.5, 2.5), name='Field_West'),
            placed('Field_Lv1', (10.5, 2.5), name='Field_East'),
            placed('Barracks', (10, 7)),
            placed('Ruin', (3.5, 7.5), op=6)] + trees},
        {'name': 'Ground', 'components': [{'kind': 'SLG_Ground', 'fields': {
            'GroundWidth': w, 'GroundHeight': h, 'BuildingRoot': {'ref': 'BuildingRoot'},
            'canDragCamera': True, 'StartPosition': cam_pos, 'StartRotation': [pitch, yaw, 0],
            'ViewLeftBotton': [2, 2], 'ViewRightUp': [w - 2, h - 2],
            'CommonBuildUpLevelUI': 'UIPrefab/City/Btn_UpLevel',
            'CommonBuildBattleUI': 'UIPrefab/City/Btn_Battle',
            'CommonBuildDestoryUI': 'UIPrefab/City/Btn_Destroy',
            'CommonBuildBuildUI': 'UIPrefab/City/Btn_Build'}}]},
        {'name': 'CityTouch', 'components': [{'kind': 'GlobalTouchEvent'}]},
        # The city's guide graph. Its manager sits below a root, so it goes with the scene
        # and does not stay on as the story's own manager does.
        {'name': 'Story', 'children': [{'name': 'CityStory', 'components': [
            {'kind': 'StoryGameMgr', 'fields': {'curGraph': 'Graph/City/CityGuide',
                                                 'uiRoot': {'ref': 'ui_root'}}}]}]},
    ]
    # The field pair's second one merges; it has an id of its own.
    objects[4]['children'][2]['components'][-1]['fields']['BuildingId'] = 14
    write_json('Scenes/City.json', {'objects': objects})
    write_json('City/Art/Materials/Road.json', {'shader': 'Unlit/Color',
                                                'color': [0.86, 0.76, 0.56, 1]})


if __name__ == '__main__':
    for make in (cottage, lambda: hall(1), lambda: hall(2), lambda: field(1), lambda: field(2),
                 barracks, ruin, tree, building_templates, atlas, hand, ui_templates, scene):
        make()
    print('wrote the city under', os.path.normpath(CONTENT))
