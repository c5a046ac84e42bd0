/*
 * Keeps shader source as string constants, in vertex and fragment stages that are matched by the
 * names of their in and out variables. The lit pair shades surfaces, the position-only vertex
 * stage serves both the depth and the decal fragment stages, and the flat and blit pairs stand
 * alone. Stages that read a mesh share attribute locations (0 position, 1 normal, 2 texture
 * coordinates, 3 colour), so one vertex layout fits them. The blit reads no attributes: vertices
 * 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the screen. Decals
 * read scene depth, so the surfaces they paint must be drawn earlier.
 */
#pragma once
// The GLSL programs of the scene (GLSL 3.30 core). Internal to engine/window.

namespace engine::shaders {

// The lit fragment shader cannot see this constant: its three light arrays and its loop spell out
// 8 themselves. Change them all together, since with a larger value here alone the shader would
// still stop after its eighth light.
constexpr int kMaxLights = 8;  // nearest lights per draw

// Meshes and terrains: "_Color" x "_MainTex", two texture layers over it, specular and rim colours;
// directional, point and spot lights; the main directional light's shadow. Terrains blend up to four
// splat layers per pass (uTerrain), passes after the first adding on.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

// Point and spot light fades as the square of 1 - (distance / range)², clamped at 0: at half the
// range 0.75² = 0.5625 is left, at the full range nothing. A spot is at full strength a quarter of
// the way, in cosine, from its edge to its axis: with an edge cosine of 0.8, from 0.85 on. Shadows
// average nine lookups, with a small depth offset against surfaces shading themselves; points
// outside the map count as lit. Mesh tiling multiplies the coordinates, but terrain tiling divides
// world distances, so there xy is a tile's size and must not be zero.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform int uLayerMask;
uniform sampler2D uLayer1Tex;
uniform vec4 uLayer1ST;
uniform sampler2D uLayer2Tex;
uniform vec4 uLayer2ST;
uniform vec4 uSpecularColor;
uniform vec4 uRimColor;
uniform float uGlossiness;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz: where the light shines, w: cosine of half the spot angle
uniform vec4 uLightColor[8];      // rgb times intensity, w: range
uniform int uShadowLight;         // index of the light with the shadow map, -1 none
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uTerrain;
uniform sampler2D uSplat;
uniform sampler2D uTerrainLayer0;
uniform sampler2D uTerrainLayer1;
uniform sampler2D uTerrainLayer2;
uniform sampler2D uTerrainLayer3;
uniform vec4 uTerrainST[4];
uniform int uTerrainLayers;
uniform vec2 uTerrainSize;
uniform vec3 uTerrainOrigin;
out vec4 fragColor;

float shadowAt() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
  return sum / 9.0;
}

vec4 albedo() {
  if (uTerrain != 0) {
    vec2 cell = (vWorld.xz - uTerrainOrigin.xz) / uTerrainSize;
    vec4 w = texture(uSplat, cell);
    vec2 local = vWorld.xz - uTerrainOrigin.xz;
    // Samplers cannot be picked by a loop index in GLSL 3.30: the four layers are spelt out.
    vec3 c = texture(uTerrainLayer0, local / uTerrainST[0].xy + uTerrainST[0].zw).rgb * w[0];
    if (uTerrainLayers > 1) c += texture(uTerrainLayer1, local / uTerrainST[1].xy + uTerrainST[1].zw).rgb * w[1];
    if (uTerrainLayers > 2) c += texture(uTerrainLayer2, local / uTerrainST[2].xy + uTerrainST[2].zw).rgb * w[2];
    if (uTerrainLayers > 3) c += texture(uTerrainLayer3, local / uTerrainST[3].xy + uTerrainST[3].zw).rgb * w[3];
    return vec4(c, 1.0);
  }
  vec4 c = uColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw) * vColor;
  if ((uLayerMask & 1) != 0) {
    vec4 l = texture(uLayer1Tex, vUv * uLayer1ST.xy + uLayer1ST.zw);
    c.rgb = mix(c.rgb, l.rgb, l.a);
  }
  if ((uLayerMask & 2) != 0) {
    vec4 l = texture(uLayer2Tex, vUv * uLayer2ST.xy + uLayer2ST.zw);
    c.rgb = mix(c.rgb, l.rgb, l.a);
  }
  return c;
}

