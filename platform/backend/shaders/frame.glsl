// What every program of a camera pass shares (std140, bound at point 0).
#define MAX_LIGHTS 8
layout(std140) uniform Frame {
    mat4 uViewProjection;
    mat4 uShadowMatrix;       // world to shadow map (x, y in 0..1, depth in 0..1)
    vec4 uCameraPosition;     // xyz
    vec4 uAmbient;            // linear rgb
    vec4 uScreen;             // viewport width, height, 1 / width, 1 / height
    vec4 uShadowParams;       // x: 1 when the first light casts a shadow, y: texel size, z: normal bias, w: light count
    vec4 uLightPosition[MAX_LIGHTS];  // xyz: position, or direction towards a directional light; w: 0 directional, 1 point, 2 spot
    vec4 uLightColor[MAX_LIGHTS];     // linear rgb times intensity; w: range
    vec4 uLightSpot[MAX_LIGHTS];      // xyz: spot direction; w: cosine of the half cone angle
};

// Falloff of point or spot light `i` towards `toLight` over `distance`.
float LightAttenuation(int i, vec3 toLight, float distance) {
    float fade = clamp(1.0 - (distance * distance) / (uLightColor[i].w * uLightColor[i].w), 0.0, 1.0);
    float attenuation = fade * fade / (1.0 + distance * distance);
    if (uLightPosition[i].w > 1.5) {
        float cosOuter = uLightSpot[i].w;
        attenuation *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.3), dot(-toLight, uLightSpot[i].xyz));
    }
    return attenuation;
}
