#!/usr/bin/env python3
"""Writes sounds/*.ogg: the demo's effects, stage ambiences and music.

Every sound is synthesised here from sine partials, envelopes and seeded
noise, written as a 16-bit mono WAV and encoded with oggenc at a fixed serial
number, so a run always gives the same files. Loops hold a whole number of
periods of every partial, so they join without a click.
"""
import math
import random
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib
from pathlib import Path

RATE = 22050


def note(semitones_from_a4: float) -> float:
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def silence(seconds: float) -> list:
    return [0.0] * int(RATE * seconds)


def tone(freq: float, seconds: float, attack=0.005, decay=None, partials=((1, 1.0),)) -> list:
    """A plucked or held tone: partials of freq under an attack and an exponential decay."""
    n = int(RATE * seconds)
    decay = decay if decay is not None else seconds / 4.0
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay)
        # A short release so the end never clicks.
        env *= min(1.0, (n - i) / (RATE * 0.004))
        s = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in partials)
        out.append(env * s)
    return out


def sweep(f0: float, f1: float, seconds: float, decay=None) -> list:
    n = int(RATE * seconds)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * (i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.01) * min(1.0, (n - i) / (RATE * 0.01))
        if decay:
            env *= math.exp(-t / decay)
        out.append(env * math.sin(phase))
    return out


