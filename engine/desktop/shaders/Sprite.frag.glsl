in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTex;
uniform int uAdditive;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (FogOn()) {
        // Additive light fades out; blended colour fades to the fog.
        if (uAdditive == 1) c.rgb *= FogVisibility(vDist); else c.rgb = Fogged(c.rgb, vDist);
    }
    oColor = c;
}
