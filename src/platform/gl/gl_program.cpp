// The fixed-function pipeline as GLSL: transform and vertex blending, Direct3D lighting, stage 0, alpha test;
// built once with every switch read from the uniform block and once per kind of draw with the switches fixed.
#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>

#include "core/app_log.h"
#include "platform/gl/gl_math.h"

namespace trevox {
namespace {

// Compile puts this text into both stages, which must declare the block identically to link. Its
// order and types have to stay in step with GlUniformBlock. Every member is built from
// four-component vectors, so std140 adds no gaps between them; that is why materialPower takes a
// whole vec4 for the one value in x.
constexpr const char* kBlockSource = R"(
layout(std140) uniform DeviceBlock {
  mat4 worldView[4];
  mat4 normalMatrix[4];
  mat4 projection;
  vec4 screen;
  vec4 materialDiffuse;
  vec4 materialAmbient;
  vec4 materialSpecular;
  vec4 materialEmissive;
  vec4 ambientLight;
  vec4 lightToward[8];
  vec4 lightDiffuse[8];
  vec4 lightSpecular[8];
  vec4 lightAmbient[8];
  ivec4 vertexFlags;
  ivec4 layoutFlags;
  ivec4 pixelFlags;
  ivec4 stageColor;
  ivec4 stageAlpha;
  vec4 materialPower;
};
)";

// Matrices arrive in their row-major, row-vector form; read column-major by GLSL, M * v is then v x M.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aTexCoord;
layout(location = 5) in vec3 aWeights;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;

vec3 unitOrZero(vec3 v) {
  float len = length(v);
  return len > 0.0 ? v / len : v;
}

void light(vec3 pos, vec3 normal, vec4 vertexDiffuse, vec4 vertexSpecular) {
  bool fromVertex = K_COLOR_VERTEX != 0;
  vec4 matDiffuse = (fromVertex && K_HAS_DIFFUSE != 0) ? vertexDiffuse : materialDiffuse;
  vec4 matSpecular = (fromVertex && K_HAS_SPECULAR != 0) ? vertexSpecular : materialSpecular;
  vec3 n = K_NORMALIZE != 0 ? unitOrZero(normal) : normal;
  vec3 toEye = unitOrZero(-pos);
  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
  vec3 ambient = ambientLight.rgb;
  for (int i = 0; i < K_LIGHTS; ++i) {
    vec3 toLight = lightToward[i].xyz;
    float nl = dot(n, toLight);
    ambient += lightAmbient[i].rgb;
    if (nl <= 0.0) continue;
    diffuse += lightDiffuse[i].rgb * nl;
    if (K_SPECULAR != 0) {
      float nh = dot(n, unitOrZero(toLight + toEye));
      if (nh > 0.0) specular += lightSpecular[i].rgb * pow(nh, materialPower.x);
    }
  }
  vec3 color = materialEmissive.rgb + materialAmbient.rgb * ambient + matDiffuse.rgb * diffuse;
  vDiffuse = vec4(clamp(color, 0.0, 1.0), clamp(matDiffuse.a, 0.0, 1.0));
  vSpecular = vec4(clamp(matSpecular.rgb * specular, 0.0, 1.0), 0.0);
}

void main() {
  vTexCoord = aTexCoord;
  vec4 vertexDiffuse = K_HAS_DIFFUSE != 0 ? aDiffuse : vec4(1.0);
  vec4 vertexSpecular = K_HAS_SPECULAR != 0 ? aSpecular : vec4(0.0);
  if (K_SCREEN != 0) {
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2((aPosition.x + screen.z) * screen.x - 1.0, 1.0 - (aPosition.y + screen.w) * screen.y);
    gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0) * w;
    vDiffuse = vertexDiffuse;
    vSpecular = vertexSpecular;
    return;
  }
  int weights = K_MESH != 0 ? clamp(K_WEIGHTS, 0, 3) : 0;
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec3 pos = vec3(0.0);
  vec3 normal = vec3(0.0);
  float rest = 1.0;
  for (int i = 0; i < weights; ++i) {
    float wi = aWeights[i];
    rest -= wi;
    pos += wi * (worldView[i] * p).xyz;
    normal += wi * (mat3(normalMatrix[i]) * aNormal);
  }
  pos += rest * (worldView[weights] * p).xyz;
  normal += rest * (mat3(normalMatrix[weights]) * aNormal);
  vec4 clip = projection * vec4(pos, 1.0);
  clip.z = 2.0 * clip.z - clip.w;
  clip.xy += vec2(screen.z * screen.x, -screen.w * screen.y) * clip.w;
  gl_Position = clip;
  if (K_LIGHTING != 0) {
    light(pos, normal, vertexDiffuse, vertexSpecular);
  } else {
    vDiffuse = vertexDiffuse;
    vSpecular = vertexSpecular;
  }
}
)";

