#!/usr/bin/env python3
"""Composes the stored wing shapes into assets/Data/Wings/ and assets/Data/Wings2/.

Each shape is a list of strokes as a finger would draw them: element 0 of a stroke is the
direction marker (1,0,0) "right" or (-1,0,0) "left", the rest are points in panel units
(0..1 across, 0..0.5 up, z 0) a few hundredths apart. A wing grows from the first point of
its first stroke, so every shape starts near the top's body and reaches outward.

Standard library only and deterministic: running it again gives the same files byte for byte.
Usage: python3 tools/make_wings.py [assets folder]
"""
import json
import math
import os
import sys

STEP = 0.025  # spacing of the sampled points, about one finger frame
RIGHT = (1.0, 0.0, 0.0)
LEFT = (-1.0, 0.0, 0.0)


# ---------------------------------------------------------------- sampling

def resample(points, step=STEP):
    """Points along a polyline, evenly spaced, first and last kept."""
    out = [points[0]]
    carry = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        if seg == 0.0:
            continue
        d = step - carry
        while d <= seg:
            t = d / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            d += step
        carry = seg - (d - step)
    if out[-1] != points[-1]:
        out.append(points[-1])
    return out


def curve(fn, n=200):
    """A parametric curve fn(t), t in 0..1, densely evaluated then resampled."""
    return resample([fn(i / n) for i in range(n + 1)])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def bezier(*ctrl):
    def fn(t):
        pts = list(ctrl)
        while len(pts) > 1:
            pts = [lerp(pts[i], pts[i + 1], t) for i in range(len(pts) - 1)]
        return pts[0]
    return fn


def polyline(*pts):
    return resample(list(pts))


def stroke(points, marker=RIGHT):
    return [marker] + [(round(x, 4), round(y, 4), 0.0) for x, y in points]


# ---------------------------------------------------------------- shape families

def blade(length=0.8, bend=0.12, y0=0.25):
    """A curved blade: a gentle arc out and back along its cutting edge."""
    tip = (0.1 + length, y0 + bend)
    out = curve(bezier((0.1, y0), (0.1 + length * 0.5, y0 + bend * 1.8), tip))
    back = curve(bezier(tip, (0.1 + length * 0.55, y0 + bend * 0.4), (0.1 + length * 0.2, y0 - 0.03)))
    return [stroke(out + back[1:])]


def sickle(radius=0.3, sweep=1.6, y0=0.25):
    """A crescent hooked back at the tip."""
    cx, cy = 0.1 + radius, y0

    def fn(t):
        a = math.pi - sweep * t * 1.4
        r = radius * (1.0 - 0.25 * t)
        return (cx + r * math.cos(a) + radius, cy + r * math.sin(a) * 0.9)
    pts = curve(fn)
    start = pts[0]
    pts = [(x - start[0] + 0.1, y - start[1] + y0) for x, y in pts]
    return [stroke(pts)]


def crescent(width=0.7, depth=0.18, y0=0.22):
    """A moon: an outer arc and an inner arc meeting at both horns."""
    a, b = (0.1, y0), (0.1 + width, y0)
    outer = curve(bezier(a, (0.1 + width * 0.5, y0 + depth * 2.0), b))
    inner = curve(bezier(b, (0.1 + width * 0.5, y0 + depth * 0.9), a))
    return [stroke(outer + inner[1:])]


def hook(length=0.55, curl=0.16, y0=0.22, marker=RIGHT):
    """A straight shaft ending in a tight curl."""
    sx = 1.0 if marker == RIGHT else -1.0
    base = 0.1 if marker == RIGHT else 0.9
    shaft = polyline((base, y0), (base + sx * length, y0 + 0.02))
    cx, cy = base + sx * length, y0 + 0.02 + curl

    def fn(t):
        a = -math.pi / 2 + t * 1.5 * math.pi
        return (cx + sx * curl * math.cos(a), cy + curl * math.sin(a))
    return [stroke(shaft + curve(fn)[1:], marker)]


def zigzag(teeth=4, length=0.8, amp=0.1, y0=0.25):
    """Saw teeth along a straight line."""
    pts = [(0.1, y0)]
    for i in range(1, teeth * 2 + 1):
        x = 0.1 + length * i / (teeth * 2)
        y = y0 + (amp if i % 2 else -amp * 0.4)
        pts.append((x, y))
    return [stroke(polyline(*pts))]


def lightning(y0=0.3):
    """A bolt: three sharp turns, thinning outward."""
    return [stroke(polyline((0.1, y0), (0.35, y0 + 0.08), (0.3, y0 - 0.04), (0.6, y0 + 0.06),
                            (0.55, y0 - 0.06), (0.88, y0 - 0.02)))]


