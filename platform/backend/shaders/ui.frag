// Images sample colour; text (uCoverage = 1) samples glyph coverage from the atlas's red channel;
// uOpaque = 1 makes the alpha 1 (the 3D view shown under the overlay).
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
uniform float uOpaque;
out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
    fragColor.a = max(fragColor.a, uOpaque);
}
