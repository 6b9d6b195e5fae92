// The off-screen 3D view, filtered up to the window's size.
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;

void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
