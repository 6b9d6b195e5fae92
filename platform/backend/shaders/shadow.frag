// Depth only; a dissolving object casts the shadow of what is left of it. Every caster draws
// with it: an amount of 0 (a caster that does not dissolve) removes nothing, as the noise is never
// below 0.01.
in vec3 vObjectPosition;
uniform float _DissolveAmount;
out vec4 fragColor;

void main() {
    if (_DissolveAmount > 0.0 && DissolveNoise(vObjectPosition) < _DissolveAmount) discard;
    fragColor = vec4(1.0);
}