def noise(seconds: float, seed: int, smooth: float, rise=0.01, decay=None, swell=False) -> list:
    """Seeded noise through a one-pole low-pass (smooth 0..1: higher is darker)."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out = []
    y = 0.0
    for i in range(n):
        t = i / RATE
        y = smooth * y + (1.0 - smooth) * (rng.random() * 2.0 - 1.0)
        env = min(1.0, t / rise) * min(1.0, (n - i) / (RATE * 0.01))
        if decay:
            env *= math.exp(-t / decay)
        if swell:
            env *= math.sin(math.pi * i / n)
        out.append(env * y * 3.0)
    return out


def mix(*parts) -> list:
    """Sums (offset seconds, samples, gain) parts into one sound."""
    length = max(int(off * RATE) + len(s) for off, s, _ in parts)
    out = [0.0] * length
    for off, s, gain in parts:
        start = int(off * RATE)
        for i, v in enumerate(s):
            out[start + i] += gain * v
    return out


def seq(notes, step: float, length: float, gain=0.5, partials=((1, 1.0), (2, 0.3))) -> list:
    return mix(*[(i * step, tone(note(n), length, partials=partials), gain)
                 for i, n in enumerate(notes)])


def normalise(samples: list, peak: float) -> list:
    top = max((abs(v) for v in samples), default=0.0)
    return samples if top == 0 else [v * peak / top for v in samples]


def loop_pad(base_hz: float, bars: int, chords) -> list:
    """Music loop: each chord is a bar of whole periods of base_hz multiples, so
    every partial completes its cycles and the end meets the start."""
    bar_periods = 480  # bar length = 480 periods of base_hz
    bar = int(round(RATE * bar_periods / base_hz))
    out = []
    for b in range(bars):
        ratios = chords[b % len(chords)]
        for i in range(bar):
            t = i / RATE
            # Each bar fades in and out by a raised cosine, so the chords
            # change without clicks and the loop's seam is silent-smooth.
            env = 0.5 - 0.5 * math.cos(2 * math.pi * i / bar)
            s = 0.0
            for r in ratios:
                f = base_hz * r
                s += math.sin(2 * math.pi * f * t) + 0.25 * math.sin(4 * math.pi * f * t)
            # A soft pulse on every quarter of the bar.
            pulse = 0.5 + 0.5 * math.cos(2 * math.pi * 4 * i / bar)
            out.append(env * s * (0.6 + 0.4 * pulse))
    return out


def ticking() -> list:
    # Two ticks a second, one high, one low; exactly one second, so it loops,
    # and the ticks sit inside it, so both ends are silent.
    n = RATE
    out = [0.0] * n
    for start, f in ((n // 4, 2400.0), (3 * n // 4, 1800.0)):
        click = tone(f, 0.03, attack=0.0005, decay=0.006)
        for i, v in enumerate(click):
            out[start + i] += v
    return out


# id -> samples. Semitones count from A4 (0 = 440 Hz).
SOUNDS = {
    "btnmouseenter": lambda: tone(note(12), 0.06, decay=0.02),
    "btnmousedown": lambda: mix((0, tone(note(3), 0.08, attack=0.001, decay=0.015), 1.0),
                                (0, noise(0.02, 1, 0.3, rise=0.0005, decay=0.004), 0.3)),
    "flywindow": lambda: noise(0.45, 2, 0.85, rise=0.05, swell=True),
    "gamename": lambda: seq([0, 4, 7, 12, 16], 0.14, 0.9, gain=0.4),
    "gotstar": lambda: mix((0, sweep(900, 2200, 0.25, decay=0.3), 0.5),
                           (0.12, tone(note(19), 0.4, decay=0.1), 0.5)),
    "hint": lambda: seq([7, 14], 0.12, 0.35),
    "tip": lambda: tone(note(9), 0.3, decay=0.08, partials=((1, 1.0), (3, 0.2))),
    "ho_item_found": lambda: seq([12, 19], 0.08, 0.35),
    "clockticking": ticking,
    "need_tool": lambda: tone(note(-17), 0.3, attack=0.01, decay=0.2,
                              partials=((1, 1.0), (2, 0.5), (3, 0.4), (5, 0.2))),
    "levelcomplete": lambda: mix((0, seq([0, 4, 7], 0.12, 0.6, gain=0.35), 1.0),
                                 (0.36, seq([12], 0.1, 1.1, gain=0.35), 1.0),
                                 (0.36, seq([16], 0.1, 1.1, gain=0.3), 1.0),
                                 (0.36, seq([19], 0.1, 1.1, gain=0.25), 1.0)),
    "loselevel": lambda: seq([7, 6, 5, 1], 0.25, 0.6, gain=0.4,
                             partials=((1, 1.0), (3, 0.3))),
    "timeup": lambda: seq([14, 14, 14], 0.22, 0.16, gain=0.5,
                          partials=((1, 1.0), (3, 0.5), (5, 0.25))),
    "puzzledone": lambda: mix((0, tone(note(0), 1.0, decay=0.4), 0.3),
                              (0, tone(note(4), 1.0, decay=0.4), 0.3),
                              (0, tone(note(7), 1.0, decay=0.4), 0.3),
                              (0.05, tone(note(12), 0.95, decay=0.4), 0.25)),
    "skip": lambda: mix((0, noise(0.3, 3, 0.6, rise=0.02, swell=True), 0.6),
                        (0, sweep(1200, 300, 0.3), 0.3)),
    "selectcoll": lambda: tone(note(5), 0.1, decay=0.03),
    "timerbonus": lambda: seq([0, 4, 7, 12], 0.07, 0.15, gain=0.45),
    "wrongmosaic": lambda: tone(note(-22), 0.35, attack=0.005, decay=0.2,
                                partials=((1, 1.0), (1.06, 0.8), (2, 0.4), (3, 0.3))),
    "bomb": lambda: mix((0, noise(0.8, 4, 0.93, rise=0.002, decay=0.18), 1.0),
                        (0, sweep(120, 40, 0.6, decay=0.2), 0.5)),
    "changemosaiccolor": lambda: sweep(500, 1100, 0.15, decay=0.06),
    "changemosaictileset": lambda: seq([12, 16, 19, 24], 0.05, 0.3, gain=0.3),
    "mosaiccellover": lambda: tone(note(24), 0.04, attack=0.001, decay=0.01),
    "cellmove": lambda: mix((0, tone(note(-5), 0.08, attack=0.001, decay=0.02), 0.7),
                            (0, noise(0.03, 5, 0.5, rise=0.001, decay=0.008), 0.3)),
    "newpair": lambda: seq([7, 12], 0.08, 0.2, gain=0.5),
    "mapmouseenter": lambda: tone(note(7), 0.08, decay=0.03, partials=((1, 1.0), (2, 0.2))),
    # The scene demo objects' own sounds and the labyrinth's step.
    "click": lambda: mix((0, tone(note(10), 0.06, attack=0.0005, decay=0.01), 0.8),
                         (0, noise(0.015, 8, 0.2, rise=0.0005, decay=0.003), 0.3)),
    "hum": lambda: tone(note(-21), 0.5, attack=0.08, decay=1.0, partials=((1, 1.0), (2, 0.3))),
    "hush": lambda: noise(0.35, 9, 0.9, rise=0.03, swell=True),
    "whirr": lambda: mix((0, sweep(200, 340, 0.6), 0.4), (0, noise(0.6, 10, 0.7, rise=0.05, swell=True), 0.4)),
    "unlock": lambda: mix((0, tone(note(-2), 0.08, attack=0.001, decay=0.02), 0.7),
                          (0.1, tone(note(5), 0.12, attack=0.001, decay=0.03), 0.7)),
    "move": lambda: tone(note(-9), 0.07, attack=0.001, decay=0.02, partials=((1, 1.0), (2, 0.4))),
    # Pockets opening and closing, the sliding-tile puzzle, a note caught, a
    # tool used on an object (every object's default), a hidden object's step.
    "showpocket": lambda: mix((0, noise(0.35, 11, 0.8, rise=0.05, swell=True), 0.5),
                              (0, sweep(300, 700, 0.35), 0.35)),
    "hidepocket": lambda: mix((0, noise(0.3, 12, 0.8, rise=0.03, swell=True), 0.5),
                              (0, sweep(700, 280, 0.3), 0.35)),
    "onwin": lambda: seq([0, 4, 7, 12, 16, 19], 0.09, 0.6, gain=0.35),
    "wrong": lambda: tone(note(-26), 0.25, attack=0.004, decay=0.12,
                          partials=((1, 1.0), (1.04, 0.8), (2, 0.4), (3, 0.25))),
    "collection_item_catch": lambda: mix((0, seq([19, 24], 0.07, 0.3, gain=0.45), 1.0),
                                         (0.1, tone(note(31), 0.25, decay=0.06), 0.2)),
    "drop_tool": lambda: mix((0, tone(note(-14), 0.12, attack=0.001, decay=0.03,
                                      partials=((1, 1.0), (2.1, 0.4))), 0.8),
                             (0, noise(0.04, 13, 0.6, rise=0.001, decay=0.01), 0.3)),
    "tick": lambda: tone(2100.0, 0.03, attack=0.0005, decay=0.006),
    "roll": lambda: mix((0, noise(0.6, 14, 0.95, rise=0.05, swell=True), 0.8),
                        (0, sweep(90, 130, 0.6), 0.3)),
    # The demo movie's timed cues.
    "whoosh": lambda: noise(0.4, 15, 0.75, rise=0.08, swell=True),
    "chime": lambda: tone(note(15), 0.9, decay=0.3, partials=((1, 1.0), (2.76, 0.3), (5.4, 0.1))),
    # Stage ambiences, played by the stages' own sound lists.
    "waves": lambda: noise(2.0, 6, 0.97, rise=0.4, swell=True),
    "wind": lambda: noise(2.0, 7, 0.985, rise=0.5, swell=True),
    "chimes": lambda: seq([12, 19, 16, 24], 0.3, 1.2, gain=0.3, partials=((1, 1.0), (2.7, 0.3))),
    # Music: "mainmenu" loops for ever; the two level tracks follow each other.
    "mainmenu": lambda: loop_pad(110.0, 4, [(2, 2.5, 3), (2, 2.4, 3), (1.5, 2, 2.5), (1.6875, 2, 2.5)]),
    "level1": lambda: loop_pad(130.8128, 4, [(1, 1.25, 1.5), (1.3333, 1.6667, 2), (1.5, 1.875, 2.25), (1, 1.25, 1.5)]),
    "level2": lambda: loop_pad(97.9989, 4, [(1, 1.2, 1.5), (1.125, 1.35, 1.6875), (1.3333, 1.6, 2), (1, 1.2, 1.5)]),
}

PEAKS = {"mainmenu": 0.5, "level1": 0.5, "level2": 0.5, "waves": 0.5, "wind": 0.5}


def write_wav(path: Path, samples: list) -> None:
    data = bytearray()
    for v in samples:
        data += int(max(-32767, min(32767, round(v * 32767)))).to_bytes(2, "little", signed=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


def main(assets: Path) -> None:
    oggenc = shutil.which("oggenc")
    if not oggenc:
        sys.exit("oggenc is missing (Debian package vorbis-tools)")
    out_dir = assets / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for sound_id, make in sorted(SOUNDS.items()):
            # The stream serial comes from the id, so adding a sound leaves
            # every other file as it was.
            serial = zlib.crc32(sound_id.encode()) & 0x7FFFFFFF
            samples = normalise(make(), PEAKS.get(sound_id, 0.8))
            wav = Path(tmp) / (sound_id + ".wav")
            write_wav(wav, samples)
            subprocess.run([oggenc, "-Q", "-q", "1", "-s", str(serial), "--discard-comments",
                            "-o", str(out_dir / (sound_id + ".ogg")), str(wav)], check=True)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))
