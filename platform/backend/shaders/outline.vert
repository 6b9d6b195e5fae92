// "Outline": the object again, shifted on screen by _OutlineWidth (a fraction of the viewport
// height) along _OutlineDirection. Sixteen of these around the mask make the outline.
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform float _OutlineWidth;
uniform vec4 _OutlineDirection;

void main() {
    vec4 clip = uViewProjection * uModel * vec4(aPosition, 1.0);
    vec2 shift = _OutlineDirection.xy * vec2(uScreen.y * uScreen.z, 1.0) * (_OutlineWidth * 2.0);
    clip.xy += shift * clip.w;
    gl_Position = clip;
}
