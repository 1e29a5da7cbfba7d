#!/usr/bin/python3
"""The preview picture: station picture 1 in small, with falling snow, settled snow and the two walkers.

Writes SVG to stdout at 160 x 120 (the drawing is made in 640 x 480 units).
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import station1  # noqa: E402
from svg import hexc  # noqa: E402

OUTLINE = "#28162a"


def figure(s, x, feet, h, coat, hat, scarf, legs, boots, child=False):
    """A small walker in the colours of the character sheet: coat, knitted hat with a bobble, scarf, boots."""
    u = h / 112.0
    st = 'stroke="%s" stroke-width="%g"' % (OUTLINE, 2.2 * u)
    leg_w = 9 * u if child else 8 * u
    for (dx, tilt) in ((-4, -9), (4, 9)):
        s.add('<path d="M%g %g l%g %g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
            x + dx * u, feet - 34 * u, tilt * u, 28 * u, hexc(legs), leg_w))
        s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (
            x + (dx + tilt + 2) * u, feet - 4 * u, 7 * u, 4.5 * u, hexc(boots), st))
    top = feet - (70 if child else 90) * u
    hem = feet - (30 if child else 26) * u
    s.add('<path d="M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" fill="%s" %s/>' % (
        x - 11 * u, top, x - 20 * u, (top + hem) / 2, x - 18 * u, hem,
        x + 18 * u, hem, x + 20 * u, (top + hem) / 2, x + 11 * u, top, hexc(coat), st))
    head_r = (13 if child else 10) * u
    hy = top - head_r * 0.8
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#f8ccA8" %s/>' % (x, hy, head_r, st))
    s.add('<path d="M%g %g a%g %g 0 0 1 %g 0 Z" fill="%s" %s/>' % (
        x - head_r * 1.05, hy - head_r * 0.15, head_r * 1.05, head_r * 1.05, head_r * 2.1, hexc(hat), st))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#fcf6e4" %s/>' % (x, hy - head_r * 1.25, head_r * 0.35, st))
    s.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (
        x - 11 * u, top - 2 * u, 22 * u, 6 * u, 2 * u, hexc(scarf), st))
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x + 4 * u, top + 2 * u, 5 * u, 16 * u, hexc(scarf)))


def build():
    s = station1.build()
    # Settled snow along the bottom, as it looks after a while.
    s.add('<path d="M0 480 L0 458 Q60 450 120 456 T250 454 T400 457 T520 452 T640 456 L640 480 Z" fill="#e8eefa"/>')
    # The two walkers, the child a step ahead.
    figure(s, 250, 474, 136, coat=(200, 40, 46), hat=(240, 170, 40), scarf=(246, 186, 46),
           legs=(120, 82, 58), boots=(84, 48, 34))
    figure(s, 322, 474, 104, coat=(248, 146, 34), hat=(214, 40, 56), scarf=(214, 40, 52),
           legs=(72, 104, 178), boots=(206, 44, 44), child=True)
    # Falling snow, larger flakes nearer.
    rng = random.Random(201)
    for _ in range(170):
        r = rng.choice((3, 3, 4, 4, 5, 7))
        x, y = rng.uniform(0, 640), rng.uniform(0, 470)
        s.add('<circle cx="%.0f" cy="%.0f" r="%d" fill="#ffffff" opacity="%.2f"/>' % (x, y, r, 0.5 + r / 14.0))
    return s


if __name__ == "__main__":
    sys.stdout.write(build().text(160, 120))
