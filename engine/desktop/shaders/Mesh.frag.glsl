in vec3 vNormal;
in vec2 vUv;
in float vDist;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
out vec4 oColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    vec3 c = uLit == 1 ? Lit(base.rgb, vNormal) : base.rgb;
    oColor = vec4(Fogged(c + uEmission, vDist), base.a);
}
