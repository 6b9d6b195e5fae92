# The table's other props, each standing on its origin:
#   RewardButton       a big red push button on a brass plinth (the cap is "RewardButton_Cap")
#   ShopRefreshButton  a brass push button with a turning-arrows mark (cap "ShopRefreshButton_Cap")
#   Telephone          a black rotary telephone, the handset "Telephone_Handset" on its cradle
#   HealthBoard        the frame and easel the notification screen stands in (0.62 by 0.36 m)
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

BRASS = (0.88, 0.68, 0.32)
BLACK = (0.07, 0.07, 0.08)

k.reset()
paint = k.material("Prop", (1.0, 1.0, 1.0), metallic=0.25, roughness=0.4)
wood = k.material("Board Wood", (0.32, 0.21, 0.13), roughness=0.6, texture=os.path.join(k.TEXTURES, "Wood.png"))

base = k.Part("RewardButton").use(paint).paint(BRASS)
base.cylinder(0.06, 0.025, (0, 0.0125, 0), segments=16, bevel=0.004)
base.paint(BLACK)
base.cylinder(0.046, 0.012, (0, 0.031, 0), segments=16)
root = base.finish()
cap = k.Part("RewardButton_Cap").use(paint).paint((0.85, 0.08, 0.06))
cap.lathe([(0.0, 0.037), (0.04, 0.037), (0.04, 0.05), (0.03, 0.062), (0.0, 0.066)], segments=16)
cap.finish(root, origin=(0, 0.037, 0))

base = k.Part("ShopRefreshButton").use(paint).paint((0.25, 0.18, 0.12))
base.box((0.1, 0.02, 0.1), (0, 0.01, 0))
root = base.finish()
cap = k.Part("ShopRefreshButton_Cap").use(paint).paint(BRASS)
cap.cylinder(0.038, 0.018, (0, 0.029, 0), segments=14)
cap.paint(BLACK)
for a in (0, 180):  # two arrows chasing each other round the cap
    for i in range(5):
        t = math.radians(a + i * 28)
        cap.box((0.008, 0.003, 0.004), (0.024 * math.cos(t), 0.0385, 0.024 * math.sin(t)), (0, -math.degrees(t) + 90, 0))
    t = math.radians(a + 140)
    cap.box((0.012, 0.003, 0.004), (0.024 * math.cos(t), 0.0385, 0.024 * math.sin(t)), (0, -math.degrees(t) + 45, 0))
cap.finish(root, origin=(0, 0.02, 0))

phone = k.Part("Telephone").use(paint).paint(BLACK)
phone.loft([(0.0, 0.2, 0.16, 0, 0), (0.05, 0.19, 0.15, 0, 0), (0.09, 0.13, 0.1, 0, -0.01)], segments=16, roundness=3.0)
phone.paint((0.85, 0.82, 0.75))
phone.cylinder(0.045, 0.006, (0, 0.07, 0.05), (-40, 0, 0), segments=16)
phone.paint(BLACK)
for i in range(10):
    t = math.radians(40 + i * 28)
    phone.cylinder(0.006, 0.008, (0.03 * math.cos(t), 0.07 + 0.024 * math.sin(t) * 0.77, 0.05 - 0.024 * math.sin(t) * 0.64),
                   (-40, 0, 0), segments=6)
phone.paint(BRASS)
phone.cylinder(0.01, 0.01, (0, 0.074, 0.053), (-40, 0, 0), segments=8)
for x in (-0.07, 0.07):  # the cradle's forks
    phone.box((0.02, 0.03, 0.03), (x, 0.1, -0.02), bevel=0.004)
root = phone.finish()
handset = k.Part("Telephone_Handset").use(paint).paint(BLACK)
handset.limb((-0.075, 0.125, -0.02), (0.075, 0.125, -0.02), 0.014)
for x in (-0.085, 0.085):
    handset.cylinder(0.026, 0.03, (x, 0.115, -0.02), segments=12, radius2=0.02)
handset.finish(root, origin=(0, 0.115, -0.02))

board = k.Part("HealthBoard").use(wood)
W, H, T = 0.62, 0.36, 0.03
for y in (-H / 2 - T / 2, H / 2 + T / 2):
    board.box((W + 2 * T, T, 0.03), (0, y, 0.012), uv_scale=3)
for x in (-W / 2 - T / 2, W / 2 + T / 2):
    board.box((T, H, 0.03), (x, 0, 0.012), uv_scale=3)
board.box((W, H, 0.008), (0, 0, 0.022), uv_scale=2)  # the back
for x in (-0.2, 0.2):  # the feet it stands on
    board.box((0.04, 0.1, 0.03), (x, -H / 2 - 0.03, 0.045), (-15, 0, 0))
board.finish()

k.export("Props")