def spiral(turns=1.6, radius=0.2, y0=0.25):
    """An outward spiral that unrolls from the body."""
    cx, cy = 0.1 + radius * 1.2, y0

    def fn(t):
        a = math.pi + t * turns * 2.0 * math.pi
        r = radius * (0.15 + 0.85 * t)
        return (cx + r * math.cos(a) * 1.3, cy + r * math.sin(a))
    pts = curve(fn)
    left = min(x for x, _ in pts)
    start = pts[0]
    return [stroke([(x - left + 0.06, y - start[1] + y0) for x, y in pts])]


def star(points=5, outer=0.18, inner=0.075, y0=0.25, arm=0.25):
    """A short arm ending in a star outline."""
    cx, cy = 0.1 + arm + outer, y0
    shaft = polyline((0.1, y0), (cx - outer, cy))
    corners = []
    for i in range(points * 2 + 1):
        a = math.pi + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [stroke(shaft + polyline(*corners)[1:])]


def wave(length=0.85, amp=0.07, cycles=2.0, y0=0.25):
    """A smooth ribbon."""
    return [stroke(curve(lambda t: (0.1 + length * t, y0 + amp * math.sin(t * cycles * 2 * math.pi))))]


def trident(length=0.55, spread=0.12, y0=0.25):
    """A shaft and three prongs, each prong its own stroke."""
    tip = (0.1 + length, y0)
    strokes = [stroke(polyline((0.1, y0), tip))]
    for dy in (spread, 0.0, -spread):
        strokes.append(stroke(curve(bezier(tip, (tip[0] + 0.1, y0 + dy * 0.4), (tip[0] + 0.22, y0 + dy)))))
    return strokes


def axe(y0=0.25):
    """A handle and a broad half-moon head."""
    handle = polyline((0.1, y0), (0.6, y0))
    head = curve(bezier((0.5, y0 + 0.16), (0.95, y0 + 0.1), (0.95, y0 - 0.1), (0.5, y0 - 0.16)))
    return [stroke(handle), stroke(head)]


def feather(length=0.75, y0=0.25, barbs=5):
    """A quill with barbs swept back along it."""
    strokes = [stroke(curve(bezier((0.1, y0), (0.4, y0 + 0.06), (0.1 + length, y0 + 0.04))))]
    for i in range(1, barbs + 1):
        t = i / (barbs + 1)
        x = 0.1 + length * t
        y = y0 + 0.06 * math.sin(t * math.pi) * 0.9
        strokes.append(stroke(polyline((x, y), (x - 0.08, y + 0.1))))
        strokes.append(stroke(polyline((x, y), (x - 0.08, y - 0.08))))
    return strokes


def double_blade(y0=0.25):
    """Two blades fanned from one root."""
    upper = curve(bezier((0.1, y0), (0.45, y0 + 0.2), (0.85, y0 + 0.14)))
    lower = curve(bezier((0.1, y0), (0.45, y0 - 0.12), (0.8, y0 - 0.16)))
    return [stroke(upper), stroke(lower)]


def loop_blade(y0=0.25):
    """A blade with a loop at its middle."""
    def fn(t):
        x = 0.1 + 0.75 * t
        a = t * 2 * math.pi
        return (x + 0.06 * math.sin(a * 1.0) * (1 if 0.3 < t < 0.7 else 0), y0 + 0.08 * math.sin(a) * t)
    pts = curve(fn)
    cx, cy = 0.5, y0 + 0.07
    ring = curve(lambda t: (cx + 0.07 * math.cos(-math.pi / 2 + t * 2 * math.pi), cy + 0.07 * math.sin(-math.pi / 2 + t * 2 * math.pi)))
    return [stroke(pts), stroke(ring)]


def great_blade(y0=0.25):
    """The special blade: long, broad and hooked, drawn edge and back."""
    edge = curve(bezier((0.08, y0), (0.4, y0 + 0.2), (0.8, y0 + 0.22), (0.95, y0 + 0.05)))
    back = curve(bezier((0.95, y0 + 0.05), (0.75, y0 + 0.08), (0.45, y0 - 0.02), (0.12, y0 - 0.06)))
    spine = polyline((0.3, y0 + 0.08), (0.78, y0 + 0.12))
    return [stroke(edge + back[1:]), stroke(spine)]


def cross(y0=0.25):
    """A shaft with a crossbar, like a sword's guard."""
    return [stroke(polyline((0.1, y0), (0.85, y0 + 0.03))), stroke(polyline((0.3, y0 + 0.14), (0.3, y0 - 0.12)))]


def flame(y0=0.25):
    """Three tongues of flame licking outward."""
    pts = [(0.1, y0)]
    for i, (dx, h) in enumerate([(0.25, 0.12), (0.5, 0.18), (0.78, 0.1)]):
        pts.append((0.1 + dx - 0.06, y0 - 0.02))
        pts.append((0.1 + dx + 0.04, y0 + h))
    pts.append((0.92, y0))
    return [stroke(curve(lambda t, p=pts: _catmull(p, t)))]


