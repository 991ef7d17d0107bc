#!/usr/bin/env python3
"""Writes the SVG pictures of the 24 games: data/art/games/<Key>.svg (the score browser's square
card) and data/art/tutorial/<Key>.svg (the start panel's wide picture, with the control hint).
Each game has one motif drawn from simple shapes; run again after changing a motif."""
import os
import sys

RED, GREEN, GOLD, SNOW, NIGHT, BROWN, SKY = "#c8283a", "#1f6b45", "#e0b040", "#fffaf0", "#0b1a3a", "#7a4a26", "#2f5f9f"

def present(x, y, w, h, box=RED, ribbon=GOLD):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{box}"/>'
            f'<rect x="{x + w / 2 - 8}" y="{y}" width="16" height="{h}" fill="{ribbon}"/>'
            f'<rect x="{x}" y="{y + h / 2 - 8}" width="{w}" height="16" fill="{ribbon}"/>'
            f'<circle cx="{x + w / 2 - 14}" cy="{y - 6}" r="14" fill="none" stroke="{ribbon}" stroke-width="8"/>'
            f'<circle cx="{x + w / 2 + 14}" cy="{y - 6}" r="14" fill="none" stroke="{ribbon}" stroke-width="8"/>')

def fir(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-10" y="60" width="20" height="30" fill="{BROWN}"/>'
            f'<path d="M-70,70 L0,-40 L70,70Z" fill="{GREEN}"/><path d="M-55,20 L0,-80 L55,20Z" fill="{GREEN}"/>'
            f'<path d="M0,-100 l6,14 15,0 -12,9 5,15 -14,-9 -14,9 5,-15 -12,-9 15,0Z" fill="{GOLD}"/></g>')

def cookie(x, y, r=40, burnt=False):
    c = "#5a3418" if burnt else "#d9a05b"
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/><circle cx="{x - r / 3}" cy="{y - r / 4}" r="{r / 8}" fill="#6b3e1f"/>'
            f'<circle cx="{x + r / 3}" cy="{y + r / 5}" r="{r / 8}" fill="#6b3e1f"/>')

def star(x, y, s=1.0, fill=GOLD):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M0,-40 L11,-12 40,-12 17,6 25,36 0,18 -25,36 -17,6 -40,-12 -11,-12Z" fill="{fill}"/>')

def flake(x, y, s=1.0):
    arms = "".join(f'<line x1="0" y1="0" x2="0" y2="-30" transform="rotate({a})"/>' for a in range(0, 360, 60))
    return f'<g transform="translate({x} {y}) scale({s})" stroke="{SNOW}" stroke-width="6" stroke-linecap="round">{arms}</g>'

def elf(x, y):
    return (f'<circle cx="{x}" cy="{y}" r="34" fill="#f3c9a0"/><path d="M{x - 36},{y - 16} L{x},{y - 90} L{x + 36},{y - 16}Z" fill="{GREEN}"/>'
            f'<circle cx="{x}" cy="{y - 92}" r="10" fill="{SNOW}"/><circle cx="{x - 12}" cy="{y}" r="5" fill="{NIGHT}"/>'
            f'<circle cx="{x + 12}" cy="{y}" r="5" fill="{NIGHT}"/>')