// Operations without a case in stageOp yield the diffuse colour, and so do arguments other than 2
// and 4. Colour operation 1 skips the stage, alpha included. Specular is added after the stage and
// before the alpha test, and leaves alpha alone. The test rounds alpha to a whole number from 0 to
// 255, so equality with the reference is exact: 0.5 becomes floor(127.5 + 0.5) = 128.
constexpr const char* kFragmentSource = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 fragColor;
uniform sampler2D texture0;

vec4 stageArg(int arg, vec4 tex) {
  if (arg == 2) return tex;
  if (arg == 4) return vSpecular;
  return vDiffuse;
}

vec4 stageOp(int op, vec4 a1, vec4 a2) {
  if (op == 2) return a1;
  if (op == 3) return a2;
  if (op == 4) return a1 * a2;
  if (op == 5) return min(a1 * a2 * 2.0, 1.0);
  if (op == 6) return min(a1 * a2 * 4.0, 1.0);
  if (op == 7) return min(a1 + a2, 1.0);
  return vDiffuse;
}

bool passes(int func, float value, float ref) {
  if (func == 1) return false;
  if (func == 2) return value < ref;
  if (func == 3) return value == ref;
  if (func == 4) return value <= ref;
  if (func == 5) return value > ref;
  if (func == 6) return value != ref;
  if (func == 7) return value >= ref;
  return true;
}

// Without a texture, an operation that reads the texture passes the current colour through instead.
bool readsMissingTexture(int op, int arg1, int arg2) {
  if (K_TEXTURED != 0) return false;
  return (arg1 == 2 && op != 3) || (arg2 == 2 && op != 2);
}

void main() {
  vec4 tex = K_TEXTURED != 0 ? texture(texture0, vTexCoord) : vec4(1.0);
  vec4 color = vDiffuse;
  if (K_COLOR_OP != 1) {
    if (!readsMissingTexture(K_COLOR_OP, K_COLOR_ARG1, K_COLOR_ARG2))
      color.rgb = stageOp(K_COLOR_OP, stageArg(K_COLOR_ARG1, tex), stageArg(K_COLOR_ARG2, tex)).rgb;
    if (!readsMissingTexture(K_ALPHA_OP, K_ALPHA_ARG1, K_ALPHA_ARG2))
      color.a = stageOp(K_ALPHA_OP, stageArg(K_ALPHA_ARG1, tex), stageArg(K_ALPHA_ARG2, tex)).a;
  }
  if (K_SPECULAR != 0) color.rgb = min(color.rgb + vSpecular.rgb, 1.0);
  if (K_ALPHA_FUNC != 0 && !passes(K_ALPHA_FUNC, floor(color.a * 255.0 + 0.5), float(pixelFlags.w))) discard;
  fragColor = color;
}
)";

void CopyMatrix(const Matrix& m, float* out) { std::memcpy(out, m.m, sizeof m.m); }

