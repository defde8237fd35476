#!/usr/bin/env python3
"""Makes the default package's music and effects from code (16-bit mono WAV, 22050 Hz):
a calm pentatonic loop for the hex map and short effects. The opening clip's sound track
is made with its pictures, by tools/make-opening-clip.sh.

    tools/make-sounds.py        # writes content/Sound/...
"""
import math
import os
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content')


def write(path, samples):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(s / peak * 0.8 * 32767)) for s in samples))


def note(freq, seconds, attack=0.01, decay=3.0, harmonics=(1.0, 0.35, 0.12)):
    """A soft plucked tone: a few harmonics under an exponential decay."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(env * sum(a * math.sin(2 * math.pi * freq * (k + 1) * t)
                             for k, a in enumerate(harmonics)))
    return out


def mix(into, samples, at):
    start = int(at * RATE)
    if len(into) < start + len(samples):
        into.extend([0.0] * (start + len(samples) - len(into)))
    for i, s in enumerate(samples):
        into[start + i] += s


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def music():
    # Four bars at 96 beats a minute in C major pentatonic, bass on each bar.
    beat = 60 / 96
    melody = [72, 74, 76, 79, 76, 74, 72, 69, 67, 69, 72, 74, 76, 74, 72, 72]
    bass = [48, 45, 41, 43]
    out = []
    for i, n in enumerate(melody):
        mix(out, note(midi(n), beat * 1.8, decay=2.5), i * beat)
    for i, n in enumerate(bass):
        mix(out, [s * 0.6 for s in note(midi(n), beat * 4, decay=0.8)], i * beat * 4)
    length = int(len(melody) * beat * RATE)
    # The tails of the last notes wrap to the start, so the loop has no seam.
    loop = out[:length]
    for i, s in enumerate(out[length:]):
        loop[i % length] += s
    write('Sound/Music/Bgm_HexGame.wav', loop)


def effects():
    # Wash: a rising filtered noise swoosh.
    import random
    rnd = random.Random(7)
    n = int(0.5 * RATE)
    last, swoosh = 0.0, []
    for i in range(n):
        t = i / n
        k = 0.05 + 0.4 * t  # the filter opens as it rises
        last += k * (rnd.uniform(-1, 1) - last)
        swoosh.append(last * math.sin(math.pi * t))
    write('Sound/Effect/Sfx_Wash.wav', swoosh)
    # Clear: a bright arpeggio.
    out = []
    for i, m in enumerate([79, 83, 86, 91]):
        mix(out, note(midi(m), 0.4, decay=8), i * 0.06)
    write('Sound/Effect/Sfx_Clear.wav', out)
    # Merge: two tones meeting in a fifth.
    out = []
    mix(out, note(midi(64), 0.6, decay=5), 0)
    mix(out, note(midi(71), 0.6, decay=5), 0.08)
    mix(out, note(midi(76), 0.8, decay=4), 0.18)
    write('Sound/Effect/Sfx_Merge.wav', out)
    # Pick: a short pop.
    write('Sound/Effect/Sfx_Pick.wav', note(midi(84), 0.15, attack=0.002, decay=25))
    # Fix: two knocks of wood.
    out = []
    for at in (0, 0.14):
        mix(out, note(180, 0.12, attack=0.001, decay=40, harmonics=(1.0, 0.6, 0.4, 0.3)), at)
    write('Sound/Effect/Sfx_Fix.wav', out)
    # Click: a soft tick for taps and dialogue lines.
    write('Sound/Effect/Sfx_Click.wav', note(midi(96), 0.06, attack=0.001, decay=70))
    # Build: a low thump under a rising third.
    out = []
    mix(out, note(110, 0.25, attack=0.002, decay=18, harmonics=(1.0, 0.5, 0.2)), 0)
    mix(out, note(midi(72), 0.35, decay=9), 0.05)
    mix(out, note(midi(76), 0.4, decay=8), 0.12)
    write('Sound/Effect/Sfx_Build.wav', out)
    # Collect: two bright coin pings.
    out = []
    mix(out, note(midi(88), 0.25, attack=0.002, decay=14), 0)
    mix(out, note(midi(95), 0.35, attack=0.002, decay=10), 0.07)
    write('Sound/Effect/Sfx_Collect.wav', out)
    # Refuse: two dull falling tones, a gentle "no".
    out = []
    mix(out, note(midi(58), 0.14, attack=0.003, decay=14, harmonics=(1.0, 0.5, 0.3)), 0)
    mix(out, note(midi(53), 0.22, attack=0.003, decay=12, harmonics=(1.0, 0.5, 0.3)), 0.12)
    write('Sound/Effect/Sfx_Refuse.wav', out)


if __name__ == '__main__':
    music()
    effects()
    print('wrote', os.path.normpath(ROOT))
