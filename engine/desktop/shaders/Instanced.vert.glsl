// Untextured opaque meshes, many per draw: one instance per renderer.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;     // 3..6
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;  // w: 1 lit, 0 unlit
layout(location = 9) in mat3 iNormalMat; // 9..11
out vec3 vNormal;
out float vDist;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vNormal = iNormalMat * aNormal;
    vDist = length(w.xyz - uCamPos);
    vColor = iColor;
    vEmission = iEmission;
}
