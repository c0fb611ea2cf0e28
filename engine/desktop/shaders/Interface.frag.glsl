in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaClip;  // fragments at or under it are not drawn (-1: all are)
out vec4 oColor;
void main() {
    oColor = texture(uTex, vUv) * vColor;
    if (oColor.a <= uAlphaClip) discard;
}
