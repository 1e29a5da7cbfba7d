#!/usr/bin/python3
"""The program icon: the clock-tower station of the first picture on a snowy night, in a rounded tile.

Writes SVG to stdout. Usage: icon.py SIZE  (drawn in 64 x 64 units, scaled to SIZE)
Small sizes drop the finer details that would only blur.
"""
import sys


def icon(size):
    fine = size >= 32
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 64 64">' % (size, size),
        '<defs>'
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#0a0f26"/><stop offset="0.7" stop-color="#23284a"/><stop offset="1" stop-color="#4a3a48"/>'
        '</linearGradient>'
        '<linearGradient id="win" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe7a8"/><stop offset="1" stop-color="#f09a40"/></linearGradient>'
        '<radialGradient id="glow"><stop offset="0" stop-color="#ffc070" stop-opacity="0.7"/><stop offset="1" stop-color="#ffc070" stop-opacity="0"/></radialGradient>'
        '<clipPath id="tile"><rect x="1" y="1" width="62" height="62" rx="11"/></clipPath>'
        '</defs>',
        '<g clip-path="url(#tile)">',
        '<rect width="64" height="64" fill="url(#sky)"/>',
        '<ellipse cx="32" cy="46" rx="30" ry="14" fill="url(#glow)"/>',
        # building
        '<rect x="12" y="30" width="40" height="22" fill="#8a3c2a"/>',
        '<rect x="26" y="14" width="12" height="18" fill="#7a3424"/>',
        '<path d="M24.5 14.5 L32 5 L39.5 14.5 Z" fill="#dfe6f4"/>',
        '<path d="M8.5 31 L15 24 L49 24 L55.5 31 Z" fill="#dfe6f4"/>',
        '<circle cx="32" cy="21" r="4" fill="#fff3d0" stroke="#3a2a20" stroke-width="0.8"/>',
        '<path d="M22 52 V43 a10 10 0 0 1 20 0 V52 Z" fill="#6a4a3a"/>' if not fine else
        '<path d="M25 52 V43 a7 7 0 0 1 14 0 V52 Z" fill="url(#win)"/>',
    ]
    if fine:
        parts.append('<path d="M32 21 V18 M32 21 L34.2 22" stroke="#3a2a20" stroke-width="0.8" stroke-linecap="round"/>')
        for x in (15, 21, 43, 49):
            parts.append('<rect x="%g" y="34" width="3.6" height="7" rx="1.8" fill="url(#win)"/>' % (x - 1.8))
            parts.append('<rect x="%g" y="44" width="3.6" height="7" rx="1.8" fill="url(#win)"/>' % (x - 1.8))
        parts.append('<circle cx="32" cy="39" r="3" fill="none" stroke="#2f7a3c" stroke-width="1.6"/>')
        parts.append('<circle cx="32" cy="41.8" r="0.9" fill="#e03030"/>')
    else:
        for x in (17, 47):
            parts.append('<rect x="%g" y="35" width="6" height="12" fill="url(#win)"/>' % (x - 3))
    parts += [
        # snow on the ground and falling
        '<path d="M0 64 V53 Q16 49 32 52 T64 51 V64 Z" fill="#eef2fb"/>',
    ]
    flakes = [(8, 10, 1.6), (17, 18, 1.2), (50, 9, 1.5), (56, 20, 1.2), (46, 16, 0.9), (7, 24, 1.1), (20, 7, 0.9), (58, 36, 1.0)]
    for (x, y, r) in (flakes if fine else flakes[:4]):
        parts.append('<circle cx="%g" cy="%g" r="%g" fill="#ffffff"/>' % (x, y, r if fine else r + 0.8))
    parts += ['</g>', '<rect x="1.5" y="1.5" width="61" height="61" rx="10.5" fill="none" stroke="#000000" stroke-opacity="0.35"/>',
              '</svg>']
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    sys.stdout.write(icon(int(sys.argv[1]) if len(sys.argv) > 1 else 64))