void main() {
  vec4 base = albedo();
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 diffuse = uAmbient;
  vec3 specular = vec3(0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 l;
    float attenuation = 1.0;
    int type = int(uLightPosition[i].w + 0.5);
    if (type == 0) {
      l = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      float range = uLightColor[i].w;
      l = d / max(dist, 1e-4);
      float k = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
      attenuation = k * k;
      if (type == 2) {
        float c = dot(-l, uLightDirection[i].xyz);
        float outer = uLightDirection[i].w;
        attenuation *= clamp((c - outer) / max(1.0 - outer, 1e-4) * 4.0, 0.0, 1.0);
      }
    }
    if (i == uShadowLight) attenuation *= shadowAt();
    float ndl = max(dot(n, l), 0.0);
    vec3 light = uLightColor[i].rgb * attenuation;
    diffuse += light * ndl;
    if (ndl > 0.0) specular += light * pow(max(dot(n, normalize(l + v)), 0.0), uGlossiness);
  }
  vec3 rim = uRimColor.rgb * uRimColor.a * pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec3 color = base.rgb * diffuse + uSpecularColor.rgb * uSpecularColor.a * specular + rim;
  fragColor = vec4(color, base.a);
}
)";

// Positions only: the shadow map's depth and the decals' boxes.
inline constexpr const char* kPositionVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";
// Writes no colour: the depth test stores the depth by itself. The lit shader's shadowAt compares
// against such a map and does the step from -1..1 to 0..1 itself, so uShadowMatrix must be the
// plain view-projection the map was drawn with, without that step built in.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Decals: a box drawn over the scene; each pixel's surface point, from the depth, is painted with the
// decal's material when it lies inside the box.
inline constexpr const char* kDecalFragment = R"(#version 330 core
uniform sampler2D uDepth;
uniform mat4 uInverseViewProjection;
uniform mat4 uWorldToDecal;  // into the unit box centred at the origin
uniform vec4 uViewport;      // x, y, width, height in target pixels
uniform vec2 uTargetSize;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform float uFade;
out vec4 fragColor;
void main() {
  vec2 uv = gl_FragCoord.xy / uTargetSize;
  float depth = texture(uDepth, uv).r;
  if (depth >= 1.0) discard;
  vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
  vec4 world = uInverseViewProjection * vec4(ndc, depth * 2.0 - 1.0, 1.0);
  world /= world.w;
  vec3 p = (uWorldToDecal * world).xyz;
  if (any(greaterThan(abs(p), vec3(0.5)))) discard;
  vec4 c = uColor * texture(uMainTex, (p.xy + 0.5) * uMainST.xy + uMainST.zw);
  fragColor = vec4(c.rgb, c.a * uFade);
}
)";

// Flat colour (outlines, particles' quads), with a texture.
inline constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uExtrude;  // outline width in pixels (0: none)
uniform vec2 uPixel;     // 2 / viewport size
uniform vec3 uCentre;    // outlines grow away from this world point, as seen on the screen
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 clip = uViewProjection * (uModel * vec4(aPosition, 1.0));
  if (uExtrude > 0.0) {
    vec4 c = uViewProjection * vec4(uCentre, 1.0);
    vec2 dir = (clip.xy / clip.w - c.xy / c.w) / uPixel;
    if (dot(dir, dir) > 1e-6) clip.xy += normalize(dir) * uPixel * uExtrude * clip.w;
  }
  gl_Position = clip;
  vUv = aUv;
  vColor = aColor;
}
)";
// The colour is a product of three, so a draw without a texture or vertex colours of its own needs
// white for both, or uColor comes out changed. For round particles r is 0 at the quad's centre and
// 1 at the middle of each side: alpha is whole up to r = 0.5, half at 0.75 and zero from 1 on,
// which clears the corners. This holds only if the texture coordinates run from 0 to 1 across the
// quad.
inline constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uRound;  // particles: a soft disc
out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor * texture(uMainTex, vUv);
  if (uRound != 0) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp((1.0 - r) * 2.0, 0.0, 1.0);
  }
  fragColor = c;
}
)";

// The scene image onto the screen, blurred or not.
inline constexpr const char* kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 2.0, (gl_VertexID >> 1) * 2.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Blurs along one direction per pass, so a blur both ways takes two passes, the second reading the
// first's result with uStep turned. Nine texels are read: the centre and four to each side, with
// mirrored weights. The centre weight plus twice the other four comes to 1 (0.227 + 2 x 0.3865),
// so brightness is kept; new weights must keep that sum. For an image 960 wide, a horizontal step
// is (1/960, 0). Either way alpha is written as 1, whatever the scene image holds.
inline constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;  // one texel along the blur's direction; zero: a plain copy
out vec4 fragColor;
void main() {
  if (uStep == vec2(0.0)) {
    fragColor = vec4(texture(uImage, vUv).rgb, 1.0);
    return;
  }
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uImage, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uImage, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uImage, vUv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::shaders
