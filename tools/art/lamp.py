# The lamp hanging low over the table: an enamelled cone shade, a warm bulb and the cord up to
# the ceiling. The origin is the bulb, where the scene puts the light.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

k.reset()
enamel = k.material("Lamp Enamel", (0.18, 0.26, 0.2), metallic=0.4, roughness=0.35)
inner = k.material("Lamp Inside", (1.0, 0.86, 0.62), roughness=0.6, emission=(0.55, 0.4, 0.22))
bulb = k.material("Lamp Bulb", (1.0, 0.9, 0.7), roughness=0.3, emission=(1.0, 0.82, 0.55))

lamp = k.Part("Lamp").use(enamel)
# The shade: a thin shell, outside enamel, inside pale and lit by the bulb.
lamp.lathe([(0.0, 0.13), (0.04, 0.128), (0.07, 0.1), (0.2, 0.0), (0.205, -0.01)], segments=24)
lamp.use(inner)
lamp.lathe([(0.198, -0.006), (0.066, 0.094), (0.036, 0.12), (0.0, 0.122)], segments=24)
lamp.use(enamel)
lamp.cylinder(0.025, 0.05, (0, 0.15, 0), segments=12)
lamp.cylinder(0.004, 1.3, (0, 0.82, 0), segments=6)  # cord
lamp.use(bulb)
lamp.sphere(0.04, (0, 0.04, 0), scale=(1.0, 1.2, 1.0), segments=12, rings=6)
lamp.finish()
k.export("Lamp", texcoords=False)
