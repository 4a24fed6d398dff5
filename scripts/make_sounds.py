#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/sounds/<name>.wav.

One short clip per sound type, 22050 Hz mono 16-bit, made only from sine waves, noise and envelopes, so
the game ships no recorded or downloaded sound. The same seed gives the same files on every run.

    python3 scripts/make_sounds.py [OUTPUT-DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(n, attack=0.01, release=0.08):
    """Linear attack and exponential-ish release over n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g *= max(0.0, (n - i) / r) ** 2
        out.append(g)
    return out


def tone(freq, dur, vol=0.5, slide=0.0, shape="sine"):
    n = int(dur * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = freq + slide * i / max(1, n)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif shape == "saw":
            s = ((phase / math.pi) % 2.0) - 1.0
            s *= 0.6
        else:
            s = math.sin(phase)
        out.append(s * vol)
    return out


def noise(dur, vol=0.5, rng=None, lowpass=0.0):
    rng = rng or random.Random(1)
    n = int(dur * RATE)
    out, last = [], 0.0
    for _ in range(n):
        v = rng.uniform(-1, 1)
        last = last * lowpass + v * (1 - lowpass)
        out.append(last * vol)
    return out


def shaped(samples, attack=0.005, release=0.08):
    return [s * g for s, g in zip(samples, envelope(len(samples), attack, release))]


def mix(*layers):
    n = max(len(layer) for layer in layers)
    return [sum(layer[i] for layer in layers if i < len(layer)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(dur):
    return [0.0] * int(dur * RATE)


def hits(count, gap, make):
    out = []
    for i in range(count):
        out.extend(make(i))
        out.extend(silence(gap))
    return out


def chime(freqs, step=0.07, dur=0.22, vol=0.35):
    layers = []
    for i, f in enumerate(freqs):
        layers.append(silence(step * i) + shaped(tone(f, dur, vol), 0.003, dur * 0.8))
    return mix(*layers)


def engine(base, dur, vol=0.35):
    # Whole cycles of the wobble, so the clip loops without a click.
    n = int(dur * RATE)
    wob = 2 * math.pi * 12 / n
    out, phase = [], 0.0
    for i in range(n):
        f = base * (1 + 0.08 * math.sin(wob * i))
        phase += 2 * math.pi * f / RATE
        s = 0.6 * (((phase / math.pi) % 2.0) - 1.0) + 0.4 * math.sin(phase * 0.5)
        out.append(s * vol)
    return out


def rotor(dur, vol=0.45, rng=None):
    rng = rng or random.Random(7)
    n = int(dur * RATE)
    blades = 2 * math.pi * 9 / n  # 9 whole beats in the clip: it loops
    base = noise(dur, 1.0, rng, 0.85)
    return [b * vol * (0.35 + 0.65 * max(0.0, math.sin(blades * i)) ** 2) for i, b in enumerate(base)]


def thud(freq=90, dur=0.18, vol=0.7, rng_seed=3):
    return shaped(mix(tone(freq, dur, vol, -40), noise(dur * 0.4, vol * 0.5, random.Random(rng_seed), 0.6)),
                  0.002, dur * 0.9)


def clink(freq, dur=0.12, vol=0.35):
    return shaped(mix(tone(freq, dur, vol), tone(freq * 2.76, dur, vol * 0.4)), 0.001, dur * 0.95)


def rustle(dur, vol=0.35, seed=5):
    rng = random.Random(seed)
    base = noise(dur, vol, rng, 0.5)
    n = len(base)
    return [s * (0.4 + 0.6 * abs(math.sin(7 * math.pi * i / n))) for i, s in enumerate(base)]


def sounds():
    r = random.Random
    return {
        "craftFinished": chime([523.25, 659.25, 783.99, 1046.5], 0.08, 0.25),
        "craftingBuildings": hits(3, 0.07, lambda i: thud(110 + 15 * i, 0.12, 0.6, 10 + i)),
        "pickUp": shaped(tone(600, 0.12, 0.4, 500), 0.003, 0.08),
        "airdropLanding": shaped(mix(thud(70, 0.45, 0.8, 4), noise(0.45, 0.35, r(9), 0.92)), 0.002, 0.35),
        "finishGame": chime([392.0, 523.25, 659.25, 783.99, 1046.5], 0.09, 0.3, 0.3),
        "closeWindow": shaped(tone(700, 0.09, 0.35, -300), 0.002, 0.07),
        "clickBtn": shaped(tone(1200, 0.04, 0.35), 0.001, 0.035),
        "openCarFinished": concat(shaped(noise(0.08, 0.5, r(11), 0.3), 0.001, 0.06), chime([587.33, 880.0], 0.08, 0.2)),
        "openHeapFinished": concat(rustle(0.12, 0.4, 12), chime([493.88, 739.99], 0.08, 0.2)),
        "openLockFinished": concat(clink(1800, 0.07), silence(0.03), clink(1400, 0.1), chime([659.25, 987.77], 0.07, 0.18)),
        "carEngine": engine(55, 0.5),
        "bagLooting": rustle(0.4, 0.35, 13),
        "openingHeap": hits(3, 0.05, lambda i: rustle(0.1, 0.4, 20 + i)),
        "collectorImprove": shaped(tone(330, 0.45, 0.35, 660), 0.01, 0.15),
        "openingLock": hits(4, 0.06, lambda i: clink(1500 + 200 * (i % 2), 0.05, 0.3)),
        "craftingInstruments": hits(3, 0.08, lambda i: clink(900 + 120 * i, 0.09, 0.4)),
        "goActionClickBtn": concat(shaped(tone(900, 0.04, 0.35), 0.001, 0.03), shaped(tone(1350, 0.06, 0.35), 0.001, 0.05)),
        "unloadBackpack": concat(rustle(0.15, 0.35, 14), thud(120, 0.12, 0.5, 15)),
        "openingContainerWithDynamite": shaped(mix(noise(0.5, 0.25, r(16), 0.2), tone(2400, 0.5, 0.05, 300)), 0.01, 0.05),
        "openContainerWithDynamiteFinished": shaped(mix(thud(50, 0.6, 0.9, 17), noise(0.6, 0.6, r(18), 0.9)), 0.001, 0.5),
        "openingCar": hits(2, 0.1, lambda i: shaped(noise(0.12, 0.45, r(30 + i), 0.4), 0.002, 0.1)),
        "uniqueResourcesUnloadBackpack": concat(rustle(0.12, 0.35, 19), chime([783.99, 1174.66, 1567.98], 0.06, 0.2)),
        "bagLootingFinished": concat(rustle(0.1, 0.35, 21), chime([698.46, 1046.5], 0.07, 0.18)),
        "containerLooting": hits(3, 0.06, lambda i: shaped(mix(clink(400 + 60 * i, 0.1, 0.3), noise(0.1, 0.2, r(40 + i), 0.5)), 0.001, 0.08)),
        "fuelBarrelLooting": hits(3, 0.05, lambda i: shaped(tone(180 + 30 * i, 0.12, 0.45, -40, "square"), 0.002, 0.1)),
        "fuelBarrelOpening": shaped(mix(tone(240, 0.4, 0.25, -80, "saw"), noise(0.4, 0.15, r(22), 0.7)), 0.01, 0.1),
        "fuelBarrelOpenFinished": concat(shaped(noise(0.15, 0.45, r(23), 0.2), 0.001, 0.12), chime([523.25, 783.99], 0.07, 0.18)),
        "tentOpening": shaped(noise(0.45, 0.3, r(24), 0.75), 0.05, 0.2),
        "tentOpenFinished": concat(shaped(noise(0.12, 0.35, r(25), 0.6), 0.01, 0.08), chime([587.33, 880.0], 0.07, 0.18)),
        "heliEngine": rotor(0.6),
        "chopWood": shaped(mix(thud(160, 0.16, 0.6, 26), noise(0.06, 0.5, r(27), 0.1)), 0.001, 0.14),
        "chopWoodFinished": concat(shaped(noise(0.25, 0.4, r(28), 0.8), 0.002, 0.2), thud(80, 0.2, 0.6, 29)),
        "chopStone": shaped(mix(clink(2100, 0.1, 0.35), noise(0.08, 0.45, r(31), 0.05)), 0.001, 0.09),
        "miningStoneFinished": concat(hits(3, 0.02, lambda i: shaped(noise(0.06, 0.4, r(50 + i), 0.3), 0.001, 0.05)), thud(70, 0.18, 0.6, 32)),
        "kickZombie": shaped(mix(thud(95, 0.2, 0.8, 33), tone(140, 0.15, 0.3, -60, "square")), 0.001, 0.17),
    }


def music_theme():
    """A calm 24-second loop: soft pads over a four-chord round, a plucked tune on top, and a slow pulse.

    Whole bars at 80 beats a minute, so the track's end leads straight back into its start."""
    beat = 60.0 / 80.0
    bar = 4 * beat
    chords = [  # A minor, F major, C major, G major (root, third, fifth, in Hz)
        (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (130.81, 164.81, 196.0), (196.0, 246.94, 293.66)]
    tune = [(0, 659.25), (1, 587.33), (2, 523.25), (3, 493.88), (4, 523.25), (6, 440.0),
            (8, 392.0), (9, 440.0), (10, 493.88), (12, 587.33), (14, 493.88)]
    bars = 8
    n = int(bars * bar * RATE)
    out = [0.0] * n

    def add(at, samples):
        start = int(at * RATE)
        for i, v in enumerate(samples):
            if start + i < n:
                out[start + i] += v

    for b in range(bars):
        root, third, fifth = chords[b % 4]
        pad = mix(tone(root, bar, 0.10), tone(third, bar, 0.07), tone(fifth, bar, 0.07), tone(root / 2, bar, 0.09))
        add(b * bar, shaped(pad, 0.6, 0.6))
        for k in range(4):
            add(b * bar + k * beat, shaped(tone(root / 2, 0.25, 0.12), 0.005, 0.2))
        for step, freq in tune:
            if (b // 4) == 1 and step % 4 == 2:
                freq *= 1.122  # the second half answers the first a tone higher
            if step < 8 if b % 2 == 0 else step >= 8:
                add(b * bar + (step % 8) * beat / 2, shaped(mix(tone(freq, 0.6, 0.12), tone(freq * 2, 0.6, 0.03)),
                                                           0.004, 0.55))
    return out


MUSIC = {"mainTheme": music_theme}


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(out, exist_ok=True)
    total = 0
    for name, samples in sounds().items():
        samples = samples[: int(0.6 * RATE)]  # every clip stays short
        path = os.path.join(out, name + ".wav")
        write(path, samples)
        total += os.path.getsize(path)
        print(f"{name:36s} {len(samples) / RATE:5.2f} s")
    for name, make in MUSIC.items():
        samples = make()
        path = os.path.join(out, name + ".wav")
        write(path, samples)
        total += os.path.getsize(path)
        print(f"{name:36s} {len(samples) / RATE:5.2f} s (music)")
    print(f"{len(sounds()) + len(MUSIC)} clips, {total / 1024:.0f} KiB in {out}")


if __name__ == "__main__":
    main()
