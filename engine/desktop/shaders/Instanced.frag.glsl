in vec3 vNormal;
in float vDist;
flat in vec4 vColor;
flat in vec4 vEmission;
out vec4 oColor;
void main() {
    vec3 c = vEmission.w > 0.5 ? Lit(vColor.rgb, vNormal) : vColor.rgb;
    oColor = vec4(Fogged(c + vEmission.rgb, vDist), vColor.a);
}
