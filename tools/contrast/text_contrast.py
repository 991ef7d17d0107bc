#!/usr/bin/env python3
"""Measures how well every UI label reads: the contrast ratio of its colour against what it sits on.

Usage: text_contrast.py DATA_DIR BUILT_RESOURCES_DIR [--list]

A label sits on the nearest UI sprite above it in its scene or template (its own object
first), or on a card or backdrop (a sprite of 300 x 200 or more) drawn before it among its
siblings or theirs whose rectangle holds its position; that background is the sprite's tint times the average colour of the opaque pixels of its
picture (a PNG under DATA_DIR/resources or the rasterised art under BUILT_RESOURCES_DIR). Labels with a gradient are checked with both
colours. Text of 48 reference pixels or more (24 dp on a phone) is large and needs 3:1, all other
text 4.5:1. Labels over the 3D scene have no flat background and are not measured. Exit status 1
when any label falls short; --list prints every measured pair.
"""
import glob
import json
import os
import struct
import sys
import zlib

LARGE_TEXT = 48


def load_json(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    # Our data files may open with // comment lines.
    while lines and lines[0].lstrip().startswith("//"):
        lines.pop(0)
    return json.loads("\n".join(lines))


def parse_colour(text):
    text = text.lstrip("#")
    rgb = [int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    alpha = int(text[6:8], 16) / 255 if len(text) >= 8 else 1.0
    return rgb, alpha


# Samples per pixel of each PNG colour type: grey, RGB, palette index, grey and alpha, RGBA.
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def unfilter(raw, height, stride, bpp):
    """The rows of a non-interlaced PNG's image data with their filters undone."""
    prev, rows = bytearray(stride), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return rows


def png_pixels(path):
    """The pixels of a non-interlaced PNG of 8 bits a sample or fewer (what the art build writes:
    full colour, or a palette, or grey after recompression) as RGBA tuples."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, palette, alpha = 8, b"", [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth > 8 or colour not in CHANNELS or body[12] != 0:
                raise ValueError(f"{path}: not a non-interlaced PNG of 8 bits a sample or fewer")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    samples = CHANNELS[colour]
    stride = (width * samples * depth + 7) // 8
    rows = unfilter(zlib.decompress(idat), height, stride, max(1, samples * depth // 8))
    top, pixels = (1 << depth) - 1, []
    for line in rows:
        values = [(line[i * depth // 8] >> (8 - depth - i * depth % 8)) & top for i in range(width * samples)]
        for x in range(width):
            v = values[x * samples:(x + 1) * samples]
            if colour == 3:
                pixels.append(palette[v[0]] + (alpha[v[0]] if v[0] < len(alpha) else 255,))
            else:
                v = [c * 255 // top for c in v]
                rgb = v[:3] if colour in (2, 6) else v[:1] * 3
                pixels.append(tuple(rgb) + (v[-1] if colour in (4, 6) else 255,))
    return pixels


_average = {}


def picture_colour(resources, name):
    """The average colour of a picture's opaque pixels; white when there is no picture."""
    if not name:
        return [1.0, 1.0, 1.0]
    if name not in _average:
        total, count = [0, 0, 0], 0
        found = [os.path.join(r, name + ".png") for r in resources if os.path.exists(os.path.join(r, name + ".png"))]
        for pixel in png_pixels(found[0]) if found else []:
            if pixel[3] > 200:
                total = [t + c for t, c in zip(total, pixel[:3])]
                count += 1
        _average[name] = [t / count / 255 for t in total] if count else [1.0, 1.0, 1.0]
    return _average[name]


def luminance(rgb):
    def channel(c):
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def background_of(component, resources):
    if component.get("type") != "UiSprite":
        return None
    tint, alpha = parse_colour(component.get("m_colTint", "#FFFFFF"))
    if alpha < 0.5:
        return None
    picture = component.get("m_picture", {})
    base = picture_colour(resources, picture.get("resource") if isinstance(picture, dict) else None)
    return [t * b for t, b in zip(tint, base)]


def position_of(node):
    return (node.get("transform", {}).get("position") or [0, 0])[:2] if isinstance(node, dict) else [0, 0]


def card_of(node, resources):
    """A sprite big enough to be a card or a backdrop (not a button) that later siblings lie on:
    its colour and its rectangle among its siblings."""
    for component in node.get("components", []) if isinstance(node, dict) else []:
        size = component.get("m_v2Size", [0, 0])
        if component.get("type") == "UiSprite" and size[0] >= 300 and size[1] >= 200:
            colour = background_of(component, resources)
            x, y = position_of(node)
            return colour, (x - size[0] / 2, y - size[1] / 2, x + size[0] / 2, y + size[1] / 2)
    return None


def lies_on(node, rect):
    x, y = position_of(node)
    return rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]


def labels(node, background, where, resources):
    """Yields (where, text, size, colour, background) for every label under node."""
    if isinstance(node, list):
        cards = []
        for child in node:
            under = [colour for colour, rect in cards if colour and lies_on(child, rect)]
            yield from labels(child, under[-1] if under else background, where, resources)
            card = card_of(child, resources)
            if card:
                cards.append(card)
        return
    if not isinstance(node, dict):
        return
    here = where + "/" + node.get("name", "") if "name" in node else where
    components = node.get("components", [])
    for component in components:
        background = background_of(component, resources) or background
    for component in components:
        if component.get("type") != "UiLabel" or background is None:
            continue
        colours = ([component.get("m_colGradientTop", "#FFFFFF"), component.get("m_colGradientBottom", "#FFFFFF")]
                   if component.get("m_bGradient") else [component.get("m_colTint", "#FFFFFF")])
        for colour in colours:
            yield here, component.get("m_strText", ""), component.get("m_iFontSize", 0), parse_colour(colour)[0], background
    for key, value in node.items():
        if key != "components" and isinstance(value, (dict, list)):
            yield from labels(value, background, here, resources)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    data, listing = argv[1], "--list" in argv
    resources = [os.path.join(data, "resources"), argv[2]]
    failures = 0
    files = sorted(glob.glob(os.path.join(data, "scenes", "*.json")) + glob.glob(os.path.join(data, "templates", "*.json")))
    for path in files:
        name = os.path.relpath(path, data)
        for where, text, size, colour, background in labels(load_json(path), None, name, resources):
            measured = ratio(colour, background)
            needed = 3.0 if size >= LARGE_TEXT else 4.5
            short = measured < needed
            failures += short
            if short or listing:
                hexes = "#" + "".join(f"{round(c * 255):02X}" for c in colour), "#" + "".join(f"{round(c * 255):02X}" for c in background)
                label = text.replace("\n", " ")[:30]
                print(f"{'TOO LOW' if short else 'ok'} {measured:5.2f}:1 (needs {needed}) {hexes[0]} on {hexes[1]} "
                      f"size {size} {where} \"{label}\"")
    if failures:
        print(f"{failures} label colour(s) below the contrast they need")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
