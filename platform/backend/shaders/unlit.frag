// "Unlit": the colour as authored.
in vec4 vColor;
uniform vec4 _Color;
out vec4 fragColor;

void main() { fragColor = vec4((_Color * vColor).rgb, 1.0); }
