# The pump shotgun, in its own axes: barrel along +z, sights up (+y), the origin at the receiver.
# Nodes: ShotGun (stock, receiver, barrel, magazine tube), ShotGun_BarrelGuard (the pump, which the
# bolt rides on: ShotGun_Bolt), ShotGun_Muzzle (the flash and smoke) and ShotGun_EjectPort (the
# casings), the last two empty.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

k.reset()
steel_texture = k.grain_texture("Steel", 128, 21, 0.25, streaks=True)
walnut = k.material("Gun Walnut", (0.62, 0.34, 0.17), roughness=0.45, texture=k.wood_texture("Wood", 256, 3))
# One steel for the metal parts, the blued ones painted darker: one draw less.
steel = k.material("Gun Steel", (1.0, 1.0, 1.0), metallic=0.85, roughness=0.33, texture=steel_texture)
BLUED = (0.17, 0.18, 0.21)
BRIGHT = (0.44, 0.46, 0.49)

gun = k.Part("ShotGun").use(walnut).paint((1.0, 1.0, 1.0))
# Stock: a butt that rises into the comb and narrows into the grip behind the receiver.
gun.loft([(-0.475, 0.044, 0.125, 0, -0.05), (-0.43, 0.046, 0.118, 0, -0.045), (-0.3, 0.04, 0.085, 0, -0.022),
          (-0.19, 0.034, 0.06, 0, -0.012), (-0.14, 0.038, 0.062, 0, -0.006), (-0.125, 0.044, 0.064, 0, -0.003)],
         axis="z", segments=10, uv_scale=4)
gun.use(steel).paint(BLUED)
gun.box((0.05, 0.125, 0.01), (0, -0.05, -0.48), bevel=0.003)  # butt plate
gun.box((0.05, 0.07, 0.2), (0, 0.0, -0.03), bevel=0.008, uv_scale=6)   # receiver
gun.box((0.014, 0.004, 0.09), (0, 0.036, -0.02))                       # rib on top
gun.torus(0.018, 0.004, (0, -0.045, -0.09), (0, 0, 90), segments=12, sides=5)  # trigger guard
gun.box((0.006, 0.025, 0.006), (0, -0.045, -0.09), (-15, 0, 0))        # trigger
gun.paint(BRIGHT)
gun.cylinder(0.014, 0.5, (0, 0.014, 0.32), (90, 0, 0), segments=10, uv_scale=6)   # barrel
gun.cylinder(0.0165, 0.02, (0, 0.014, 0.565), (90, 0, 0), segments=10)          # muzzle ring
gun.cylinder(0.011, 0.36, (0, -0.016, 0.25), (90, 0, 0), segments=12)           # magazine tube
gun.sphere(0.005, (0, 0.031, 0.55))                                               # bead sight
gun.box((0.02, 0.02, 0.02), (0, -0.002, 0.44), bevel=0.004)                       # barrel band
root = gun.finish()

pump = k.Part("ShotGun_BarrelGuard").use(walnut)
pump.box((0.044, 0.04, 0.17), (0, -0.016, 0.2), bevel=0.012, uv_scale=4)
for z in (0.14, 0.17, 0.2, 0.23, 0.26):
    pump.box((0.047, 0.006, 0.008), (0, -0.036, z))
guard = pump.finish(root, origin=(0, -0.016, 0.2))

bolt = k.Part("ShotGun_Bolt").use(steel).paint(BRIGHT)
bolt.box((0.008, 0.022, 0.05), (0.026, 0.008, -0.02), bevel=0.003)
# The bolt rides with the pump, so it is the pump's child.
bolt.finish(guard, origin=(0.026, 0.008, -0.02))

k.empty("ShotGun_Muzzle", root, origin=(0, 0.014, 0.58))
k.empty("ShotGun_EjectPort", root, origin=(0.03, 0.012, -0.02))
k.export("ShotGun")
