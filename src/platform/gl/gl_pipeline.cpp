// Applies device state to OpenGL and issues the draws from one streaming vertex and one streaming index buffer.
#include "platform/gl/gl_pipeline.h"

#include "platform/gl/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace trevox {
namespace {

constexpr size_t kInitialVertexBytes = 4u << 20;
constexpr size_t kInitialIndexBytes = 1u << 20;
constexpr size_t kMaxProgramVariants = 64;
// Up to this many texels to a pixel a sprite is drawn from its top level alone: mip interpolation would blend
// in under a third of the next level, and a software rasterizer pays for every such blend.
constexpr float kNearOneToOne = 1.25f;

GLenum CompareToGl(uint32_t f) {
  switch (static_cast<CompareFunc>(f)) {
    case CompareFunc::Never: return GL_NEVER;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum BlendToGl(uint32_t b) {
  switch (static_cast<Blend>(b)) {
    case Blend::Zero: return GL_ZERO;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_ONE;
  }
}

GLenum FilterToGl(uint32_t filter) {
  return static_cast<TextureFilter>(filter) == TextureFilter::Point ||
                 static_cast<TextureFilter>(filter) == TextureFilter::None
             ? GL_NEAREST
             : GL_LINEAR;
}

GLenum MinFilterToGl(uint32_t min, uint32_t mip) {
  bool linear = FilterToGl(min) == GL_LINEAR;
  switch (static_cast<TextureFilter>(mip)) {
    case TextureFilter::None: return linear ? GL_LINEAR : GL_NEAREST;
    case TextureFilter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
}

struct Attribute {
  GLuint location;
  GLint size;  // GL_BGRA for packed ARGB colours
  GLenum type;
  size_t offset;
};

// Attribute locations: 0 position, 1 normal, 2 diffuse, 3 specular, 4 uv, 5 blend weights.
std::vector<Attribute> AttributesOf(VertexLayout layout) {
  switch (layout) {
    case VertexLayout::Screen:
      return {{0, 4, GL_FLOAT, 0}, {2, GL_BGRA, GL_UNSIGNED_BYTE, 16}, {3, GL_BGRA, GL_UNSIGNED_BYTE, 20},
              {4, 2, GL_FLOAT, 24}};
    case VertexLayout::ScreenNoSpecular:
      return {{0, 4, GL_FLOAT, 0}, {2, GL_BGRA, GL_UNSIGNED_BYTE, 16}, {4, 2, GL_FLOAT, 20}};
    case VertexLayout::Scene:
      return {{0, 3, GL_FLOAT, 0}, {1, 3, GL_FLOAT, 12}, {2, GL_BGRA, GL_UNSIGNED_BYTE, 24}, {4, 2, GL_FLOAT, 28}};
    case VertexLayout::Mesh:
      return {{0, 3, GL_FLOAT, 0}, {5, 3, GL_FLOAT, 12}, {1, 3, GL_FLOAT, 24}, {4, 2, GL_FLOAT, 36}};
  }
  return {};
}

// Whether stage 0 leaves alpha at exactly 1 everywhere, following the fragment shader's own rules: the texture and
// the diffuse colour are each known to be all 255 or not, the specular alpha is never relied on.
bool StageAlphaIsOne(const DrawState& state, bool textureOpaque, bool diffuseOpaque) {
  const bool textured = state.textures[0] != nullptr;
  const uint32_t colorOp = state.Get(0, TextureStageState::ColorOp);
  const uint32_t op = state.Get(0, TextureStageState::AlphaOp);
  const uint32_t arg1 = state.Get(0, TextureStageState::AlphaArg1), arg2 = state.Get(0, TextureStageState::AlphaArg2);
  constexpr uint32_t kDisable = 1, kSelect1 = 2, kSelect2 = 3, kModulate = 4, kModulate4x = 6, kAdd = 7;
  constexpr uint32_t kTexture = 2, kSpecular = 4;
  if (colorOp == kDisable) return diffuseOpaque;
  const bool missing = !textured && ((arg1 == kTexture && op != kSelect2) || (arg2 == kTexture && op != kSelect1));
  if (missing) return diffuseOpaque;
  auto one = [&](uint32_t arg) {
    if (arg == kTexture) return textureOpaque;
    return arg != kSpecular && diffuseOpaque;
  };
  if (op == kSelect1) return one(arg1);
  if (op == kSelect2) return one(arg2);
  if (op >= kModulate && op <= kModulate4x) return one(arg1) && one(arg2);
  if (op == kAdd) return one(arg1) || one(arg2);
  return diffuseOpaque;
}

// The alpha test as the fragment shader runs it, for one alpha value of 0 ... 255.
bool AlphaPasses(uint32_t func, uint32_t value, uint32_t ref) {
  switch (static_cast<CompareFunc>(func)) {
    case CompareFunc::Never: return false;
    case CompareFunc::Less: return value < ref;
    case CompareFunc::Equal: return value == ref;
    case CompareFunc::LessEqual: return value <= ref;
    case CompareFunc::Greater: return value > ref;
    case CompareFunc::NotEqual: return value != ref;
    case CompareFunc::GreaterEqual: return value >= ref;
    default: return true;
  }
}

bool IsScreenLayout(VertexLayout layout) {
  return layout == VertexLayout::Screen || layout == VertexLayout::ScreenNoSpecular;
}

}  // namespace

DrawFacts AnalyseDraw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices,
                      size_t indexCount) {
  DrawFacts facts;
  if (!IsScreenLayout(state.layout)) return facts;
  const size_t stride = LayoutSize(state.layout);
  const size_t count = vertexBytes / stride;
  const bool specular = state.layout == VertexLayout::Screen;
  bool depthZero = true, black = true, sameW = true, diffuseOpaque = true;
  float firstW = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* v = vertices + i * stride;
    float z, rhw;
    std::memcpy(&z, v + offsetof(ScreenVertex, z), sizeof z);
    std::memcpy(&rhw, v + offsetof(ScreenVertex, rhw), sizeof rhw);
    depthZero &= z == 0.0f;
    Color diffuse;
    std::memcpy(&diffuse, v + offsetof(ScreenVertex, diffuse), sizeof diffuse);
    diffuseOpaque &= (diffuse >> 24) == 0xFFu;
    if (i == 0) firstW = rhw;
    sameW &= rhw == firstW;
    if (specular) {
      Color c;
      std::memcpy(&c, v + offsetof(ScreenVertex, specular), sizeof c);
      black &= (c & 0x00FFFFFFu) == 0;
    }
  }
  facts.screenAtDepthZero = depthZero;
  facts.noSpecular = black;
  const Texture* texture = state.textures[0];
  facts.alphaOne = StageAlphaIsOne(state, texture && static_cast<const GlTexture*>(texture)->Opaque(), diffuseOpaque);
  if (texture == nullptr || !sameW || firstW <= 0.0f) return facts;
  // The texel rate of an affine triangle is one value over its whole area: its two screen-space gradients.
  const size_t uvAt = state.layout == VertexLayout::Screen ? offsetof(ScreenVertex, u)
                                                            : offsetof(ScreenVertexNoSpecular, u);
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  auto corner = [&](uint32_t index, float* p) {
    const uint8_t* v = vertices + static_cast<size_t>(index) * stride;
    std::memcpy(p, v, 2 * sizeof(float));
    std::memcpy(p + 2, v + uvAt, 2 * sizeof(float));
    p[2] *= tw;
    p[3] *= th;
  };
  const float limit = kNearOneToOne * kNearOneToOne;
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    float a[4], b[4], c[4];
    corner(indices[t], a);
    corner(indices[t + 1], b);
    corner(indices[t + 2], c);
    const float x1 = b[0] - a[0], y1 = b[1] - a[1], x2 = c[0] - a[0], y2 = c[1] - a[1];
    const float det = x1 * y2 - x2 * y1;
    if (det == 0.0f) continue;  // covers no pixel
    const float du1 = b[2] - a[2], du2 = c[2] - a[2], dv1 = b[3] - a[3], dv2 = c[3] - a[3];
    const float dudx = (du1 * y2 - du2 * y1) / det, dudy = (du2 * x1 - du1 * x2) / det;
    const float dvdx = (dv1 * y2 - dv2 * y1) / det, dvdy = (dv2 * x1 - dv1 * x2) / det;
    if (dudx * dudx + dvdx * dvdx > limit || dudy * dudy + dvdy * dvdy > limit) return facts;
  }
  facts.nearOneToOne = true;
  return facts;
}

