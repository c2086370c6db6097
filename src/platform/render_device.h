// The render device: a fixed-function 3D device in the Direct3D 8 style that every drawing call of the game goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math3d.h"

namespace trevox {

// Status codes in the platform's result-code style: negative is failure, 0 success.
using Status = int32_t;
constexpr Status kOk = 0;
constexpr Status kFail = static_cast<Status>(0x80004005u);
constexpr Status kInvalidCall = static_cast<Status>(0x8876086Cu);
constexpr Status kOutOfMemory = static_cast<Status>(0x8007000Eu);
constexpr Status kOutOfVideoMemory = static_cast<Status>(0x8876017Cu);
constexpr Status kDeviceLost = static_cast<Status>(0x88760868u);
constexpr Status kDeviceNotReset = static_cast<Status>(0x88760869u);
constexpr Status kInvalidArgument = static_cast<Status>(0x80070057u);
inline bool Failed(Status s) { return s < 0; }

// Colour as 32-bit ARGB.
using Color = uint32_t;

enum class RenderState {
  ZEnable,            // depth test: 0 off, 1 on
  ZWriteEnable,       // 0/1
  ZFunc,              // CompareFunc
  Lighting,           // 0/1
  ColorVertex,        // use per-vertex diffuse as the material's diffuse and ambient source
  SpecularEnable,     // 0/1
  NormalizeNormals,   // 0/1
  DitherEnable,       // 0/1
  EdgeAntialias,      // 0/1
  MultisampleAntialias,  // 0/1
  AlphaBlendEnable,   // 0/1
  SrcBlend,           // Blend
  DestBlend,          // Blend
  AlphaTestEnable,    // 0/1
  AlphaRef,           // 0..255
  AlphaFunc,          // CompareFunc
  CullMode,           // Cull
  FillMode,           // Fill
  StencilEnable,      // 0/1
  Clipping,           // 0/1
  ClipPlaneEnable,    // bit mask
  FogEnable,          // 0/1
  VertexBlend,        // 0 disabled, 1..3 weights (1..3 blend weights, 2..4 matrices)
  SoftwareVertexProcessing,  // 0/1
  Ambient,            // ambient light colour, ARGB
  Count
};

enum class CompareFunc : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class Blend : uint32_t { Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha };
enum class Cull : uint32_t { None = 1, CW, CCW };
enum class Fill : uint32_t { Point = 1, Wireframe, Solid };

enum class TextureStageState {
  ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2,
  MagFilter, MinFilter, MipFilter, MaxAnisotropy, TexCoordIndex, TextureTransformFlags,
  Count
};
enum class TextureOp : uint32_t { Disable = 1, SelectArg1, SelectArg2, Modulate, Modulate2x, Modulate4x, Add };
enum class TextureArg : uint32_t { Diffuse = 0, Current = 1, Texture = 2, Specular = 4 };
enum class TextureFilter : uint32_t { None = 0, Point, Linear, Anisotropic };

enum class TransformType { View, Projection, World0, World1, World2, World3 };
constexpr TransformType World = TransformType::World0;
inline TransformType WorldMatrix(int i) { return static_cast<TransformType>(static_cast<int>(TransformType::World0) + i); }

struct ColorValue { float r = 0, g = 0, b = 0, a = 0; };

struct Light {  // directional lights only: the game uses no other kind
  ColorValue diffuse, specular, ambient;
  Vec3 position, direction;
  float range = 1000.0f;
};

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0.0f;
};

// Vertex layouts the game draws with.
struct ScreenVertex {  // already transformed: x, y in pixels, z depth, rhw 1/w
  float x, y, z, rhw;
  Color diffuse;
  Color specular;
  float u, v;
};
struct ScreenVertexNoSpecular {  // the overlay font's layout
  float x, y, z, rhw;
  Color diffuse;
  float u, v;
};
struct SceneVertex {  // position, normal, diffuse, one uv pair
  Vec3 position;
  Vec3 normal;
  Color diffuse;
  float u, v;
};
struct MeshVertex {  // model vertices: up to three blend weights (the fourth matrix takes 1 - sum)
  Vec3 position;
  float weights[3];
  Vec3 normal;
  float u, v;
};
enum class VertexLayout { Screen, ScreenNoSpecular, Scene, Mesh };

// A texture with its full mip chain, in ARGB8 texels.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual uint32_t Width() const = 0;
  virtual uint32_t Height() const = 0;
  virtual uint32_t Levels() const = 0;
  // Replaces one mip level; texels are ARGB (0xAARRGGBB) rows from the top.
  virtual Status SetLevel(uint32_t level, const uint32_t* texels) = 0;
};

struct DeviceCaps {
  uint32_t maxTextureWidth = 4096, maxTextureHeight = 4096;
  uint32_t maxAnisotropy = 16;
  uint32_t maxVertexBlendMatrices = 4;
  bool hardwareTransformAndLight = true;
  bool pureDevice = false;
};

