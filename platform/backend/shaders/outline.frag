uniform vec4 _OutlineColor;
out vec4 fragColor;

void main() { fragColor = clamp(_OutlineColor, 0.0, 1.0); }
