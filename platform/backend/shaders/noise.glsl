// Smooth value noise in object space, for the dissolve edge.
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

// Three octaves, spread to cover 0..1 evenly enough that amount 1 removes everything.
float DissolveNoise(vec3 objectPosition) {
    vec3 p = objectPosition * 9.0;
    float n = ValueNoise(p) * 0.57 + ValueNoise(p * 2.03) * 0.29 + ValueNoise(p * 4.01) * 0.14;
    return clamp((n - 0.2) / 0.6, 0.0, 1.0) * 0.98 + 0.01;
}