MOTIFS = {
    "Drop": lambda: present(196, 80, 120, 100) + f'<rect x="120" y="360" width="272" height="40" rx="12" fill="{BROWN}"/>' + present(210, 270, 90, 80, GREEN),
    "RushHour": lambda: f'<rect x="96" y="96" width="320" height="320" rx="20" fill="#d8c7a0"/>' + present(130, 200, 150, 70) + f'<rect x="330" y="130" width="60" height="150" rx="10" fill="{SKY}"/><rect x="130" y="320" width="200" height="60" rx="10" fill="{GREEN}"/>',
    "Saw": lambda: fir(200, 260, 1.3) + f'<rect x="300" y="330" width="160" height="30" rx="6" fill="#b8c0c8"/><path d="M300,360 l10,14 10,-14 10,14 10,-14 10,14 10,-14 10,14 10,-14 10,14 10,-14 10,14 10,-14 10,14 10,-14 10,14 10,-14Z" fill="#8a929a"/><rect x="440" y="318" width="40" height="54" rx="10" fill="{RED}"/>',
    "SnowBall": lambda: f'<circle cx="256" cy="300" r="110" fill="{SNOW}"/><circle cx="220" cy="260" r="22" fill="#dfe9f5"/><path d="M60,420 L452,420" stroke="{SNOW}" stroke-width="24" stroke-linecap="round"/>',
    "Wrapping": lambda: f'<rect x="120" y="330" width="280" height="60" fill="#e85a7a"/><path d="M120,330 l20,60 M170,330 l20,60 M220,330 l20,60 M270,330 l20,60 M320,330 l20,60" stroke="{SNOW}" stroke-width="8"/>' + present(190, 170, 140, 130, GREEN),
    "CookieCutout": lambda: f'<rect x="80" y="140" width="352" height="260" rx="40" fill="#e8c58a"/>' + star(200, 270, 1.6, "#c9914f") + f'<path transform="translate(340 250)" d="M-40,-40 h80 v80 h-80Z" fill="none" stroke="#8a929a" stroke-width="10"/>',
    "Dizzy": lambda: f'<path d="M256,256 m-120,0 a120,120 0 1,1 240,0 a100,100 0 1,1 -200,0 a80,80 0 1,1 160,0 a60,60 0 1,1 -120,0" fill="none" stroke="{GOLD}" stroke-width="14"/>' + present(206, 220, 100, 80),
    "Roulette": lambda: f'<circle cx="256" cy="270" r="150" fill="{RED}"/><path d="M256,270 L256,120 A150,150 0 0,1 386,195Z M256,270 L386,345 A150,150 0 0,1 256,420Z M256,270 L126,345 A150,150 0 0,1 126,195Z" fill="{SNOW}"/><circle cx="256" cy="270" r="26" fill="{GOLD}"/><path d="M240,100 l16,40 16,-40Z" fill="{GREEN}"/>',
    "Sorting": lambda: f'<rect x="70" y="300" width="160" height="120" rx="10" fill="{RED}"/><rect x="282" y="300" width="160" height="120" rx="10" fill="{GREEN}"/>' + star(150, 200, 1.0) + cookie(362, 200, 40),
    "Tetris": lambda: "".join(f'<rect x="{x}" y="{y}" width="76" height="76" rx="10" fill="{c}"/>' for x, y, c in [(100, 340, RED), (180, 340, RED), (260, 340, GREEN), (340, 340, GOLD), (260, 260, GREEN), (340, 260, GOLD), (180, 100, SKY), (180, 180, SKY), (260, 180, SKY)]),
    "CookieCleanUp": lambda: f'<rect x="60" y="320" width="392" height="40" rx="20" fill="#5a5f6a"/>' + cookie(140, 280, 40) + cookie(256, 280, 40, True) + cookie(372, 280, 40),
    "Catch": lambda: present(220, 100, 80, 70) + star(140, 200, 0.7) + f'<path d="M150,340 L362,340 L330,420 L182,420Z" fill="{BROWN}"/><path d="M150,340 L362,340" stroke="#a0673a" stroke-width="14"/>',
    "Stacking": lambda: present(176, 330, 160, 80, RED) + present(196, 240, 120, 70, GREEN) + present(216, 160, 80, 60, SKY),
    "SnowFlakes": lambda: flake(160, 170, 1.6) + flake(340, 220, 2.2) + flake(220, 350, 1.3) + flake(390, 380, 1.0),
    "Trambopoline": lambda: f'<path d="M120,380 Q256,420 392,380" stroke="{SKY}" stroke-width="16" fill="none"/><rect x="110" y="380" width="14" height="60" fill="#5a5f6a"/><rect x="388" y="380" width="14" height="60" fill="#5a5f6a"/>' + present(216, 150, 80, 70),
    "Whack": lambda: f'<ellipse cx="256" cy="400" rx="150" ry="34" fill="#3a2a1a"/>' + elf(256, 330) + f'<rect x="330" y="120" width="120" height="60" rx="12" fill="{BROWN}" transform="rotate(25 390 150)"/><rect x="300" y="170" width="18" height="150" fill="#a0673a" transform="rotate(25 390 150)"/>',
    "Ninja": lambda: f'<path d="M110,470 Q190,120 300,190" fill="none" stroke="{SNOW}" stroke-width="6" stroke-dasharray="14 14" opacity="0.6"/>' + present(260, 150, 90, 80, GREEN, SNOW) + f'<circle cx="305" cy="190" r="70" fill="none" stroke="{GOLD}" stroke-width="8" opacity="0.8"/>' + present(110, 260, 80, 70) + star(400, 320, 0.6) + star(440, 250, 0.4, SNOW) + f'<rect x="380" y="380" width="26" height="10" rx="5" fill="{RED}" transform="rotate(30 393 385)"/><rect x="430" y="300" width="26" height="10" rx="5" fill="{GOLD}" transform="rotate(-20 443 305)"/>',
    "WoodCutting": lambda: f'<rect x="150" y="230" width="212" height="170" rx="16" fill="#b07a45"/><ellipse cx="256" cy="230" rx="106" ry="30" fill="#d9a86b"/><path d="M256,60 L256,220" stroke="#8a929a" stroke-width="18"/><path d="M230,60 L282,60 L300,120 L212,120Z" fill="#8a929a"/>',
    "Balancing": lambda: star(256, 200, 2.4) + f'<path d="M256,290 L226,420 L286,420Z" fill="{BROWN}"/>',
    "Gap": lambda: f'<rect x="60" y="380" width="150" height="40" fill="{SNOW}"/><rect x="302" y="380" width="150" height="40" fill="{SNOW}"/><rect x="200" y="300" width="112" height="20" rx="10" fill="{RED}"/>' + cookie(256, 160, 40),
    "OddOut": lambda: star(130, 250, 1.2) + star(256, 250, 1.2) + star(382, 250, 1.2, RED),
    "FlipFlop": lambda: "".join(cookie(146 + 73 * (i % 4), 146 + 73 * (i // 4), 30, (i * 5) % 3 == 0) for i in range(16)),
    "Shoot": lambda: f'<path d="M90,400 Q120,330 170,400Z" fill="{BROWN}"/><path d="M340,200 Q380,130 430,200Z" fill="{BROWN}"/><circle cx="256" cy="260" r="30" fill="{SNOW}"/><path d="M140,360 Q220,240 320,210" stroke="{SNOW}" stroke-width="6" stroke-dasharray="14 12" fill="none"/>',
    "Christmas": lambda: present(80, 280, 100, 100, RED, GOLD) + present(206, 280, 100, 100, GREEN, RED) + present(332, 280, 100, 100, SKY, SNOW) + f'<path d="M256,120 l0,100" stroke="{GOLD}" stroke-width="10"/>' + star(256, 110, 0.8),
}

CONTROLS = {"Tap": "tap", "Swipe": "swipe"}  # anything else: tilt

def hint(kind):
    hand = f'<circle cx="0" cy="0" r="34" fill="#f3c9a0"/><rect x="-12" y="-80" width="24" height="70" rx="12" fill="#f3c9a0"/>'
    if kind == "tap":
        return f'<g transform="translate(860 300)"><circle cx="0" cy="-80" r="30" fill="none" stroke="{GOLD}" stroke-width="8"/>{hand}</g>'
    if kind == "swipe":
        return (f'<g transform="translate(860 300)"><path d="M-90,-110 L90,-110" stroke="{GOLD}" stroke-width="10" stroke-linecap="round"/>'
                f'<path d="M70,-130 L100,-110 70,-90" fill="none" stroke="{GOLD}" stroke-width="10"/>{hand}</g>')
    return (f'<g transform="translate(860 270) rotate(-18)"><rect x="-60" y="-100" width="120" height="200" rx="20" fill="{NIGHT}"/>'
            f'<rect x="-48" y="-84" width="96" height="160" rx="8" fill="{SKY}"/></g>'
            f'<path d="M760,420 Q860,470 960,420" fill="none" stroke="{GOLD}" stroke-width="8"/>')

def frame(width, height, body, comment, shown=None):
    """An SVG drawn on width x height, rasterised at `shown` (pixels) when that is smaller."""
    px_w, px_h = shown or (width, height)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{px_w}" height="{px_h}" viewBox="0 0 {width} {height}">\n'
            f'  <!-- {comment} -->\n'
            f'  <defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d3a6b"/>'
            f'<stop offset="1" stop-color="#0b1a3a"/></linearGradient></defs>\n'
            f'  <rect width="{width}" height="{height}" rx="36" fill="url(#bg)"/>\n'
            f'  <g fill="{SNOW}" opacity="0.6"><circle cx="60" cy="60" r="5"/><circle cx="{width - 70}" cy="90" r="6"/>'
            f'<circle cx="{width / 2}" cy="40" r="4"/><circle cx="90" cy="{height - 120}" r="4"/></g>\n'
            f'  {body}\n</svg>\n')

def main(data):
    controls = {}
    for line in open(os.path.join(data, "resources", "tutorial.txt"), newline="").read().split("\r\n"):
        if line:
            fields = line.split(";")
            controls[fields[0]] = CONTROLS.get(fields[1], "tilt")
    for sub in ("games", "tutorial"):
        os.makedirs(os.path.join(data, "art", sub), exist_ok=True)
    for key, motif in MOTIFS.items():
        with open(os.path.join(data, "art", "games", key + ".svg"), "w") as f:
            f.write(frame(512, 512, motif(), f"{key}: the score browser's picture of this game."))
        wide = f'<g transform="translate(60 -40) scale(1.1)">{motif()}</g>{hint(controls.get(key, "tilt"))}'
        with open(os.path.join(data, "art", "tutorial", key + ".svg"), "w") as f:
            # The start panel shows it 330 x 186 UI units in a 720 x 720 root: at most 495 x 279
            # pixels on a 1080 x 1920 phone, so 560 x 280 is never enlarged.
            f.write(frame(1024, 512, wide, f"{key}: the tutorial picture, the game and how it is controlled.", (560, 280)))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data"))