def _catmull(pts, t):
    n = len(pts) - 1
    f = min(t * n, n - 1e-9)
    i = int(f)
    u = f - i
    p0 = pts[max(i - 1, 0)]
    p1, p2 = pts[i], pts[i + 1]
    p3 = pts[min(i + 2, n)]
    def c(a, b, cc, d):
        return 0.5 * ((2 * b) + (-a + cc) * u + (2 * a - 5 * b + 4 * cc - d) * u * u + (-a + 3 * b - 3 * cc + d) * u ** 3)
    return (c(p0[0], p1[0], p2[0], p3[0]), c(p0[1], p1[1], p2[1], p3[1]))


def petal(y0=0.25):
    """A leaf: two arcs from the root to a pointed tip."""
    tip = (0.85, y0 + 0.02)
    up = curve(bezier((0.1, y0), (0.45, y0 + 0.2), tip))
    down = curve(bezier(tip, (0.45, y0 - 0.16), (0.12, y0)))
    return [stroke(up + down[1:])]


def fork(y0=0.25):
    """A shaft splitting into two hooked tines."""
    stem = polyline((0.1, y0), (0.45, y0))
    a = curve(bezier((0.45, y0), (0.7, y0 + 0.16), (0.9, y0 + 0.06)))
    b = curve(bezier((0.45, y0), (0.7, y0 - 0.16), (0.9, y0 - 0.06)))
    return [stroke(stem + a[1:]), stroke(b)]


def anchor(y0=0.3):
    """A shaft ending in a curved fluke."""
    shaft = polyline((0.1, y0), (0.7, y0))
    fluke = curve(lambda t: (0.7 + 0.16 * math.sin(t * math.pi), y0 + 0.16 - 0.32 * t))
    return [stroke(shaft), stroke(fluke)]


# ---------------------------------------------------------------- the sets

# Index order matters: wing_0 is the very first battle (a plain short blade), wing_20 the special
# blade, and the rest rise loosely in reach and bite.
WINGS = [
    blade(length=0.5, bend=0.06),
    blade(length=0.65, bend=0.1),
    crescent(width=0.55, depth=0.12),
    hook(length=0.45, curl=0.12),
    zigzag(teeth=3, length=0.6, amp=0.08),
    wave(length=0.7, amp=0.06, cycles=1.5),
    sickle(radius=0.32),
    star(points=5, outer=0.14, inner=0.06, arm=0.2),
    lightning(),
    spiral(turns=1.4, radius=0.16),
    double_blade(),
    trident(),
    petal(),
    cross(),
    fork(),
    axe(),
    flame(),
    hook(length=0.5, curl=0.14, marker=LEFT),
    anchor(),
    feather(barbs=4),
    great_blade(),
    zigzag(teeth=5, length=0.85, amp=0.1),
    star(points=6, outer=0.17, inner=0.08, arm=0.25),
    crescent(width=0.8, depth=0.2),
    spiral(turns=2.0, radius=0.2),
    loop_blade(),
]

WINGS2 = {
    "blade_long": blade(length=0.85, bend=0.14),
    "crescent_moon": crescent(width=0.75, depth=0.16),
    "hook_curl": hook(length=0.6, curl=0.15, y0=0.18),
    "saw": zigzag(teeth=6, length=0.85, amp=0.07),
    "star_burst": star(points=7, outer=0.19, inner=0.07, arm=0.22),
    "spiral_shell": spiral(turns=2.2, radius=0.22),
    "trident_wide": trident(length=0.5, spread=0.16),
    "ribbon": wave(length=0.9, amp=0.09, cycles=2.5),
}


def write(path, strokes):
    doc = {"listPoints": [[{"x": p[0], "y": p[1], "z": p[2]} for p in s] for s in strokes]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def check(name, strokes):
    for s in strokes:
        assert s[0] in (RIGHT, LEFT), name
        assert len(s) >= 3, name
        for x, y, z in s[1:]:
            assert -0.05 <= x <= 1.05 and -0.05 <= y <= 0.55 and z == 0.0, (name, x, y)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    wings = os.path.join(root, "Data", "Wings")
    wings2 = os.path.join(root, "Data", "Wings2")
    os.makedirs(wings, exist_ok=True)
    os.makedirs(wings2, exist_ok=True)
    for i, shape in enumerate(WINGS):
        check("wing_%d" % i, shape)
        write(os.path.join(wings, "wing_%d.json" % i), shape)
    for name, shape in sorted(WINGS2.items()):
        check(name, shape)
        write(os.path.join(wings2, name + ".json"), shape)
    print("wrote %d shapes to %s and %d to %s" % (len(WINGS), wings, len(WINGS2), wings2))


if __name__ == "__main__":
    main()
