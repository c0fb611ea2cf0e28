// Untextured opaque meshes, many per draw: the mesh repeated in one vertex
// buffer, each copy one renderer, reading its entry of the instance block.
struct Instance {
    mat4 model;
    vec4 color;
    vec4 emission;  // w: 1 lit, 0 unlit
    mat3 normalMat;
};
layout(std140) uniform Instances {
    Instance uInstances[64];  // kInstancesPerDraw (render/RenderFrame.h)
};
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in float aCopy;
out vec3 vNormal;
out float vDist;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    int i = int(aCopy);
    vec4 w = uInstances[i].model * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vNormal = uInstances[i].normalMat * aNormal;
    vDist = length(w.xyz - uCamPos);
    vColor = uInstances[i].color;
    vEmission = uInstances[i].emission;
}
