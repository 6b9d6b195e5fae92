# The five shell kinds standing upright (base on the origin), and their spent casings. Each kind
# has its colour and a second cue that survives colour blindness:
#   Live          red hull, tall brass head
#   Blank         pale grey-blue hull, short steel head, open (hollow) top
#   EmpoweredLive gold hull with a dark band, tall brass head
#   Healing       green hull with white crosses
#   Electric      violet hull with a yellow zigzag
# One material for all, the colours painted on the vertices: one draw per shell.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

R = 0.0125      # hull radius
H = 0.085       # full height
BRASS = (0.86, 0.66, 0.3)
STEEL = (0.7, 0.72, 0.75)
DARK = (0.1, 0.08, 0.07)

k.reset()
shell_material = k.material("Shell", (1.0, 1.0, 1.0), metallic=0.3, roughness=0.4)


def hull(p, colour, head, head_height, spent):
    p.paint(head)
    p.cylinder(R + 0.0012, 0.003, (0, 0.0015, 0), segments=10)            # rim
    p.cylinder(R + 0.0004, head_height, (0, 0.003 + head_height / 2, 0), segments=10)
    p.paint(colour)
    top = H - (0.006 if spent else 0.0)
    body = top - 0.003 - head_height
    p.cylinder(R, body, (0, 0.003 + head_height + body / 2, 0), segments=10)
    if spent:  # the crimp opened: a dark mouth
        p.paint(DARK)
        p.cylinder(R * 0.8, 0.002, (0, top, 0), segments=10)
    else:
        p.paint(tuple(c * 0.8 for c in colour))
        p.cylinder(R * 0.9, 0.002, (0, top + 0.001, 0), segments=10, radius2=R * 0.5)  # folded crimp


def around(count):
    for i in range(count):
        yield math.radians(360.0 * i / count)


def band(p, colour, y, height):
    p.paint(colour)
    p.cylinder(R + 0.0008, height, (0, y, 0), segments=10)


def crosses(p):
    p.paint((0.97, 0.97, 0.95))
    for a in around(4):
        x, z = math.sin(a) * (R + 0.0004), math.cos(a) * (R + 0.0004)
        yaw = math.degrees(a)
        p.box((0.012, 0.004, 0.0016), (x, 0.05, z), (0, yaw, 0))
        p.box((0.004, 0.012, 0.0016), (x, 0.05, z), (0, yaw, 0))


def zigzag(p):
    p.paint((1.0, 0.9, 0.2))
    steps = 8
    for i in range(steps):
        a = 2 * math.pi * (i + 0.5) / steps
        x, z = math.sin(a) * (R + 0.0004), math.cos(a) * (R + 0.0004)
        tilt = 50 if i % 2 else -50
        p.box((0.0075, 0.0026, 0.0014), (x, 0.05, z), (0, math.degrees(a), tilt))


KINDS = {
    "Live": dict(colour=(0.78, 0.1, 0.08), head=BRASS, head_height=0.016, marks=None),
    "Blank": dict(colour=(0.66, 0.74, 0.84), head=STEEL, head_height=0.007, marks="open"),
    "EmpoweredLive": dict(colour=(0.95, 0.72, 0.18), head=BRASS, head_height=0.016, marks="band"),
    "Healing": dict(colour=(0.2, 0.68, 0.3), head=BRASS, head_height=0.012, marks="cross"),
    "Electric": dict(colour=(0.5, 0.22, 0.85), head=STEEL, head_height=0.012, marks="zigzag"),
}

for kind, look in KINDS.items():
    for spent in (False, True):
        p = k.Part(("Casing_" if spent else "Shell_") + kind).use(shell_material)
        hull(p, look["colour"], look["head"], look["head_height"], spent or look["marks"] == "open")
        if look["marks"] == "band":
            band(p, DARK, 0.05, 0.012)
        elif look["marks"] == "cross":
            crosses(p)
        elif look["marks"] == "zigzag":
            zigzag(p)
        p.finish()

k.export("Shells")
