// Depth only; a dissolving object (DISSOLVE) casts the shadow of what is left of it.
in vec3 vObjectPosition;
#ifdef DISSOLVE
uniform float _DissolveAmount;
#endif
out vec4 fragColor;

void main() {
#ifdef DISSOLVE
    if (DissolveNoise(vObjectPosition) < _DissolveAmount) discard;
#endif
    fragColor = vec4(1.0);
}
