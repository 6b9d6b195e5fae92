// Lit surfaces: "Standard", "Transparent" (TRANSPARENT) and "Dissolve" (DISSOLVE). Colours are
// authored for the display; lighting happens in linear space.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vObjectPosition;
in vec2 vUv;
in vec4 vColor;

uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
#ifdef DISSOLVE
uniform float _DissolveAmount;
uniform float _EmissionStrength;
#else
uniform float _Smoothness;
#endif
uniform highp sampler2DShadow uShadowMap;

out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

// The surface colour before lighting, as authored (display space; alpha in w).
vec4 BaseColor() { return _Color * vColor * texture(_MainTex, vUv); }

// Of the main light (the first, when directional). Each tap is a hardware-filtered 2x2
// comparison; four of them a texel apart give a soft edge of about three texels, the low tier
// makes do with one.
float Shadow(vec3 position, vec3 normal) {
    if (uShadowParams.x < 0.5) return 1.0;
    vec4 s = uShadowMatrix * vec4(position + normal * uShadowParams.z, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
#ifdef QUALITY_LOW
    return texture(uShadowMap, p);
#else
    vec2 d = vec2(uShadowParams.y);
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#endif
}

// One light's diffuse and specular (not in the low tier) share, before attenuation.
vec3 Reflected(vec3 color, vec3 toLight, vec3 albedo, vec3 normal, vec3 toEye, float shininess, float smoothness) {
    float diffuse = max(dot(normal, toLight), 0.0);
#ifdef QUALITY_LOW
    return color * albedo * diffuse;
#else
    vec3 halfway = normalize(toLight + toEye);
    float specular = pow(max(dot(normal, halfway), 0.0), shininess) * smoothness * 0.6 * step(0.0, dot(normal, toLight));
    return color * (albedo * diffuse + vec3(specular));
#endif
}

vec3 Lighting(vec3 albedo, vec3 normal, float smoothness) {
    vec3 toEye = normalize(uCameraPosition.xyz - vWorldPosition);
    float shininess = exp2(10.0 * smoothness + 1.0);
    vec3 result = uAmbient.rgb * albedo;
    int count = int(uShadowParams.w);
    int first = 0;
    // The shadowed main light first, outside the loop: the loop itself never samples the map.
    if (count > 0 && uLightPosition[0].w < 0.5) {
        float shadow = Shadow(vWorldPosition, normal);
        result += shadow * Reflected(uLightColor[0].rgb, normalize(uLightPosition[0].xyz), albedo, normal, toEye, shininess, smoothness);
        first = 1;
    }
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i < first) continue;
        if (i >= count) break;
        vec4 light = uLightPosition[i];
        vec3 toLight = normalize(light.xyz);
        float attenuation = 1.0;
        if (light.w >= 0.5) {
            vec3 offset = light.xyz - vWorldPosition;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-4);
            attenuation = LightAttenuation(i, toLight, distance);
        }
        result += attenuation * Reflected(uLightColor[i].rgb, toLight, albedo, normal, toEye, shininess, smoothness);
    }
    return result;
}

void main() {
    vec4 base = BaseColor();
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 emission = ToLinear(_EmissionColor.rgb);
#ifdef DISSOLVE
    float noise = DissolveNoise(vObjectPosition);
    if (noise < _DissolveAmount) discard;
    // A burning rim just ahead of the hole; it fades in with the dissolve so an intact object shows none.
    float rim = (1.0 - smoothstep(0.0, 0.07, noise - _DissolveAmount)) * smoothstep(0.0, 0.02, _DissolveAmount);
    emission *= (0.05 + rim * 3.0) * _EmissionStrength;
    float smoothness = 0.3;
#else
    float smoothness = _Smoothness;
#endif
    vec3 color = Lighting(ToLinear(base.rgb), normal, smoothness) + emission;
#ifdef TRANSPARENT
    fragColor = vec4(ToDisplay(color), base.a);
#else
    fragColor = vec4(ToDisplay(color), 1.0);
#endif
}
