// Images sample colour; text (uCoverage = 1) samples glyph coverage from the atlas's red channel.
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
