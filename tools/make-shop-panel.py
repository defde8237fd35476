#!/usr/bin/env python3
"""Writes the default package's shop panel (UIPrefab/Panel/Panel_Shop.json) from the building
tables: a card per building type with its icon, name and level-1 build cost (and what must be
owned, where that is more). A card's tap closes the shop and starts the placement preview of
that building (a building event of the package's own, 8001x); a card the player cannot
afford is greyed and its tap opens the "not enough" tip instead; a card of a type the player
owns as many of as MaxNumByLevel allows is greyed with the reason over its icon and its tap
only plays the refusal. The close button closes the shop. Run it again after changing the tables and commit its output.

    tools/make-shop-panel.py"""
import csv
import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content')
BUILD = os.path.join(CONTENT, 'CsvConfig', 'BuildConfig')
CLICK, CLOSE, REFUSE = 120002, 90011, 120004
NO_RES = 30003  # the tip panel a card the player cannot afford opens
PREVIEW = {101: 80011, 109: 80012, 110: 80013}  # building type -> its preview event
INK = [0.30, 0.20, 0.12, 1]
CARD_TEXT = 138  # a card's labels span it, less a margin


def rows(name):
    with open(os.path.join(BUILD, name), encoding='utf-8') as f:
        return list(csv.reader(f))[4:]


def rect(size, pos=None, anchor=None):
    fields = {'sizeDelta': list(size)}
    if anchor:
        fields['anchorMin'], fields['anchorMax'] = list(anchor[0]), list(anchor[1])
    return {'kind': 'RectTransform', 'fields': fields}


def node(name, size, pos=(0, 0), components=(), children=(), anchor=None):
    n = {'name': name, 'components': [rect(size, anchor=anchor)] + list(components)}
    if pos != (0, 0):
        n['position'] = [pos[0], pos[1], 0]
    if children:
        n['children'] = list(children)
    return n


def image(sprite=None, colour=(1, 1, 1, 1), raycast=True):
    fields = {'color': list(colour)}
    if sprite:
        fields['sprite'] = sprite
    if not raycast:
        fields['raycastTarget'] = False
    return {'kind': 'Image', 'fields': fields}


def width(value, size):
    # About how wide a text is drawn: only to centre a coin and its price as a pair.
    return int(sum(size if ord(ch) > 0x2e80 else size * 0.56 for ch in value)) + 4


def label(name, value, size, pos, colour=(1, 1, 1, 1), box=CARD_TEXT, alignment='MiddleCenter'):
    return node(name, (box, size + 8), pos, [text(value, size, colour, alignment)])


def text(value, size, colour=(1, 1, 1, 1), alignment='MiddleCenter'):
    return {'kind': 'Text', 'fields': {'text': value, 'fontSize': size, 'color': list(colour),
                                       'alignment': alignment, 'raycastTarget': False}}


def button(events, look=True):
    # The look: a press shrinks the button; a card's own greying is UIBuildCost's.
    feel = [{'kind': 'UIButtonLook', 'fields': {'Tint': [1, 1, 1, 1]}}] if look else []
    return [{'kind': 'Button'}, {'kind': 'UIBtnEvent', 'fields': {'clickEvents': events}}] + feel


def main():
    names = {int(r[0]): r[1] for r in rows('游戏资源表_GameResCfg.csv')}
    cost = {}
    for r in rows('建筑建造信息表_BuildCostCfg.csv'):
        if int(r[1]) == 1:
            cost[int(r[0])] = [tuple(int(v) for v in part.split(':')) for part in r[3].split('|')]
    cards = []
    base = [r for r in rows('建筑基础属性表_BuildBaseCfg.csv') if int(r[0]) in PREVIEW]
    gap = 170
    for i, r in enumerate(base):
        build_id, name, icon = int(r[0]), r[1], r[9]
        lines = []
        for k, (res, need, use) in enumerate(cost.get(build_id, [])):
            y = -60 - 28 * k
            # The price spent, and what must be owned when that is more: the card greys
            # below it.
            price = str(use) if need <= use else '%d 需%d' % (use, need)
            if res == 1:
                w = width(price, 22)
                lines.append(node('Coin', (26, 26), (-(w + 30) / 2 + 13, y),
                                  [image('UI/Icon/Icon_Coin', raycast=False)]))
                lines.append(label('Price', price, 22, ((30 - w) / 2 + w / 2, y), INK, w,
                                   'MiddleLeft'))
            else:
                lines.append(label('Price%d' % k, '%s %s' % (names.get(res, '?'), price), 20,
                                   (0, y), INK))
        cards.append(node(
            'Item_%d' % build_id, (150, 210), ((i - (len(base) - 1) / 2) * gap, -20),
            [image('UI/Panel/Shop_Card')] + button([CLICK, CLOSE, PREVIEW[build_id]]) +
            [{'kind': 'UIBuildCost', 'fields': {
                'BuildId': build_id, 'Level': 1, 'RefuseEvents': [REFUSE, NO_RES],
                'CapText': {'ref': 'Window/Item_%d/Cap' % build_id}, 'CapEvents': [REFUSE]}}],
            [node('Icon', (112, 112), (0, 38), [image(icon, raycast=False)]),
             label('Name', name, 24, (0, -28), INK)] + lines +
            [label('Cap', '已达上限', 24, (0, 38), (0.92, 0.16, 0.10, 1))]))
    window = node('Window', (560, 380), (0, -10), [image('UI/Panel/Shop_Bg')], [
        node('Title', (260, 60), (0, 182), [image('UI/Panel/Shop_Title', raycast=False)],
             [label('Label', '商店', 30, (0, 3), box=240)]),
        node('Close', (56, 56), (262, 172), [image('UI/Panel/Btn_Close')] + button([CLICK, CLOSE])),
    ] + cards)
    # The dim cover takes the touches meant for the map while the shop is open; a tap on it
    # closes the shop, as the close button does.
    panel = node('Panel_Shop', (0, 0),
                 components=[image(colour=(0.05, 0.08, 0.05, 0.45))] + button([CLOSE], False),
                 children=[window], anchor=((0, 0), (1, 1)))
    path = os.path.join(CONTENT, 'UIPrefab', 'Panel', 'Panel_Shop.json')
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(panel, f, ensure_ascii=False, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