GlPipeline::~GlPipeline() {
  if (!initialized_) return;
  for (const auto& [key, program] : variants_)
    if (program) glDeleteProgram(program);
  glDeleteVertexArrays(static_cast<GLsizei>(vaos_.size()), vaos_.data());
  GLuint buffers[] = {ubo_, vbo_, ibo_};
  glDeleteBuffers(3, buffers);
  glDeleteSamplers(1, &sampler_);
  if (program_) glDeleteProgram(program_);
}

bool GlPipeline::Init() {
  if (epoxy_gl_version() < 33) return false;
  // The all-purpose program proves the driver takes our shaders. With a program per kind of draw it is only the
  // fallback once too many kinds were seen, and a software driver holds megabytes per program it keeps.
  program_ = BuildFixedFunctionProgram();
  if (program_ == 0) return false;
  if (variantsOn_) {
    glUseProgram(0);
    glDeleteProgram(program_);
    program_ = 0;
  }
  currentProgram_ = program_;
  initialized_ = true;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0) maxTextureSize_ = static_cast<uint32_t>(maxSize);
  hasTexStorage_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  hasAnisotropy_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                   epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  if (hasAnisotropy_) {
    GLfloat maxAniso = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    maxAnisotropy_ = std::max<uint32_t>(1, static_cast<uint32_t>(maxAniso));
  }
  // A software rasterizer filters anisotropically at several times the cost of the rest of the frame: there the
  // device offers none, as a device without the capability would, and textures are filtered trilinearly.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                   std::strstr(renderer, "Software Rasterizer")))
    maxAnisotropy_ = 1;

  glGenBuffers(1, &ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, ubo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(GlUniformBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo_);

  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vboCapacity_ = kInitialVertexBytes;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
  glGenBuffers(1, &ibo_);
  iboCapacity_ = kInitialIndexBytes;

  glGenVertexArrays(static_cast<GLsizei>(vaos_.size()), vaos_.data());
  for (int l = 0; l < 4; ++l) {
    VertexLayout layout = static_cast<VertexLayout>(l);
    glBindVertexArray(vaos_[l]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (l == 0) glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
    for (const Attribute& a : AttributesOf(layout)) {
      glEnableVertexAttribArray(a.location);
      bool color = a.type == GL_UNSIGNED_BYTE;
      glVertexAttribPointer(a.location, a.size, a.type, color ? GL_TRUE : GL_FALSE,
                            static_cast<GLsizei>(LayoutSize(layout)), reinterpret_cast<const void*>(a.offset));
    }
  }
  applied_.layout = 3;

  glGenSamplers(1, &sampler_);
  glBindSampler(0, sampler_);
  glActiveTexture(GL_TEXTURE0);
  // Rows of ARGB texels are always whole 32-bit words.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return true;
}

void GlPipeline::SetViewport(uint32_t width, uint32_t height, uint32_t left, uint32_t bottom) {
  width_ = width;
  height_ = height;
  left_ = left;
  bottom_ = bottom;
  glViewport(static_cast<GLint>(left_), static_cast<GLint>(bottom_), static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  uniformsValid_ = false;
}

void GlPipeline::SetFlag(uint32_t cap, bool on, int* applied) {
  if (*applied == static_cast<int>(on)) return;
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
  *applied = on;
}

void GlPipeline::ApplyFixedState(const DrawState& s, const DrawFacts& facts) {
  // A test that passes everywhere and writes nothing is left out: the rasterizer then never reads the buffer.
  uint32_t zfunc = s.Get(RenderState::ZFunc);
  bool testPasses = zfunc == static_cast<uint32_t>(CompareFunc::Always) ||
                    (zfunc == static_cast<uint32_t>(CompareFunc::LessEqual) && facts.screenAtDepthZero);
  bool depthTest = s.Get(RenderState::ZEnable) != 0 && !(s.Get(RenderState::ZWriteEnable) == 0 && testPasses);
  SetFlag(GL_DEPTH_TEST, depthTest, &applied_.depthTest);
  int write = s.Get(RenderState::ZWriteEnable) != 0;
  if (applied_.depthWrite != write) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    applied_.depthWrite = write;
  }
  uint32_t func = s.Get(RenderState::ZFunc);
  if (applied_.depthFunc != func) {
    glDepthFunc(CompareToGl(func));
    applied_.depthFunc = func;
  }

  // Blending by source alpha with alpha 1 everywhere writes the source unchanged: the rasterizer then need not
  // read the pixels under the draw.
  const uint32_t src = s.Get(RenderState::SrcBlend), dst = s.Get(RenderState::DestBlend);
  const bool identityBlend = facts.alphaOne && src == static_cast<uint32_t>(Blend::SrcAlpha) &&
                             dst == static_cast<uint32_t>(Blend::InvSrcAlpha);
  SetFlag(GL_BLEND, s.Get(RenderState::AlphaBlendEnable) != 0 && !identityBlend, &applied_.blend);
  if (applied_.srcBlend != src || applied_.dstBlend != dst) {
    glBlendFunc(BlendToGl(src), BlendToGl(dst));
    applied_.srcBlend = src;
    applied_.dstBlend = dst;
  }

  // Direct3D names the winding that is culled as seen on screen; OpenGL names the front one.
  uint32_t cull = s.Get(RenderState::CullMode);
  SetFlag(GL_CULL_FACE, cull == static_cast<uint32_t>(Cull::CW) || cull == static_cast<uint32_t>(Cull::CCW),
          &applied_.cull);
  if (applied_.cullMode != cull && applied_.cull) {
    glFrontFace(cull == static_cast<uint32_t>(Cull::CCW) ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
    applied_.cullMode = cull;
  }
  uint32_t fill = s.Get(RenderState::FillMode);
  if (applied_.fill != fill) {
    GLenum mode = fill == static_cast<uint32_t>(Fill::Point)       ? GL_POINT
                  : fill == static_cast<uint32_t>(Fill::Wireframe) ? GL_LINE
                                                                   : GL_FILL;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    applied_.fill = fill;
  }
  SetFlag(GL_MULTISAMPLE, s.Get(RenderState::MultisampleAntialias) != 0, &applied_.multisample);
  SetFlag(GL_DITHER, s.Get(RenderState::DitherEnable) != 0, &applied_.dither);

  ApplySampler(s, facts);
  // The device lets only its own textures into the state.
  const auto* texture = static_cast<const GlTexture*>(s.textures[0]);
  BindTexture(texture ? texture->Name() : 0);
}

void GlPipeline::ApplySampler(const DrawState& s, const DrawFacts& facts) {
  uint32_t mag = s.Get(0, TextureStageState::MagFilter), min = s.Get(0, TextureStageState::MinFilter);
  uint32_t mip = facts.nearOneToOne ? static_cast<uint32_t>(TextureFilter::None) : s.Get(0, TextureStageState::MipFilter);
  GLenum magGl = FilterToGl(mag), minGl = MinFilterToGl(min, mip);
  if (applied_.magFilter != magGl) {
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magGl));
    applied_.magFilter = magGl;
  }
  if (applied_.minFilter != minGl) {
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minGl));
    applied_.minFilter = minGl;
  }
  if (!hasAnisotropy_) return;
  bool anisotropic = static_cast<TextureFilter>(min) == TextureFilter::Anisotropic ||
                     static_cast<TextureFilter>(mag) == TextureFilter::Anisotropic;
  uint32_t amount = anisotropic ? std::clamp<uint32_t>(s.Get(0, TextureStageState::MaxAnisotropy), 1, maxAnisotropy_) : 1;
  if (applied_.anisotropy != amount) {
    glSamplerParameterf(sampler_, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(amount));
    applied_.anisotropy = amount;
  }
}

