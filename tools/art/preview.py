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

FIGURE = (22, 20, 30)


def grown_up(s, x, feet, h):
    """A walker in a long coat and a hat, seen from the side, one leg forward."""
    u = h / 112.0
    c = hexc(FIGURE)
    s.add('<path d="M%g %g l%g %g l%g 0 Z M%g %g l%g %g l%g 0 Z" fill="%s" stroke="%s" stroke-width="%g"/>' % (
        x - 4 * u, feet - 32 * u, -9 * u, 31 * u, 7 * u, x + 3 * u, feet - 32 * u, 9 * u, 31 * u, 7 * u, c, c, 5 * u))
    s.add('<path d="M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" fill="%s"/>' % (
        x - 12 * u, feet - 88 * u, x - 20 * u, feet - 50 * u, x - 17 * u, feet - 28 * u,
        x + 17 * u, feet - 28 * u, x + 18 * u, feet - 60 * u, x + 12 * u, feet - 88 * u, c))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x + 1 * u, feet - 96 * u, 9 * u, c))
    s.add('<path d="M%g %g h%g v%g h%g v%g h%g Z" fill="%s"/>' % (
        x - 13 * u, feet - 102 * u, 28 * u, 3 * u, -5 * u, -9 * u, -18 * u, c) + "")
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x - 8 * u, feet - 112 * u, 17 * u, 12 * u, c))
    s.add('<path d="M%g %g h%g v%g l%g %g Z" fill="#b02a2a"/>' % (x - 8 * u, feet - 89 * u, 17 * u, 5 * u, -6 * u, 20 * u))


def child(s, x, feet, h):
    """A child in a bobble hat and a short coat."""
    u = h / 96.0
    c = hexc(FIGURE)
    s.add('<path d="M%g %g l%g %g M%g %g l%g %g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        x - 4 * u, feet - 34 * u, -7 * u, 32 * u, x + 4 * u, feet - 34 * u, 7 * u, 32 * u, c, 8 * u))
    s.add('<path d="M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" fill="%s"/>' % (
        x - 12 * u, feet - 68 * u, x - 19 * u, feet - 40 * u, x - 16 * u, feet - 28 * u,
        x + 16 * u, feet - 28 * u, x + 19 * u, feet - 40 * u, x + 12 * u, feet - 68 * u, c))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, feet - 78 * u, 12 * u, c))
    s.add('<path d="M%g %g a%g %g 0 0 1 %g 0 Z" fill="#c03030"/>' % (x - 12 * u, feet - 80 * u, 12 * u, 12 * u, 24 * u))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="#e8e8f0"/>' % (x, feet - 93 * u, 4 * u))
    s.add('<path d="M%g %g l%g %g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        x + 10 * u, feet - 62 * u, 14 * u, -22 * u, c, 6 * u))


def build():
    s = station1.build()
    # Settled snow along the bottom, as it looks after a while.
    s.add('<path d="M0 480 L0 458 Q60 450 120 456 T250 454 T400 457 T520 452 T640 456 L640 480 Z" fill="#e8eefa"/>')
    # The two walkers, the child a step ahead.
    grown_up(s, 250, 474, 132)
    child(s, 318, 474, 100)
    # Falling snow, larger flakes nearer.
    rng = random.Random(201)
    for _ in range(170):
        r = rng.choice((3, 3, 4, 4, 5, 7))
        x, y = rng.uniform(0, 640), rng.uniform(0, 470)
        s.add('<circle cx="%.0f" cy="%.0f" r="%d" fill="#ffffff" opacity="%.2f"/>' % (x, y, r, 0.5 + r / 14.0))
    return s


if __name__ == "__main__":
    sys.stdout.write(build().text(160, 120))
