#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Sounds/ (mono, 16-bit, 22050 Hz WAV).

Standard library only and seeded, so running it again gives the same files byte for byte.
Usage: python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.7  # headroom: several hits often overlap in a fight
TAU = 2.0 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    start = frames(at_seconds)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def decay_env(n, attack, tau):
    """Short linear attack, then exponential decay with time constant tau (seconds)."""
    a = max(1, frames(attack))
    out = []
    for i in range(n):
        t = i / RATE
        rise = min(1.0, i / a)
        out.append(rise * math.exp(-max(0.0, t - attack) / tau))
    return out


def tone(freq, seconds, tau, attack=0.004, harmonics=((1, 1.0),), glide=0.0, vibrato=0.0):
    """Additive tone; glide is the relative frequency change over its length."""
    n = frames(seconds)
    env = decay_env(n, attack, tau)
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + glide * t / seconds) * (1.0 + vibrato * math.sin(TAU * 5.5 * t))
        s = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += TAU * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(s * env[i])
    return out


def partials(base, ratios, seconds, rng, detune=0.004):
    """Inharmonic struck-metal partials, the higher ones dying faster."""
    out = [0.0] * frames(seconds)
    for k, (ratio, amp, tau) in enumerate(ratios):
        f = base * ratio * (1.0 + rng.uniform(-detune, detune))
        mix_into(out, tone(f, seconds, tau, attack=0.001), 0.0, amp)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass_sweep(samples, f_from, f_to, q=0.35):
    """Chamberlin state-variable band-pass whose centre glides exponentially from f_from to f_to."""
    n = len(samples)
    low = band = 0.0
    out = []
    for i, x in enumerate(samples):
        fc = f_from * (f_to / f_from) ** (i / max(1, n - 1))
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        high = x - low - q * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def envelope(samples, shape):
    return [s * shape(i / RATE) for i, s in enumerate(samples)]


