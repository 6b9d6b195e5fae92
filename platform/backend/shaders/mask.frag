// "Outline Mask": writes only the stencil (colour writes are off).
out vec4 fragColor;

void main() { fragColor = vec4(0.0); }