void GlPipeline::BindTexture(uint32_t name) {
  if (applied_.texture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  applied_.texture = name;
}

void GlPipeline::UseProgram(const GlProgramKey& key) {
  auto it = variantsOn_ ? variants_.find(key) : variants_.end();
  uint32_t program = 0;
  if (it != variants_.end()) {
    program = it->second;
  } else if (variantsOn_ && variants_.size() < kMaxProgramVariants) {
    program = BuildProgram(&key);
    variants_.emplace(key, program);
  }
  if (program == 0) {
    if (program_ == 0) program_ = BuildFixedFunctionProgram();
    program = program_;
  }
  if (program != currentProgram_) {
    glUseProgram(program);
    currentProgram_ = program;
  }
}

void GlPipeline::ApplyUniforms(const DrawState& state, const DrawFacts& facts) {
  GlUniformBlock block;
  BuildUniformBlock(state, width_, height_, &block);
  // An alpha test that alpha 1 passes is no test at all.
  if (facts.alphaOne && block.pixelFlags[2] != 0 &&
      AlphaPasses(static_cast<uint32_t>(block.pixelFlags[2]), 255, static_cast<uint32_t>(block.pixelFlags[3])))
    block.pixelFlags[2] = 0;
  // Switches that cannot change what this draw shows are set to one value, so that fewer variants are built.
  GlProgramKey key = ProgramKeyOf(block);
  auto& k = key.switches;
  const bool lit = k[2] != 0, mesh = k[7] != 0;
  if (!lit) k[0] = k[3] = k[9] = 0;  // light count, colour vertex, normalize: read by the lighting alone
  if (!mesh) k[1] = 0;                // blend weights
  if (facts.noSpecular) k[kSwitchHasSpecular] = 0;
  if (!lit && k[kSwitchHasSpecular] == 0) k[kSwitchSpecular] = 0;  // the specular colour is black
  UseProgram(key);
  if (uniformsValid_ && std::memcmp(&block, &uniforms_, sizeof block) == 0) return;
  glBindBuffer(GL_UNIFORM_BUFFER, ubo_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
  uniforms_ = block;
  uniformsValid_ = true;
}

// Appends to a streaming buffer; when it is full the storage is orphaned so the driver never waits for the GPU.
size_t GlPipeline::Stream(uint32_t buffer, size_t* used, size_t* capacity, uint32_t target, const void* data,
                          size_t bytes, size_t align) {
  size_t offset = (*used + align - 1) / align * align;
  if (offset + bytes > *capacity) {
    while (bytes > *capacity) *capacity *= 2;
    glBufferData(target, static_cast<GLsizeiptr>(*capacity), nullptr, GL_STREAM_DRAW);
    offset = 0;
  }
  glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  *used = offset + bytes;
  return offset;
}

void GlPipeline::Draw(const DrawState& state, const uint8_t* vertices, size_t vertexBytes, const uint32_t* indices,
                      size_t indexCount) {
  if (indexCount == 0 || vertexBytes == 0) return;
  const DrawFacts facts = AnalyseDraw(state, vertices, vertexBytes, indices, indexCount);
  ApplyFixedState(state, facts);
  ApplyUniforms(state, facts);
  int layout = static_cast<int>(state.layout);
  if (applied_.layout != layout) {
    glBindVertexArray(vaos_[layout]);
    applied_.layout = layout;
  }
  size_t stride = LayoutSize(state.layout);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t vertexOffset = Stream(vbo_, &vboUsed_, &vboCapacity_, GL_ARRAY_BUFFER, vertices, vertexBytes, stride);
  size_t indexOffset = Stream(ibo_, &iboUsed_, &iboCapacity_, GL_ELEMENT_ARRAY_BUFFER, indices,
                              indexCount * sizeof(uint32_t), sizeof(uint32_t));
  glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(indexOffset), static_cast<GLint>(vertexOffset / stride));
}

void GlPipeline::Clear(bool target, bool depth, bool stencil, uint32_t color, float z, uint32_t stencilValue) {
  GLbitfield mask = 0;
  if (target) {
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 (color >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // A clear reaches the whole depth buffer whatever the write state of the draws.
    if (applied_.depthWrite != 1) {
      glDepthMask(GL_TRUE);
      applied_.depthWrite = 1;
    }
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // No draw reads the stencil buffer. Clearing it with the depth buffer, which shares its words, lets the
  // rasterizer write whole words instead of keeping the stencil bits of every pixel.
  if (stencil || depth) {
    glClearStencil(static_cast<GLint>(stencilValue));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

void GlPipeline::ReadPixels(uint32_t width, uint32_t height, std::vector<uint32_t>* out) {
  std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
  GLint framebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glReadPixels(static_cast<GLint>(left_), static_cast<GLint>(bottom_), static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  out->resize(rows.size());
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(out->data() + static_cast<size_t>(y) * width, rows.data() + static_cast<size_t>(height - 1 - y) * width,
                width * sizeof(uint32_t));
}

uint32_t GlPipeline::CreateTexture(uint32_t width, uint32_t height, uint32_t levels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  BindTexture(name);
  // Storage made level by level is first kept per level and copied into one chain at the first draw, so that
  // a picture briefly lives twice; storage made whole is allocated once.
  if (hasTexStorage_) {
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), GL_RGBA8, static_cast<GLsizei>(width),
                   static_cast<GLsizei>(height));
  } else {
    for (uint32_t l = 0; l < levels; ++l) {
      GLsizei w = std::max<GLsizei>(1, static_cast<GLsizei>(width >> l));
      GLsizei h = std::max<GLsizei>(1, static_cast<GLsizei>(height >> l));
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   nullptr);
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  return name;
}

void GlPipeline::UploadLevel(uint32_t name, uint32_t level, uint32_t width, uint32_t height, const uint32_t* texels) {
  BindTexture(name);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(width),
                  static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
}

void GlPipeline::DeleteTexture(uint32_t name) {
  if (applied_.texture == name) applied_.texture = ~0u;
  GLuint n = name;
  glDeleteTextures(1, &n);
}

}  // namespace trevox
