// A soft round puff; the blend (additive or alpha) comes from the material's shader.
in vec2 vUv;
in vec4 vColor;
uniform vec4 _Color;
out vec4 fragColor;

void main() {
    float r = length(vUv * 2.0 - 1.0);
    float falloff = 1.0 - smoothstep(0.0, 1.0, r);
    vec4 color = _Color * vColor;
    fragColor = vec4(color.rgb, color.a * falloff * falloff);
}
