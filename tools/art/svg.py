"""Building blocks for the night scenes, written out as SVG.

Every picture is drawn in 640 x 480 scene units; `Svg.text(width, height)`
scales the whole drawing to the output size, so the preview reuses the scenes.
Randomness comes from a seeded generator only, so the output is reproducible.
"""
import math
import random


def hexc(rgb):
    if isinstance(rgb, str):
        return rgb
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Svg:
    def __init__(self, seed):
        self.defs = []
        self.body = []
        self.rng = random.Random(seed)
        self.count = 0

    def uid(self, stem):
        self.count += 1
        return "%s%d" % (stem, self.count)

    def add(self, s):
        self.body.append(s)

    def text(self, width=640, height=480):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 640 480">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (width, height, "\n".join(self.defs), "\n".join(self.body)))

    # Paints -----------------------------------------------------------------

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("lg")
        s = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (o, hexc(c), a)
                    for (o, c, a) in stops)
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g" gradientUnits="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, units, s))
        return "url(#%s)" % gid

    def radial(self, stops):
        gid = self.uid("rg")
        s = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (o, hexc(c), a)
                    for (o, c, a) in stops)
        self.defs.append('<radialGradient id="%s">%s</radialGradient>' % (gid, s))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    # Light ------------------------------------------------------------------

    def glow(self, cx, cy, r, color, strength=1.0, sy=None):
        """A soft round pool of light fading to nothing at radius r."""
        fill = self.radial([(0, color, 0.9 * strength), (0.25, color, 0.45 * strength),
                            (0.6, color, 0.12 * strength), (1, color, 0)])
        self.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (cx, cy, r, sy or r, fill))

    def vignette(self, strength=0.4):
        """Darkens the corners a little, drawing the eye to the middle of the scene."""
        gid = self.uid("vg")
        self.defs.append('<radialGradient id="%s" cx="320" cy="250" r="420" gradientUnits="userSpaceOnUse">'
                         '<stop offset="0.55" stop-color="#00000a" stop-opacity="0"/>'
                         '<stop offset="1" stop-color="#00000a" stop-opacity="%.2f"/></radialGradient>' % (gid, strength))
        self.add('<rect width="640" height="480" fill="url(#%s)"/>' % gid)

    # Sky --------------------------------------------------------------------

    def sky(self, horizon, seed, moon=None, town_glow=(120, 70, 50)):
        """Dark cloudy sky: a vertical gradient, two cloud layers, a warm glow of the town under the clouds."""
        top, mid, low = (6, 8, 20), (16, 20, 38), (40, 34, 44)
        self.add('<rect width="640" height="%g" fill="%s"/>' % (horizon + 40, self.linear(
            [(0, top, 1), (0.55, mid, 1), (1, low, 1)])))
        if moon:
            mx, my = moon
            self.glow(mx, my, 150, (70, 80, 110), 0.55)
            self.glow(mx, my, 45, (150, 160, 185), 0.5)
        # Heavy cloud masses: soft, stretched noise, lighter where lit by the town below.
        fid = self.uid("cl")
        self.defs.append(
            '<filter id="%s" x="0" y="0" width="640" height="%g" filterUnits="userSpaceOnUse" '
            'color-interpolation-filters="sRGB">'
            '<feTurbulence type="fractalNoise" baseFrequency="0.0045 0.014" numOctaves="5" seed="%d"/>'
            '<feColorMatrix type="matrix" values="0 0 0 0 0.20  0 0 0 0 0.22  0 0 0 0 0.31  1.9 0 0 0 -0.78"/>'
            '</filter>' % (fid, horizon + 40, seed))
        mask_fill = self.linear([(0, (255, 255, 255), 0.75), (0.6, (255, 255, 255), 1), (1, (255, 255, 255), 0.8)])
        mid_ = self.uid("mk")
        self.defs.append('<mask id="%s"><rect width="640" height="%g" fill="%s"/></mask>' % (mid_, horizon + 40, mask_fill))
        self.add('<g mask="url(#%s)"><rect width="640" height="%g" filter="url(#%s)"/></g>' % (mid_, horizon + 40, fid))
        # Dark undersides that give the clouds form.
        fid2 = self.uid("cd")
        self.defs.append(
            '<filter id="%s" x="0" y="0" width="640" height="%g" filterUnits="userSpaceOnUse" '
            'color-interpolation-filters="sRGB">'
            '<feTurbulence type="fractalNoise" baseFrequency="0.006 0.02" numOctaves="4" seed="%d"/>'
            '<feColorMatrix type="matrix" values="0 0 0 0 0.02  0 0 0 0 0.025  0 0 0 0 0.06  0 0 2.2 0 -1.05"/>'
            '</filter>' % (fid2, horizon + 40, seed + 11))
        self.add('<rect width="640" height="%g" filter="url(#%s)"/>' % (horizon + 40, fid2))
        # The town's lights on the low clouds.
        self.add('<rect y="%g" width="640" height="%g" fill="%s"/>' % (horizon - 130, 170, self.linear(
            [(0, town_glow, 0), (0.75, town_glow, 0.35), (1, town_glow, 0.5)])))

    # Distance ---------------------------------------------------------------

    def far_town(self, base, x0, x1, color, roof_snow, lit, seed, hmin=22, hmax=70, windows=0.35):
        """A row of distant houses, their snowy roofs and a few small lit windows."""
        rng = random.Random(seed)
        x = x0
        while x < x1:
            w = rng.randint(26, 60)
            h = rng.randint(hmin, hmax)
            top = base - h
            kind = rng.random()
            if kind < 0.6:  # gabled house
                peak = rng.randint(10, 20)
                self.add('<path d="M%g %g L%g %g L%g %g L%g %g L%g %g Z" fill="%s"/>' % (
                    x, base, x, top, x + w / 2, top - peak, x + w, top, x + w, base, hexc(color)))
                self.add('<path d="M%g %g L%g %g L%g %g L%g %g L%g %g Z" fill="%s"/>' % (
                    x - 2, top + 1, x + w / 2, top - peak - 1.5, x + w + 2, top + 1, x + w / 2 + 1, top - peak + 3,
                    x + 2, top + 2.5, hexc(roof_snow)))
            else:  # flat-topped block with a snowy ledge
                self.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, top, w, h, hexc(color)))
                self.add('<rect x="%g" y="%g" width="%g" height="2.5" fill="%s"/>' % (x - 1, top - 1, w + 2, hexc(roof_snow)))
            if rng.random() < 0.3:  # chimney
                cx = x + rng.randint(4, max(5, w - 10))
                self.add('<rect x="%g" y="%g" width="5" height="12" fill="%s"/>' % (cx, top - 12, hexc(color)))
                self.add('<rect x="%g" y="%g" width="7" height="2" fill="%s"/>' % (cx - 1, top - 13, hexc(roof_snow)))
            for wy in range(int(top) + 6, int(base) - 6, 11):
                for wx in range(int(x) + 5, int(x + w) - 6, 10):
                    if rng.random() < windows:
                        c = mix(lit, (255, 230, 170), rng.random() * 0.3)
                        self.add('<rect x="%d" y="%d" width="4" height="5" fill="%s"/>' % (wx, wy, hexc(c)))
            x += w + rng.randint(-4, 6)

    def conifer(self, x, base, h, color, snow, tiers=5, lights=False, star=False):
        """A snow-laden fir; with lights, a Christmas tree."""
        w = h * 0.42
        step = h / (tiers + 0.6)
        self.add('<rect x="%g" y="%g" width="%g" height="%g" fill="#1e140e"/>' % (x - w * 0.06, base - step * 0.7, w * 0.12, step * 0.7))
        for i in range(tiers):
            ty = base - step * 0.6 - i * step * 0.92
            tw = w * (1 - i / (tiers + 0.5)) * 1.05
            top = ty - step * 1.35
            d = "M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
                x - tw, ty, x - tw * 0.3, ty - step * 0.25, x, top, x + tw, ty, x + tw * 0.3, ty - step * 0.25, x - tw, ty)
            d = "M%g %g L%g %g L%g %g Q%g %g %g %g Z" % (x - tw, ty, x, top, x + tw, ty, x, ty - step * 0.28, x - tw, ty)
            self.add('<path d="%s" fill="%s"/>' % (d, hexc(color)))
            # snow lying on the upper side of each tier
            self.add('<path d="M%g %g L%g %g L%g %g Q%g %g %g %g Z" fill="%s" opacity="0.85"/>' % (
                x - tw * 0.92, ty - step * 0.08, x, top - 0.5, x + tw * 0.55, ty - step * 0.45,
                x - tw * 0.1, ty - step * 0.55, x - tw * 0.92, ty - step * 0.08, hexc(snow)))
        if lights:
            rng = self.rng
            palette = [(255, 210, 120), (255, 90, 70), (120, 200, 255), (255, 240, 200), (150, 255, 140)]
            for i in range(int(h * 0.55)):
                t = rng.random() ** 0.8
                yy = base - step * 0.8 - t * (h - step * 1.2)
                half = w * (1 - t) * 0.9
                xx = x + rng.uniform(-half, half)
                c = palette[rng.randrange(len(palette))]
                self.glow(xx, yy, 4.5, c, 0.7)
                self.add('<circle cx="%.1f" cy="%.1f" r="1.1" fill="%s"/>' % (xx, yy, hexc(mix(c, (255, 255, 255), 0.5))))
        if star:
            sy = base - h - step * 0.1
            self.glow(x, sy, 22, (255, 220, 140), 0.8)
            pts = []
            for k in range(10):
                a = -math.pi / 2 + k * math.pi / 5
                r = 6.5 if k % 2 == 0 else 2.8
                pts.append("%.2f,%.2f" % (x + r * math.cos(a), sy + r * math.sin(a)))
            self.add('<polygon points="%s" fill="#fff2c0"/>' % " ".join(pts))

    def bare_tree(self, x, base, h, color, snow, seed, lean=0.0):
        """A leafless tree; thin branches with a line of snow on top."""
        rng = random.Random(seed)

        def branch(x0, y0, ang, length, width, depth):
            x1 = x0 + math.cos(ang) * length
            y1 = y0 - math.sin(ang) * length
            self.add('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="%.2f" stroke-linecap="round"/>' % (
                x0, y0, x1, y1, hexc(color), width))
            if width > 1.2 and abs(math.cos(ang)) > 0.25:
                self.add('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="%.2f" stroke-linecap="round" opacity="0.8"/>' % (
                    x0, y0 - width * 0.45, x1, y1 - width * 0.45, hexc(snow), width * 0.45))
            if depth == 0:
                return
            for _ in range(2 if depth < 3 else 3):
                branch(x1, y1, ang + rng.uniform(-0.75, 0.75), length * rng.uniform(0.55, 0.78), width * 0.62, depth - 1)

        branch(x, base, math.pi / 2 + lean, h * 0.38, h * 0.055, 5)

    # Man-made things --------------------------------------------------------

    def lamp_post(self, x, base, top, lit=(255, 200, 120), double=False, scale=1.0, pool=0.45):
        """A cast-iron street lamp with its glow and the pool of light it throws on the snow."""
        iron = "#14161c"
        if pool:
            self.glow(x, base - 2, 80 * scale, lit, pool, sy=18 * scale)
        self.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x - 2.2 * scale, top, 4.4 * scale, base - top, iron))
        self.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x - 4.5 * scale, base - 16 * scale, 9 * scale, 16 * scale, iron))
        heads = [(x - 14 * scale, top + 6 * scale), (x + 14 * scale, top + 6 * scale)] if double else [(x, top - 6 * scale)]
        if double:
            self.add('<path d="M%g %g Q%g %g %g %g M%g %g Q%g %g %g %g" stroke="%s" stroke-width="%g" fill="none"/>' % (
                x - 14 * scale, top - 4 * scale, x, top - 12 * scale, x + 14 * scale, top - 4 * scale,
                x, top + 8 * scale, x, top - 8 * scale, x, top - 8 * scale, iron, 2.2 * scale))
        for (hx, hy) in heads:
            self.glow(hx, hy + 2 * scale, 60 * scale, lit, 0.55)
            self.glow(hx, hy + 2 * scale, 18 * scale, (255, 235, 190), 0.9)
            s = scale
            self.add('<path d="M%g %g L%g %g L%g %g L%g %g Z" fill="%s"/>' % (
                hx - 6 * s, hy - 4 * s, hx + 6 * s, hy - 4 * s, hx + 4.5 * s, hy + 9 * s, hx - 4.5 * s, hy + 9 * s,
                hexc((255, 236, 190))))
            self.add('<path d="M%g %g L%g %g L%g %g Z" fill="%s"/>' % (
                hx - 8 * s, hy - 4 * s, hx, hy - 11 * s, hx + 8 * s, hy - 4 * s, iron))
            self.add('<path d="M%g %g L%g %g L%g %g Z" fill="#c9d3e6"/>' % (
                hx - 8 * s, hy - 4.5 * s, hx, hy - 11.5 * s, hx + 5 * s, hy - 7.5 * s))
            self.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (hx - 5 * s, hy + 9 * s, 10 * s, 2 * s, iron))
            self.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>' % (
                hx, hy - 4 * s, hx, hy + 9 * s, iron, 0.9 * s))

    def lit_window(self, x, y, w, h, arched=False, frame="#2a1a12", panes=(2, 3), warm=1.0, spill=True, curtain=False):
        """A warmly lit window: glass gradient, glazing bars, a soft glow spilling onto the wall."""
        inner = mix((255, 214, 130), (255, 236, 190), 0.3 * warm)
        outer = mix((220, 120, 50), (240, 160, 80), 0.3 * warm)
        if spill:
            self.glow(x + w / 2, y + h / 2, max(w, h) * 1.1, (255, 170, 80), 0.33 * warm, sy=max(w, h) * 1.0)
        fill = self.linear([(0, inner, 1), (1, outer, 1)])
        if arched:
            r = w / 2
            d = "M%g %g L%g %g A%g %g 0 0 1 %g %g L%g %g Z" % (x, y + h, x, y + r, r, r, x + w, y + r, x + w, y + h)
        else:
            d = "M%g %g h%g v%g h%g Z" % (x, y, w, h, -w)
        self.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.6"/>' % (d, fill, frame))
        if curtain:
            self.add('<path d="M%g %g q%g %g 0 %g Z M%g %g q%g %g 0 %g Z" fill="#8c3020" opacity="0.7"/>' % (
                x + 1, y + (w / 2 if arched else 1), w * 0.35, h * 0.3, h - (w / 2 if arched else 1) - 1,
                x + w - 1, y + (w / 2 if arched else 1), -w * 0.35, h * 0.3, h - (w / 2 if arched else 1) - 1))
        cols, rows = panes
        for i in range(1, cols):
            xx = x + w * i / cols
            self.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="1.2"/>' % (
                xx, y + (0 if not arched else 0), xx, y + h, frame))
        for j in range(1, rows):
            yy = y + h * j / rows
            self.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="1.2"/>' % (x, yy, x + w, yy, frame))
        # sill with snow
        self.add('<rect x="%g" y="%g" width="%g" height="3" fill="#3a3030"/>' % (x - 3, y + h, w + 6))
        self.add('<path d="M%g %g q%g %g %g 0 Z" fill="#d8e0ee"/>' % (x - 3, y + h + 0.5, (w + 6) / 2, -5, w + 6))

    def wreath(self, cx, cy, r):
        """A holly wreath with a red bow and a few berries."""
        rng = self.rng
        self.add('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#123a1c" stroke-width="%g"/>' % (cx, cy, r, r * 0.55))
        for k in range(22):
            a = k * 2 * math.pi / 22 + rng.uniform(-0.1, 0.1)
            rr = r + rng.uniform(-r * 0.2, r * 0.2)
            self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" transform="rotate(%.0f %.1f %.1f)"/>' % (
                cx + rr * math.cos(a), cy + rr * math.sin(a), r * 0.28, r * 0.13,
                hexc(mix((30, 90, 40), (60, 130, 60), rng.random())), math.degrees(a) + 90,
                cx + rr * math.cos(a), cy + rr * math.sin(a)))
        for k in range(7):
            a = rng.uniform(0, 2 * math.pi)
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#e03028"/>' % (cx + r * math.cos(a), cy + r * math.sin(a), r * 0.09 + 0.5))
        # bow
        self.add('<path d="M%g %g l%g %g l0 %g Z M%g %g l%g %g l0 %g Z" fill="#c81e22"/>' % (
            cx, cy + r, -r * 0.45, -r * 0.3, r * 0.6, cx, cy + r, r * 0.45, -r * 0.3, r * 0.6))
        self.add('<path d="M%g %g l%g %g M%g %g l%g %g" stroke="#c81e22" stroke-width="%g"/>' % (
            cx, cy + r, -r * 0.25, r * 0.6, cx, cy + r, r * 0.25, r * 0.6, r * 0.12))
        self.add('<circle cx="%g" cy="%g" r="%g" fill="#e8383a"/>' % (cx, cy + r, r * 0.12))

    def snow_ground(self, top, bottom, base=(70, 80, 112), far=(52, 58, 84), seed=1):
        """Snow-covered ground: darker in the distance, with soft drifts and faint tracks."""
        self.add('<rect y="%g" width="640" height="%g" fill="%s"/>' % (top, bottom - top, self.linear(
            [(0, far, 1), (1, base, 1)])))
        rng = random.Random(seed)
        for _ in range(26):
            x = rng.uniform(-40, 680)
            y = rng.uniform(top + 4, bottom)
            w = rng.uniform(40, 140)
            c = mix(base, (150, 160, 190), rng.uniform(0.05, 0.3))
            self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="0.35"/>' % (x, y, w, w * 0.06 + 1.5, hexc(c)))

    def footprints(self, points, color=(40, 46, 70)):
        rng = self.rng
        for i, (x, y) in enumerate(points):
            off = 3 if i % 2 else -3
            self.add('<ellipse cx="%.1f" cy="%.1f" rx="2.2" ry="1.1" fill="%s" opacity="%.2f"/>' % (
                x + off * 0.3, y + off, hexc(color), 0.5 + rng.random() * 0.2))
