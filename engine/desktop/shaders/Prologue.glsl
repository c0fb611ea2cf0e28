#version 330 core
// In front of every shader: the world block (camera, light and fog, written
// once a frame) and the shading the world shaders share.
layout(std140) uniform World {
    mat4 uViewProj;
    vec3 uCamPos;
    vec3 uLightDir;    // towards the light
    vec3 uLightColor;  // colour x intensity
    vec3 uAmbient;
    vec4 uFogColor;    // a = 1 when fog is on
    vec2 uFogRange;    // start, end distance
};
vec3 Lit(vec3 albedo, vec3 normal) {
    return albedo * (uAmbient + uLightColor * max(dot(normalize(normal), uLightDir), 0.0));
}
bool FogOn() { return uFogColor.a > 0.5; }
// 1 at the fog's start distance and nearer, 0 at its end and beyond.
float FogVisibility(float dist) {
    return clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
}
vec3 Fogged(vec3 c, float dist) { return FogOn() ? mix(uFogColor.rgb, c, FogVisibility(dist)) : c; }