// Copies by component, so red lands in x whatever the member order of ColorValue.
void CopyColor(const ColorValue& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// The names the shaders read their switches by, with where the all-purpose program finds them.
constexpr const char* kSwitchNames[kProgramSwitchCount] = {
    "K_LIGHTS",     "K_WEIGHTS",    "K_LIGHTING",   "K_COLOR_VERTEX", "K_SCREEN",     "K_HAS_DIFFUSE",
    "K_HAS_SPECULAR", "K_MESH",     "K_SPECULAR",   "K_NORMALIZE",    "K_ALPHA_FUNC", "K_COLOR_OP",
    "K_COLOR_ARG1", "K_COLOR_ARG2", "K_ALPHA_OP",   "K_ALPHA_ARG1",   "K_ALPHA_ARG2", "K_TEXTURED"};
// Entry i here, entry i of kSwitchNames and entry i of the list in ProgramKeyOf must mean the same
// switch. Entry 10, for instance, is K_ALPHA_FUNC, pixelFlags.z and pixelFlags[2]. A mismatch
// would still compile, but variants would draw differently from the all-purpose program.
constexpr const char* kSwitchUniforms[kProgramSwitchCount] = {
    "vertexFlags.x", "vertexFlags.y", "vertexFlags.z", "vertexFlags.w", "layoutFlags.x", "layoutFlags.y",
    "layoutFlags.z", "layoutFlags.w", "pixelFlags.x",  "pixelFlags.y",  "pixelFlags.z",  "stageColor.x",
    "stageColor.y",  "stageColor.z",  "stageColor.w",  "stageAlpha.x",  "stageAlpha.y",  "stageAlpha.z"};

// Fixed switches become constants, so the compiler drops every branch the draw does not take.
std::string SwitchPrologue(const GlProgramKey* key) {
  std::string text;
  for (size_t i = 0; i < kProgramSwitchCount; ++i) {
    text += "#define ";
    text += kSwitchNames[i];
    text += ' ';
    // With a key whose first switch is 2 the line reads "#define K_LIGHTS 2"; without a key it
    // reads "#define K_LIGHTS vertexFlags.x", and the shader looks the value up at run time.
    text += key ? std::to_string(key->switches[i]) : kSwitchUniforms[i];
    text += '\n';
  }
  return text;
}

// The #version line has to come first in the source, and the prologue before the body that uses
// its macros. Returns a shader the caller must delete, or 0 after logging the error.
uint32_t Compile(GLenum type, const std::string& prologue, const char* body) {
  std::string source = std::string("#version 330 core\n") + kBlockSource + prologue + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    LogFormat(0, "OpenGL shader compilation failed: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Packs the enabled lights at the front, because the shader loops from 0 to the count without
// testing for gaps: with lights 0 and 3 enabled, they fill slots 0 and 1 and the count is 2. The
// shader's arrays have 8 slots, so kMaxLights must not exceed that.
void FillLights(const DrawState& state, GlUniformBlock* out) {
  int count = 0;
  const Matrix& view = state.Get(TransformType::View);
  for (uint32_t i = 0; i < kMaxLights; ++i) {
    if (!state.lightEnabled[i]) continue;
    const Light& l = state.lights[i];
    // Light directions are given in the world and lit against view-space normals.
    Vec3 toward = glmath::NormalizeOrZero(glmath::TransformDirection(Vec3{-l.direction.x, -l.direction.y,
                                                                          -l.direction.z}, view));
    // The direction was negated because the shader wants the way towards the light: one shining
    // along (0, -1, 0) is stored, before the view transform, as (0, 1, 0). A positive dot product
    // with the normal then means a lit surface.
    out->lightToward[count][0] = toward.x;
    out->lightToward[count][1] = toward.y;
    out->lightToward[count][2] = toward.z;
    CopyColor(l.diffuse, out->lightDiffuse[count]);
    CopyColor(l.specular, out->lightSpecular[count]);
    CopyColor(l.ambient, out->lightAmbient[count]);
    ++count;
  }
  out->vertexFlags[0] = count;
}

// Unpacks alpha from the top byte, then red, green and blue: 0xFF804020 gives alpha 1, red 0.502,
// green 0.251 and blue 0.125.
ColorValue FromArgb(uint32_t c) {
  return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}

}  // namespace

// Fills the values for both kinds of program. The all-purpose one reads its switches from this
// block, while ProgramKeyOf copies the same switches into the key of a variant, so whatever is
// settled here holds for both.
void BuildUniformBlock(const DrawState& state, uint32_t width, uint32_t height, GlUniformBlock* out) {
  // Clearing first gives unused light slots and spare components a fixed value, so equal state
  // yields equal bytes. It also leaves the light count at 0 while lighting is off, and enabling or
  // disabling lights then does not change the program key.
  std::memset(out, 0, sizeof *out);
  const Matrix& view = state.Get(TransformType::View);
  for (int i = 0; i < 4; ++i) {
    // Vectors are rows, so the world matrix comes first in the product. The shader blends with as
    // many matrices as there are weights plus one, which takes the remainder: weights 0.5 and 0.3
    // leave 0.2 for matrix 2.
    Matrix worldView = glmath::Multiply(state.Get(WorldMatrix(i)), view);
    CopyMatrix(worldView, out->worldView[i]);
    CopyMatrix(glmath::NormalMatrix(worldView), out->normalMatrix[i]);
  }
  CopyMatrix(state.Get(TransformType::Projection), out->projection);
  // Scales pixels to OpenGL's range from -1 to 1: at width 800 the factor is 0.0025, so x = 400
  // maps to 400 * 0.0025 - 1 = 0, the shift aside. A zero size gives 0 instead of a division by
  // zero.
  out->screen[0] = width > 0 ? 2.0f / width : 0.0f;
  out->screen[1] = height > 0 ? 2.0f / height : 0.0f;
  // A shift in pixels. The shader adds it to pre-transformed positions directly; for others it
  // scales it to clip space and multiplies by w, so that it survives the perspective divide. There
  // y is subtracted, since pixel rows run downwards and clip space upwards.
  out->screen[2] = kPixelShift;
  out->screen[3] = kPixelShift;
  CopyColor(state.material.diffuse, out->materialDiffuse);
  CopyColor(state.material.ambient, out->materialAmbient);
  CopyColor(state.material.specular, out->materialSpecular);
  CopyColor(state.material.emissive, out->materialEmissive);
  out->materialPower[0] = state.material.power;
  CopyColor(FromArgb(state.Get(RenderState::Ambient)), out->ambientLight);
  bool lighting = state.Get(RenderState::Lighting) != 0;
  if (lighting) FillLights(state, out);

  VertexLayout layout = state.layout;
  bool screen = layout == VertexLayout::Screen || layout == VertexLayout::ScreenNoSpecular;
  // Stored as set; the shader clamps it to 0 to 3, which keeps the index of the last matrix within
  // the four of worldView, and ignores it for layouts other than Mesh.
  out->vertexFlags[1] = static_cast<int32_t>(state.Get(RenderState::VertexBlend));
  // Pre-transformed vertices are not lit, whatever the render state says; the shader returns
  // before lighting for them, too.
  out->vertexFlags[2] = lighting && !screen ? 1 : 0;
  out->vertexFlags[3] = state.Get(RenderState::ColorVertex) != 0 ? 1 : 0;
  out->layoutFlags[0] = screen ? 1 : 0;
  // Mesh vertices count as having no diffuse colour: the shader takes white for them, or the
  // material's colour when lit.
  out->layoutFlags[1] = layout != VertexLayout::Mesh ? 1 : 0;
  // The other layouts have black specular in the shader, or the material's specular when lit.
  out->layoutFlags[2] = layout == VertexLayout::Screen ? 1 : 0;
  out->layoutFlags[3] = layout == VertexLayout::Mesh ? 1 : 0;
  out->pixelFlags[0] = state.Get(RenderState::SpecularEnable) != 0 ? 1 : 0;
  out->pixelFlags[1] = state.Get(RenderState::NormalizeNormals) != 0 ? 1 : 0;
  // 0 stands for a disabled test, which lets one switch carry both the enable state and the
  // function.
  out->pixelFlags[2] =
      state.Get(RenderState::AlphaTestEnable) != 0 ? static_cast<int32_t>(state.Get(RenderState::AlphaFunc)) : 0;
  // The reference is not among the switches: variants read it from the block as well, so a changed
  // reference needs no new program.
  out->pixelFlags[3] = static_cast<int32_t>(state.Get(RenderState::AlphaRef) & 0xFF);
  out->stageColor[0] = static_cast<int32_t>(state.Get(0, TextureStageState::ColorOp));
  out->stageColor[1] = static_cast<int32_t>(state.Get(0, TextureStageState::ColorArg1));
  out->stageColor[2] = static_cast<int32_t>(state.Get(0, TextureStageState::ColorArg2));
  out->stageColor[3] = static_cast<int32_t>(state.Get(0, TextureStageState::AlphaOp));
  out->stageAlpha[0] = static_cast<int32_t>(state.Get(0, TextureStageState::AlphaArg1));
  out->stageAlpha[1] = static_cast<int32_t>(state.Get(0, TextureStageState::AlphaArg2));
  // Without a texture the shader skips operations that would read it: texture times diffuse then
  // leaves the plain diffuse colour, not a product with white.
  out->stageAlpha[2] = state.textures[0] != nullptr ? 1 : 0;
}

// Takes a block already filled by BuildUniformBlock. Matrices, colours and the alpha reference
// stay out of the key, so draws that differ in those alone share a program.
GlProgramKey ProgramKeyOf(const GlUniformBlock& block) {
  GlProgramKey key;
  const int32_t* from[kProgramSwitchCount] = {
      &block.vertexFlags[0], &block.vertexFlags[1], &block.vertexFlags[2], &block.vertexFlags[3],
      &block.layoutFlags[0], &block.layoutFlags[1], &block.layoutFlags[2], &block.layoutFlags[3],
      &block.pixelFlags[0],  &block.pixelFlags[1],  &block.pixelFlags[2],  &block.stageColor[0],
      &block.stageColor[1],  &block.stageColor[2],  &block.stageColor[3],  &block.stageAlpha[0],
      &block.stageAlpha[1],  &block.stageAlpha[2]};
  for (size_t i = 0; i < kProgramSwitchCount; ++i) key.switches[i] = *from[i];
  return key;
}

uint32_t BuildFixedFunctionProgram() { return BuildProgram(nullptr); }

// Returns a linked program the caller owns, or 0 with the shaders and program released. A null key
// builds the all-purpose program. On success the new program is left in use, so a caller that
// remembers the current program has to account for that.
uint32_t BuildProgram(const GlProgramKey* key) {
  std::string prologue = SwitchPrologue(key);
  GLuint vs = Compile(GL_VERTEX_SHADER, prologue, kVertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prologue, kFragmentSource);
  // Both stages are compiled before this check, so one run logs the errors of both. Either may
  // have succeeded alone and needs deleting.
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached lives as long as its program, compiled form and all; the link no longer needs it.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  // The link status belongs to the program, so detaching and deleting the shaders beforehand does
  // not affect it.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
    LogFormat(0, "OpenGL program link failed: %s", info);
    glDeleteProgram(program);
    return 0;
  }
  GLuint block = glGetUniformBlockIndex(program, "DeviceBlock");
  // The uniform buffer has to be bound at index 0 for the block to be read. The index is valid
  // even in a variant that uses few members, because a std140 block stays active whether
  // referenced or not.
  glUniformBlockBinding(program, block, 0);
  // glUniform1i writes to the program in use, so this has to come before the sampler is set to
  // texture unit 0.
  glUseProgram(program);
  // A variant that never samples has no sampler uniform left.
  GLint sampler = glGetUniformLocation(program, "texture0");
  if (sampler >= 0) glUniform1i(sampler, 0);
  return program;
}

}  // namespace trevox
