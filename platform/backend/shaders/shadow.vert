// Depth from the main light.
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
out vec3 vObjectPosition;

void main() {
    vObjectPosition = aPosition;
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