def finish(samples, peak=PEAK):
    """Fades both ends so no sound starts or stops with a click, then normalises."""
    out = list(samples)
    fade_in, fade_out = frames(0.002), frames(0.025)
    n = len(out)
    for i in range(min(fade_in, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    for i in range(min(fade_out, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    top = max((abs(s) for s in out), default=0.0) or 1.0
    return [s * peak / top for s in out]


def write(folder, name, samples, peak=PEAK):
    data = finish(samples, peak)
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in data))
    return path


def note(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


# --- the effects ---

def hit_normal(rng, variant):
    """A wooden click: a filtered noise tick over a quick low thump."""
    body = 150.0 + 40.0 * variant
    out = tone(body, 0.14, 0.03, attack=0.001, harmonics=((1, 1.0), (2.1, 0.3)), glide=-0.35)
    tick = envelope(highpass(lowpass(noise(0.05, rng), 4200 + 600 * variant), 600), lambda t: math.exp(-t / 0.008))
    return mix_into(out, tick, 0.0, 0.9)


def hit_metal(rng, variant):
    """A clang: inharmonic partials of a struck plate, plus a bright strike transient."""
    base = 430.0 + 90.0 * variant
    ratios = ((1.0, 1.0, 0.22), (2.76, 0.6, 0.14), (5.40, 0.35, 0.08), (8.93, 0.2, 0.05))
    out = partials(base, ratios, 0.55, rng)
    strike = envelope(highpass(noise(0.03, rng), 2500), lambda t: math.exp(-t / 0.004))
    return mix_into(out, strike, 0.0, 0.5)


def hit_glass(rng, variant):
    """A glassy ting: high, thin, long-ringing partials with a slight beat."""
    base = 1900.0 + 350.0 * variant
    ratios = ((1.0, 1.0, 0.18), (1.006, 0.6, 0.18), (2.32, 0.4, 0.09), (4.25, 0.2, 0.05))
    return partials(base, ratios, 0.45, rng, detune=0.0)


def hit_star(rng, variant):
    """A sparkle: a quick rising run of bell blips."""
    out = silence(0.4)
    root = 12 + 2 * variant
    for k, step in enumerate((0, 4, 7, 12)):
        blip = tone(note(root + step), 0.16, 0.05, attack=0.002, harmonics=((1, 1.0), (3.0, 0.15)))
        mix_into(out, blip, 0.045 * k, 1.0 - 0.12 * k)
    return out


def whoosh(rng):
    n = noise(0.65, rng)
    swept = bandpass_sweep(n, 300.0, 2600.0, q=0.5)
    return envelope(swept, lambda t: math.sin(math.pi * min(1.0, t / 0.65)) ** 2)


def coin_chime(rng):
    bell = ((1, 1.0), (2.0, 0.25), (3.0, 0.08))
    out = tone(note(14), 0.12, 0.08, attack=0.002, harmonics=bell)  # B5
    return mix_into(out, tone(note(19), 0.35, 0.12, attack=0.002, harmonics=bell), 0.075)  # E6


def coin_fly(rng):
    return tone(note(24), 0.16, 0.05, attack=0.003, harmonics=((1, 1.0), (2.0, 0.2)), glide=0.25)


def chest_creak(rng):
    """A slow hinge creak: a buzzy low tone whose pitch wanders, with grainy friction."""
    seconds = 0.75
    out = []
    phase = 0.0
    for i in range(frames(seconds)):
        t = i / RATE
        f = 95.0 + 35.0 * math.sin(TAU * 1.3 * t) + 15.0 * math.sin(TAU * 4.1 * t)
        phase += TAU * f / RATE
        saw = sum(math.sin(phase * k) / k for k in range(1, 9))
        grain = 0.6 + 0.4 * math.sin(TAU * 23.0 * t + 2.0 * math.sin(TAU * 7.0 * t))
        out.append(saw * grain)
    out = lowpass(out, 1400)
    return envelope(out, lambda t: min(1.0, t / 0.08) * min(1.0, (seconds - t) / 0.2))


def chest_open(rng):
    out = tone(110.0, 0.25, 0.05, attack=0.002, glide=-0.3)
    for k, step in enumerate((3, 7, 10, 15)):  # C, E, G, C above
        mix_into(out, tone(note(step + 12), 0.4, 0.14, harmonics=((1, 1.0), (2.0, 0.2))), 0.08 + 0.06 * k, 0.5)
    return out


def brass(freq, seconds, attack=0.025):
    """A soft brass-like note: odd-leaning harmonics, a swell and a gentle vibrato."""
    harm = ((1, 1.0), (2, 0.55), (3, 0.45), (4, 0.2), (5, 0.15), (6, 0.05))
    raw = tone(freq, seconds, 10.0, attack=attack, harmonics=harm, vibrato=0.004)
    return envelope(raw, lambda t: min(1.0, (seconds - t) / 0.08))


def fanfare_champion(rng):
    out = silence(1.7)
    c5 = note(3)
    for at, semis, length in ((0.0, 0, 0.16), (0.18, 4, 0.16), (0.36, 7, 0.16), (0.56, 12, 1.05)):
        mix_into(out, brass(c5 * 2 ** (semis / 12.0), length), at)
    mix_into(out, brass(c5 * 2 ** (4 / 12.0), 1.05), 0.56, 0.6)  # the held chord
    mix_into(out, brass(c5 * 2 ** (7 / 12.0), 1.05), 0.56, 0.5)
    return lowpass(out, 5000)


def btn_click(rng):
    out = tone(1250.0, 0.045, 0.008, attack=0.001, harmonics=((1, 1.0), (2.3, 0.2)))
    return mix_into(out, envelope(highpass(noise(0.01, rng), 3000), lambda t: math.exp(-t / 0.002)), 0.0, 0.3)


def ready(rng):
    out = tone(note(3), 0.18, 0.1, harmonics=((1, 1.0), (2, 0.3)))
    return mix_into(out, tone(note(10), 0.3, 0.15, harmonics=((1, 1.0), (2, 0.3))), 0.15)


def fight(rng):
    out = silence(0.55)
    for semis in (3, 7, 10, 15):
        mix_into(out, brass(note(semis - 12), 0.5, attack=0.01), 0.0, 0.45)
    hit = envelope(lowpass(noise(0.25, rng), 900), lambda t: math.exp(-t / 0.05))
    return mix_into(out, hit, 0.0, 1.4)


def break_burst(rng):
    boom = envelope(lowpass(noise(0.8, rng), 700), lambda t: math.exp(-t / 0.16))
    out = mix_into(boom, tone(70.0, 0.4, 0.12, attack=0.002, glide=-0.4), 0.0, 0.8)
    for _ in range(14):  # debris crackle
        crack = envelope(highpass(noise(0.02, rng), 1800), lambda t: math.exp(-t / 0.004))
        mix_into(out, crack, rng.uniform(0.03, 0.6), rng.uniform(0.2, 0.5))
    return out


def win_jingle(rng):
    out = silence(1.0)
    bell = ((1, 1.0), (2.0, 0.3), (3.0, 0.1))
    for k, semis in enumerate((3, 7, 10, 15)):
        mix_into(out, tone(note(semis), 0.5 if k < 3 else 0.7, 0.15 if k < 3 else 0.3, harmonics=bell), 0.11 * k)
    return out


def lose_sting(rng):
    out = silence(1.1)
    soft = ((1, 1.0), (2, 0.35), (3, 0.15))
    for k, semis in enumerate((-2, -5, -9)):  # G, E flat, C below A4: a falling minor line
        length = 0.32 if k < 2 else 0.6
        mix_into(out, tone(note(semis), length, 0.25, attack=0.01, harmonics=soft, vibrato=0.006, glide=-0.02), 0.28 * k)
    return lowpass(out, 3000)


def ink_draw(rng):
    return tone(2100.0, 0.03, 0.006, attack=0.001)


def build(folder):
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240611)
    written = []
    for v in range(1, 4):
        written.append(write(folder, "hit_normal_%d" % v, hit_normal(rng, v)))
        written.append(write(folder, "hit_metal_%d" % v, hit_metal(rng, v)))
    for v in range(1, 3):
        written.append(write(folder, "hit_glass_%d" % v, hit_glass(rng, v), peak=0.55))
        written.append(write(folder, "hit_star_%d" % v, hit_star(rng, v), peak=0.55))
    effects = {
        "whoosh_start": whoosh, "coin_chime": coin_chime, "coin_fly": coin_fly,
        "chest_creak": chest_creak, "chest_open": chest_open, "fanfare_champion": fanfare_champion,
        "btn_click": btn_click, "ready": ready, "fight": fight, "break_burst": break_burst,
        "win_jingle": win_jingle, "lose_sting": lose_sting,
    }
    for name, fn in effects.items():
        written.append(write(folder, name, fn(rng)))
    written.append(write(folder, "ink_draw", ink_draw(rng), peak=0.3))  # heard many times a second
    return written


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Sounds")
    for p in build(target):
        print(os.path.relpath(p))
