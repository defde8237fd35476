#!/usr/bin/python3
"""Renders the building icons of the default package from the building models themselves,
so the build panel and the shop show what lands on the map.

    /usr/bin/python3 tools/make-icons.py [build/dev/app/greenhex]   # writes content/UI/Icon/

It runs `greenhex run --render` on a copy of the package with a scene per model against a
key colour, keys that colour out and scales the picture down (which smooths the edges).
Needs Pillow (Debian: python3-pil); an author-time tool, not used by the build."""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
CONTENT = os.path.join(ROOT, 'content')
KEY = (1.0, 0.0, 1.0)
ICONS = {  # icon: (model, half the view height)
    'Icon_Farm': ('Farm_Lv2', 3.2),
    'Icon_Tower': ('Tower_Lv2', 4.6),
    'Icon_Store': ('Store_Lv1', 6.5),
}
SIZE = 128
SHOT = 768


def scene(mesh, half):
    pitch, yaw = 38, -28
    back = 40
    fwd = (math.sin(math.radians(yaw)) * math.cos(math.radians(pitch)),
           -math.sin(math.radians(pitch)),
           math.cos(math.radians(yaw)) * math.cos(math.radians(pitch)))
    centre = (0, half * 0.45, 0)
    pos = [centre[i] - fwd[i] * back for i in range(3)]
    return {'objects': [
        {'name': 'Main Camera', 'tag': 'MainCamera', 'rotation': [pitch, yaw, 0], 'position': pos,
         'components': [{'kind': 'Camera', 'fields': {
             'orthographic': True, 'orthographicSize': half, 'farClipPlane': 200,
             'backgroundColor': list(KEY) + [1]}}]},
        {'name': 'Model', 'components': [{'kind': 'MeshRenderer', 'fields': {
            'mesh': 'Art/Meshes/' + mesh, 'material': 'Art/Materials/Building'}}]}]}


def key_out(path):
    img = Image.open(path).convert('RGBA')
    px = img.load()
    for y in range(img.height):
        for x in range(img.width):
            r, g, b, _ = px[x, y]
            if r > 200 and b > 200 and g < 60:
                px[x, y] = (0, 0, 0, 0)
    box = img.getbbox()
    img = img.crop(box)
    side = max(img.width, img.height)
    square = Image.new('RGBA', (side, side))
    square.paste(img, ((side - img.width) // 2, side - img.height))
    return square.resize((SIZE - 8, SIZE - 8), Image.LANCZOS)


def main():
    greenhex = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build/dev/app/greenhex')
    with tempfile.TemporaryDirectory() as tmp:
        pkg = os.path.join(tmp, 'pkg')
        shutil.copytree(CONTENT, pkg)
        script = []
        for name, (mesh, half) in ICONS.items():
            with open(os.path.join(pkg, 'Scenes', name + '.json'), 'w') as f:
                json.dump(scene(mesh, half), f)
        for name in ICONS:
            script = os.path.join(tmp, name + '.txt')
            with open(script, 'w') as f:
                f.write('frames 1\nscreenshot %s\n' % os.path.join(tmp, name + '.png'))
            subprocess.run([greenhex, 'run', '--package', pkg, '--scene', 'Scenes/' + name,
                            '--render', '--screen', str(SHOT), str(SHOT), '--script', script],
                           check=True, stdout=subprocess.DEVNULL)
            icon = Image.new('RGBA', (SIZE, SIZE))
            icon.alpha_composite(key_out(os.path.join(tmp, name + '.png')), (4, 4))
            icon.save(os.path.join(CONTENT, 'UI', 'Icon', name + '.png'), optimize=True)


if __name__ == '__main__':
    main()