// What the device reports when asked whether it can draw.
enum class DeviceState { Usable, Lost, CanReset };

struct PresentParams {
  uint32_t backBufferWidth = 0, backBufferHeight = 0;
  uint32_t backBufferFormat = 0;
  bool windowed = true;
  uint32_t multisampleType = 0;  // 0 none, 2 or 4 samples
  bool autoDepthStencil = true;
  uint32_t depthFormat = 0;
  bool vsync = true;
};

// Recorded render and stage states, replayed by ApplyStateBlock (the overlay font uses two).
using StateBlockId = uint32_t;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual DeviceCaps Caps() const = 0;
  virtual DeviceState TestCooperativeLevel() = 0;
  virtual Status Reset(const PresentParams& params) = 0;
  virtual const PresentParams& Presentation() const = 0;

  virtual Status Clear(bool target, bool depth, bool stencil, Color color, float z, uint32_t stencilValue) = 0;
  virtual Status BeginScene() = 0;
  virtual Status EndScene() = 0;
  virtual Status Present() = 0;

  virtual Status SetTransform(TransformType type, const Matrix& m) = 0;
  virtual Status GetTransform(TransformType type, Matrix* out) const = 0;
  virtual Status SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;
  virtual Status SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const = 0;
  virtual Status SetLight(uint32_t index, const Light& light) = 0;
  virtual Status LightEnable(uint32_t index, bool enable) = 0;
  virtual Status SetMaterial(const Material& material) = 0;
  virtual Status GetMaterial(Material* out) const = 0;

  // Creates a texture with `levels` mip levels (0 = the full chain down to 1x1).
  virtual Status CreateTexture(uint32_t width, uint32_t height, uint32_t levels, std::unique_ptr<Texture>* out) = 0;
  virtual Status SetTexture(uint32_t stage, Texture* texture) = 0;
  virtual Texture* GetTexture(uint32_t stage) const = 0;

  // Render targets: textures that draws can go into instead of the back buffer, so that a picture made of many
  // draws is kept and shown again by one copy. A device without them says so (kInvalidCall) and callers draw
  // everything each frame. A target has one level; its texels are only ever shown through CopyRenderTarget.
  virtual Status CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Texture>* out) {
    return kInvalidCall;
  }
  // Later draws and clears go into `target` (nullptr: the back buffer again). A target's depth buffer is lent
  // for the time it is drawn into and holds nothing afterwards: clear it first.
  virtual Status SetRenderTarget(Texture* target) { return kInvalidCall; }
  // Copies the pixels [left, right) x [top, bottom) of a target (rows from the top) 1:1, unfiltered, to the same
  // place in what is drawn into now. Colour only: the depth buffer is left as it is.
  virtual Status CopyRenderTarget(Texture* source, int left, int top, int right, int bottom) { return kInvalidCall; }
  // While a render target is drawn into, later draws and clears touch only its pixels [left, right) x [top, bottom)
  // (rows from the top), so that a part of a kept picture can be drawn again. SetRenderTarget ends the clip.
  virtual Status SetTargetClip(int left, int top, int right, int bottom) { return kInvalidCall; }
  // True when the device draws each frame over the one before and redraws only what changed: a copy of a whole
  // kept picture then costs it no more than a copy of a part.
  virtual bool DrawsOverLastFrame() const { return false; }

  virtual Status SetVertexLayout(VertexLayout layout) = 0;
  // Triangle lists from user memory, in the current vertex layout.
  virtual Status DrawTriangles(uint32_t triangleCount, const void* vertices, uint32_t stride) = 0;
  virtual Status DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount, const uint16_t* indices,
                                      const void* vertices, uint32_t stride) = 0;

  virtual Status BeginStateBlock() = 0;
  virtual Status EndStateBlock(StateBlockId* out) = 0;
  virtual Status CaptureStateBlock(StateBlockId id) = 0;
  virtual Status ApplyStateBlock(StateBlockId id) = 0;
  virtual Status DeleteStateBlock(StateBlockId id) = 0;

  // Reads the back buffer as ARGB rows from the top (tests and screenshots).
  virtual Status ReadPixels(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) = 0;
  // Reads the window's picture as the next present shows it: the back buffer scaled to fit, the bars around
  // it (screenshots). A device that draws no window shows its back buffer as it is.
  virtual Status ReadScreen(std::vector<uint32_t>* out, uint32_t* width, uint32_t* height) {
    return ReadPixels(out, width, height);
  }
  virtual uint32_t DrawCallsThisFrame() const = 0;
  // What reached the graphics back end this frame, after draws with the same state were merged.
  virtual uint32_t BackendDrawsThisFrame() const { return DrawCallsThisFrame(); }
  // Returns once everything submitted so far has been carried out (a software rasterizer works behind the
  // caller's back); for measurements, never needed to draw correctly.
  virtual Status WaitForIdle() { return kOk; }
};

}  // namespace trevox
