// AnimatedModel: loading hierarchies, meshes, materials and tracks, and drawing them on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "media/animated_model.h"
#include "media/animation_track.h"
#include "media/mesh_part.h"
#include "media/model_frame.h"
#include "platform/files.h"
#include "platform/recording/recording_render_device.h"
#include "x_test_writer.h"

namespace trevox {
namespace {

// Loads .x models from fixture files and inline text, checks the frames, mesh parts and tracks
// that AnimatedModel builds, and then checks what Render sends to a recording device. Each
// recorded draw carries the device state it was made with, so matrices, materials and vertices can
// be examined after Render has returned. Blend repeats the device's vertex blending on that data
// to find where a vertex lands. A test's device and model are shared by its steps, and a later
// Load replaces the earlier hierarchy, so frames and parts have to be fetched again after it.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "row " << r << " column " << c;
}

// Searches direct children only and returns the first match or null; a deeper frame takes one call
// per level, as with Scene_Root and then Blade. The result points into the model's own tree, so it
// must not be kept across a Load.
const ModelFrame* Child(const ModelFrame* frame, const std::string& name) {
  for (const ModelFrame* c = frame->firstChild.get(); c; c = c->nextSibling.get())
    if (c->name == name) return c;
  return nullptr;
}

int ChildCount(const ModelFrame* frame) {
  int n = 0;
  for (const ModelFrame* c = frame->firstChild.get(); c; c = c->nextSibling.get()) ++n;
  return n;
}

// A 2x2 24-bit bitmap.
std::vector<uint8_t> TinyBitmap() {
  // 54 header bytes plus 16 of pixels: a row of two 3-byte pixels is 6 bytes, padded to 8, and
  // there are two rows.
  std::vector<uint8_t> b(70, 0);
  // Writes the value low byte first, as the bitmap headers need it whatever the byte order of the
  // machine.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 70);
  // The pixels start after the 14-byte file header and the 40-byte info header, 14 + 40 = 54.
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  // The two fields here are 16 bits wide; their high bytes are already zero from the fill above.
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < 70; ++i) b[i] = 0x80;
  return b;
}

class AnimatedModelTest : public ::testing::Test {
 protected:
  // Declared before the model, which keeps its address: members are destroyed in reverse order, so
  // the device outlives the model.
  RecordingRenderDevice device;
  AnimatedModel model{&device};

  // Goes through a real file, so inline text takes the same path as a fixture. The temporary path
  // string lives until Load has returned.
  Status LoadText(const std::string& name, const std::string& text) {
    return model.Load(WriteScratch(name, text).c_str());
  }
  // Sets the world matrix, then empties the call list, so that the result holds the draws of this
  // one render. A test that renders again takes the new list in place of the old one. A failing
  // Render is reported here but does not end the test.
  std::vector<const RecordedCall*> RenderAt(float t, const Matrix& world = MatrixIdentity()) {
    device.SetTransform(World, world);
    device.calls.clear();
    EXPECT_EQ(model.Render(t), kOk);
    return device.Draws();
  }
};

TEST_F(AnimatedModelTest, QuadBoxLoadsItsFrameMeshAndMaterials) {
  std::vector<std::string> asked;
  // The loader notes each path it is asked for and returns no texture, which lets the test check
  // the request without an image on disk.
  model.SetTextureLoader([&](const std::string& path) {
    asked.push_back(path);
    return std::unique_ptr<Texture>();
  });
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  EXPECT_EQ(model.LowerName(), "quad_box.x");
  const ModelFrame* box = Child(model.Root(), "Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ChildCount(model.Root()), 1);  // the top-level Material is no frame
  ExpectMatrixNear(box->local, MatrixTranslation(5, 6, 7));
  // Before the first Render the animated matrix and the one kept from the file are the same.
  ExpectMatrixNear(box->fileLocal, MatrixTranslation(5, 6, 7));
  ASSERT_EQ(box->meshes.size(), 1u);
  const MeshPart& part = *box->meshes[0];
  EXPECT_FALSE(part.Skinned());

  ASSERT_EQ(part.materials.size(), 2u);
  EXPECT_FLOAT_EQ(part.materials[0].diffuse.r, 1);
  EXPECT_FLOAT_EQ(part.materials[0].ambient.r, 1);
  EXPECT_FLOAT_EQ(part.materials[0].power, 8);
  EXPECT_FLOAT_EQ(part.materials[1].diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(part.materials[1].specular.g, 0.2f);
  EXPECT_FLOAT_EQ(part.materials[1].emissive.b, 0.6f);
  EXPECT_EQ(part.textureFiles[1], "no_such_texture.bmp");
  EXPECT_EQ(part.textures[1], nullptr);
  // One request for two materials: the first names no texture file, so the loader is not called
  // for it.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("no_such_texture.bmp"), std::string::npos);

  // Six quads: twelve triangles, two of the faces in material 0; corners split where normals differ.
  ASSERT_EQ(part.groups.size(), 2u);
  EXPECT_EQ(part.groups[0].indices.size(), 4u * 3);
  EXPECT_EQ(part.groups[1].indices.size(), 8u * 3);
  // Two quads of four corners give 8 vertices and four quads give 16, although the box itself has
  // 8 corners, because a corner is not shared between faces with different normals.
  EXPECT_EQ(part.groups[0].vertexCount, 8u);
  EXPECT_EQ(part.groups[1].vertexCount, 16u);

  // Each quad's two triangles meet across its diagonal; every triangle has all three neighbours on a box.
  ASSERT_EQ(part.adjacency.size(), 36u);
  // The index is triangle * 3 + edge, where edge e runs from corner e to the next one, and the
  // value is the number of the triangle across it. Edge 2 of triangle 0 runs from 2 back to 0,
  // which is edge 0 of triangle 1 the other way round.
  EXPECT_EQ(part.adjacency[0 * 3 + 2], 1u);  // (0,3,2) and (0,2,1) share the edge 2-0
  EXPECT_EQ(part.adjacency[1 * 3 + 0], 0u);
  // Neighbours are found across the split corners too; matching by split vertex would leave gaps
  // along the edges of the box.
  EXPECT_EQ(std::count(part.adjacency.begin(), part.adjacency.end(), MeshPart::kNoNeighbour), 0);

  const MeshGeometry* geometry = model.FirstMesh();
  ASSERT_NE(geometry, nullptr);
  // The geometry keeps the 8 unsplit positions, unlike the 24 vertices of the draw groups.
  EXPECT_EQ(geometry->positions.size(), 8u);
  ASSERT_EQ(geometry->indices.size(), 36u);
  // The first quad is cut as a fan from its first corner, giving two triangles that both start at
  // 0.
  EXPECT_EQ(std::vector<uint32_t>(geometry->indices.begin(), geometry->indices.begin() + 6),
            (std::vector<uint32_t>{0, 3, 2, 0, 2, 1}));
}

TEST_F(AnimatedModelTest, AMissingTextureDrawsUntexturedAndAPresentOneIsUsed) {
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  // No texture loader is set in this test, so the model looks for the file itself; not finding it
  // does not make Load fail.
  auto draws = RenderAt(0);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1]->state->textures[0], nullptr);
  EXPECT_FLOAT_EQ(draws[1]->state->material.diffuse.b, 1);

  // The same model beside a texture of that name: by the folder of the path, then by the current directory.
  std::vector<uint8_t> text = ReadFixture("quad_box.x");
  std::string path = WriteScratch("textured/box.x", text);
  WriteScratch("textured/no_such_texture.bmp", TinyBitmap());
  ASSERT_EQ(model.Load(path.c_str()), kOk);
  draws = RenderAt(0);
  ASSERT_EQ(draws.size(), 2u);
  // The first material names no texture and stays untextured even when the bitmap is there.
  EXPECT_EQ(draws[0]->state->textures[0], nullptr);
  EXPECT_NE(draws[1]->state->textures[0], nullptr);

  std::string before = CurrentDirectory();
  ASSERT_TRUE(ChangeDirectory(std::filesystem::path(path).parent_path().string()));
  // The status is kept and checked only after the old directory is back. The current directory
  // belongs to the whole process, and a failed ASSERT leaves the test at once, which would strand
  // later tests in this folder.
  Status s = model.Load("box.x");
  ChangeDirectory(before);
  ASSERT_EQ(s, kOk);
  EXPECT_NE(model.Root()->firstChild->meshes[0]->textures[1], nullptr);
}

TEST_F(AnimatedModelTest, PlainMeshDrawsEachGroupUnderTheFrameMatrix) {
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  auto draws = RenderAt(0.3f, MatrixTranslation(100, 0, 0));
  ASSERT_EQ(draws.size(), 2u);
  for (const RecordedCall* draw : draws) {
    // The frame's own (5, 6, 7) is combined with the caller's world matrix: 5 + 100 gives 105.
    ExpectMatrixNear(draw->state->Get(World), MatrixTranslation(105, 6, 7));
    EXPECT_EQ(draw->state->Get(RenderState::VertexBlend), 0u);
    EXPECT_EQ(draw->state->layout, VertexLayout::Mesh);
  }
  EXPECT_EQ(draws[0]->triangleCount, 4u);
  EXPECT_EQ(draws[1]->triangleCount, 8u);
  EXPECT_FLOAT_EQ(draws[0]->state->material.diffuse.r, 1);
  auto vertices = draws[0]->VerticesAs<MeshVertex>();
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_FLOAT_EQ(vertices[0].normal.z, -1);  // face 0's normal from the file
}

TEST_F(AnimatedModelTest, AModelWithoutAnimationKeepsItsFileTransformsWhateverT) {
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  // Negative and huge phases are included because a model without keys has length 0 and must not
  // turn them into a time.
  for (float t : {0.0f, 0.5f, 7.0f, -3.0f, 1e30f}) {
    auto draws = RenderAt(t);
    ASSERT_FALSE(draws.empty());
    ExpectMatrixNear(draws[0]->state->Get(World), MatrixTranslation(5, 6, 7));
    EXPECT_EQ(model.AnimationTime(), 0);
  }
}

TEST_F(AnimatedModelTest, MatrixKeysFollowTheTimeOfTheLastKey) {
  ASSERT_EQ(model.Load(FixturePath("matrix_keys.x").c_str()), kOk);
  struct Case {
    float t, animationTime, x;
  };
  // The last key is at 200, so 0.7 gives 140 and 1.2 gives 240. The time is reported unwrapped,
  // while the pose at 240 is again the one with x = 10. A phase as large as 1e14 falls back to
  // time 0.
  const Case cases[] = {{0, 0, 10}, {0.7f, 140, 20}, {0.8f, 160, 30}, {1.2f, 240, 10}, {1e14f, 0, 10}};
  for (const Case& c : cases) {
    auto draws = RenderAt(c.t);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(model.AnimationTime(), c.animationTime, 1e-3) << c.t;
    // Translation sits in the fourth row of the matrix, so m[3][0] is x.
    EXPECT_FLOAT_EQ(draws[0]->state->Get(World).m[3][0], c.x) << c.t;
  }
}

TEST_F(AnimatedModelTest, WithoutMatrixKeysTheLatestKeyGivesTheLengthAndRotationsAreConjugated) {
  ASSERT_EQ(model.Load(FixturePath("srt_keys.x").c_str()), kOk);
  ASSERT_EQ(model.Tracks().size(), 2u);
  EXPECT_EQ(model.Tracks()[0]->frameName, "Leg");  // most recently loaded first
  EXPECT_EQ(model.Tracks()[1]->frameName, "Arm");
  ASSERT_EQ(model.Tracks()[1]->rotationKeys.size(), 2u);
  // The pair 0.5 and 0.8660254 is the sine and cosine of 30 degrees, a turn of 60 degrees about x.
  // Reading the four numbers in the wrong order would put 0.8660254 into x.
  EXPECT_FLOAT_EQ(model.Tracks()[1]->rotationKeys[0].value.x, 0.5f);  // stored w, x, y, z; kept x, y, z, w
  EXPECT_FLOAT_EQ(model.Tracks()[1]->rotationKeys[0].value.w, 0.8660254f);
  // No track has matrix keys: the latest key of any list (Arm's scale key at 100) is the length, not 0.
  EXPECT_EQ(model.AnimationLength(), 100u);
  RenderAt(0.5f);
  // Phase 0.5 of length 100 is time 50.
  EXPECT_FLOAT_EQ(model.AnimationTime(), 50);
  const ModelFrame* arm = Child(model.Root(), "Arm");
  const ModelFrame* leg = Child(model.Root(), "Leg");
  ASSERT_TRUE(arm && leg);
  // Scale halfway from (1, 1, 1) to (3, 5, 1); the rotation conjugated; the file's translation kept.
  ExpectMatrixNear(arm->local, MatrixScaling(2, 3, 1) * MatrixRotationQuaternion({-0.5f, 0, 0, 0.8660254f}) *
                                   MatrixTranslation(3, 4, 5));
  // Leg's own keys end at 30: 50 wraps to 20, halfway from (10, 0, 0) to (10, 20, 0).
  ExpectMatrixNear(leg->local, MatrixTranslation(10, 10, 0));
  RenderAt(0);
  // Time 0 lies before Leg's first key, since 20 is halfway to the last key at 30. The matrix is
  // then the identity and not the first key's (10, 0, 0).
  ExpectMatrixNear(leg->local, MatrixIdentity());
}

TEST_F(AnimatedModelTest, AModelWithMatrixKeysKeepsTheNewestTracksMatrixLengthEvenWhenItHasNone) {
  // The older track has matrix keys, the newest only position keys: the time stays 0 whatever t is.
  ASSERT_EQ(LoadText("mixed_keys.x",
                     "xof 0302txt 0032\n"
                     "Frame A { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n"
                     "Frame B { }\n"
                     "AnimationSet S {\n"
                     "  Animation { { A } AnimationKey { 4; 2; 0;16;1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;,\n"
                     "                                     80;16;1,0,0,0,0,1,0,0,0,0,1,0,9,0,0,1;;; } }\n"
                     "  Animation { { B } AnimationKey { 2; 2; 0;3;0;0;0;;, 200;3;4;0;0;;; } }\n"
                     "}\n"),
            kOk);
  // One track has matrix keys, so the length comes from the newest track's matrix list. That list
  // is empty here, which gives 0 and not the 200 of its position keys.
  EXPECT_EQ(model.AnimationLength(), 0u);
  for (float t : {0.0f, 0.3f, 0.9f}) {
    RenderAt(t);
    EXPECT_EQ(model.AnimationTime(), 0) << t;
  }
  // And with the matrix track newest, its last key (80) is the length, the position keys' 200 not counted.
  ASSERT_EQ(LoadText("mixed_keys_2.x",
                     "xof 0302txt 0032\n"
                     "Frame A { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n"
                     "Frame B { }\n"
                     "AnimationSet S {\n"
                     "  Animation { { B } AnimationKey { 2; 2; 0;3;0;0;0;;, 200;3;4;0;0;;; } }\n"
                     "  Animation { { A } AnimationKey { 4; 2; 0;16;1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;,\n"
                     "                                     80;16;1,0,0,0,0,1,0,0,0,0,1,0,9,0,0,1;;; } }\n"
                     "}\n"),
            kOk);
  EXPECT_EQ(model.AnimationLength(), 80u);
  RenderAt(0.5f);
  // 0.5 * 80 = 40; with the position keys counted it would be 100.
  EXPECT_FLOAT_EQ(model.AnimationTime(), 40);
}

// The same small model as three exporters write it: text with their own templates and letter case, binary with
// 64-bit floats, and compressed text. Each must load its texture and play its rotation and position keys.
TEST_F(AnimatedModelTest, ExporterSpellingsLoadTheirTexturesAndPlayTheirKeys) {
  struct Form {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> text = ReadFixture("exporter_case.x");
  const Form forms[] = {
      {"text, case variants", text},
      {"binary, 64-bit floats", ReadFixture("exporter_binary64.x")},
      {"compressed text", CompressX(text, 700)},
  };
  // The bitmap goes into the same folder as the models, where the texture lookup by the model's
  // path finds it for all three forms.
  WriteScratch("exporters/case_texture.bmp", TinyBitmap());
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    ASSERT_FALSE(form.bytes.empty());
    // The three forms are written under one file name and loaded into one model, so the frames and
    // parts below are fetched anew in each round.
    ASSERT_EQ(model.Load(WriteScratch("exporters/model.x", form.bytes).c_str()), kOk);
    const ModelFrame* root = Child(model.Root(), "Scene_Root");
    ASSERT_NE(root, nullptr);
    const ModelFrame* blade = Child(root, "Blade");
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(blade->meshes.size(), 1u);
    const MeshPart& part = *blade->meshes[0];
    ASSERT_EQ(part.materials.size(), 1u);
    EXPECT_FLOAT_EQ(part.materials[0].diffuse.r, 0.8f);
    ASSERT_EQ(part.textures.size(), 1u);
    EXPECT_NE(part.textures[0], nullptr) << "TextureFileName was not read";
    ASSERT_EQ(model.Tracks().size(), 1u);
    EXPECT_EQ(model.AnimationLength(), 100u);

    auto draws = RenderAt(0.25f);  // key time 25: a quarter turn's half about z, halfway to x = 10
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0]->state->textures[0], nullptr);
    EXPECT_FLOAT_EQ(model.AnimationTime(), 25);
    const float c = std::cos(0.25f * 3.14159265f);
    // At 45 degrees sine and cosine are equal, about 0.7071, so one value serves for both entries
    // of the row. The absolute value below leaves the direction of the turn unchecked.
    EXPECT_NEAR(blade->local.m[0][0], c, 1e-4);
    EXPECT_NEAR(std::fabs(blade->local.m[0][1]), c, 1e-4);
    Matrix world = draws[0]->state->Get(World);
    EXPECT_NEAR(world.m[3][0], 7, 1e-4);  // 5 of the key plus the root's 2
    EXPECT_NEAR(world.m[3][1], 3, 1e-4);
  }
}

TEST_F(AnimatedModelTest, LoadingTwiceReplacesTheFirstHierarchy) {
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  // A second Load that added to the tree would leave two Box frames here.
  EXPECT_EQ(ChildCount(model.Root()), 1);
  ASSERT_EQ(model.Load(FixturePath("matrix_keys.x").c_str()), kOk);
  EXPECT_EQ(ChildCount(model.Root()), 1);
  EXPECT_NE(Child(model.Root(), "Body"), nullptr);
  EXPECT_EQ(model.FirstMesh()->positions.size(), 3u);
  EXPECT_EQ(model.Tracks().size(), 1u);
  ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
  // The track of matrix_keys.x must go with its frames, or it would still name one that is no
  // longer there.
  EXPECT_TRUE(model.Tracks().empty());
  EXPECT_EQ(RenderAt(0).size(), 2u);
}

TEST_F(AnimatedModelTest, LoadFailuresReturnAStatusAndLeaveNoHierarchy) {
  // A valid frame with a mesh. Most cases append one fault to it, so the failure comes after part
  // of the model has been read.
  const std::string frame = "xof 0302txt 0032 Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n";
  struct Case {
    const char* what;
    std::string text;
    Status status;
  };
  // Faults in the key lists of an animation give kInvalidArgument, the others kFail. An empty list
  // still counts as the list of its type, so a second one is refused even when the first held no
  // keys.
  const Case cases[] = {
      {"key type", frame + "Animation { { F } AnimationKey { 3; 1; 0; 3; 1;1;1;;; } }", kInvalidArgument},
      {"two lists of one type",
       frame + "Animation { { F } AnimationKey { 1; 1; 0; 3; 1;1;1;;; } AnimationKey { 1; 1; 0; 3; 1;1;1;;; } }",
       kInvalidArgument},
      {"two lists of one type, the first empty",
       frame + "Animation { { F } AnimationKey { 4; 0; } AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; } }",
       kInvalidArgument},
      {"second frame", frame + "Animation { { F } { F } }", kFail},
      {"broken mesh", "xof 0302txt 0032 Mesh { 3; 0;0;0;; 1; 3;0,1,2;; }", kFail},
      {"bad matrix", "xof 0302txt 0032 Frame { FrameTransformMatrix { 1, 2, 3;; } }", kFail},
      {"wrong header", "xof 0302zzz 0032 Frame {}", kFail},
      {"unparseable", frame + "}", kFail},
  };
  for (const Case& c : cases) {
    // A good model is loaded before each bad one, so the checks below prove that a failed Load
    // removes the old hierarchy and does not just leave an empty model empty.
    ASSERT_EQ(model.Load(FixturePath("quad_box.x").c_str()), kOk);
    EXPECT_EQ(LoadText("broken.x", c.text), c.status) << c.what;
    EXPECT_EQ(model.Root(), nullptr) << c.what;
    EXPECT_EQ(model.FirstMesh(), nullptr) << c.what;
    EXPECT_TRUE(model.Tracks().empty()) << c.what;
    // RenderAt also expects kOk: rendering after a failed Load succeeds and draws nothing.
    EXPECT_EQ(RenderAt(0).size(), 0u);
  }
  EXPECT_LT(model.Load((std::string(TREVOX_TEST_TMP) + "/media_model/absent.x").c_str()), 0);
  EXPECT_LT(model.Load(nullptr), 0);
}

TEST_F(AnimatedModelTest, ReferencesShareObjectsButCannotExplode) {
  // Each frame names the next one twice: 2^40 frames if nothing stopped it.
  std::string text = "xof 0302txt 0032\n";
  // F0 refers twice to F1, F1 twice to F2 and so on, so the number of frames doubles with each
  // level and ten levels already make 1024.
  for (int i = 0; i < 40; ++i) text += "Frame F" + std::to_string(i) + " { {F" + std::to_string(i + 1) + "} {F" + std::to_string(i + 1) + "} }\n";
  // The last frame exists so that each reference has a target; the failure then comes from the
  // growth and not from an unknown name.
  text += "Frame F40 { }\n";
  EXPECT_LT(LoadText("explode.x", text), 0);
  // A mesh defined at the top and referenced from a frame is loaded into both.
  ASSERT_EQ(LoadText("shared.x",
                     "xof 0302txt 0032 Mesh Shared { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"
                     " Frame Holder { { Shared } }"),
            kOk);
  // The mesh stands at the top of the file, so the root has it as well as the frame that refers to
  // it.
  EXPECT_EQ(model.Root()->meshes.size(), 1u);
  EXPECT_EQ(Child(model.Root(), "Holder")->meshes.size(), 1u);
}

TEST_F(AnimatedModelTest, AMeshWithoutMaterialsGetsTheGreyDefault) {
  ASSERT_EQ(model.Load(FixturePath("matrix_keys.x").c_str()), kOk);
  auto draws = RenderAt(0);
  ASSERT_EQ(draws.size(), 1u);
  const Material& m = draws[0]->state->material;
  EXPECT_FLOAT_EQ(m.diffuse.r, 0.5f);
  // The default material has alpha 0, unlike its grey colour channels of 0.5.
  EXPECT_FLOAT_EQ(m.diffuse.a, 0);
  EXPECT_FLOAT_EQ(m.specular.g, 0.5f);
  EXPECT_EQ(draws[0]->state->textures[0], nullptr);
  // No normals in the file: the triangle gets its face normal (0, 0, -1 for this winding).
  auto vertices = draws[0]->VerticesAs<MeshVertex>();
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_NEAR(std::abs(vertices[0].normal.z), 1, 1e-6);
}

// Walks two sibling lists in step and calls itself for the children. A failed ASSERT leaves only
// the current call, so the callers go on comparing the rest of the tree.
void ExpectSameFrames(const ModelFrame* a, const ModelFrame* b) {
  for (; a && b; a = a->nextSibling.get(), b = b->nextSibling.get()) {
    EXPECT_EQ(a->name, b->name);
    ExpectMatrixNear(a->fileLocal, b->fileLocal);
    // Sizes are asserted before the loops that index both sides, since a shorter list in b would
    // otherwise be read past its end.
    ASSERT_EQ(a->meshes.size(), b->meshes.size());
    for (size_t i = 0; i < a->meshes.size(); ++i) {
      const MeshPart& pa = *a->meshes[i];
      const MeshPart& pb = *b->meshes[i];
      EXPECT_EQ(pa.boneNames, pb.boneNames);
      EXPECT_EQ(pa.textureFiles, pb.textureFiles);
      ASSERT_EQ(pa.vertices.size(), pb.vertices.size());
      for (size_t v = 0; v < pa.vertices.size(); ++v) {
        EXPECT_FLOAT_EQ(pa.vertices[v].position.x, pb.vertices[v].position.x);
        EXPECT_FLOAT_EQ(pa.vertices[v].weights[0], pb.vertices[v].weights[0]);
        EXPECT_FLOAT_EQ(pa.vertices[v].u, pb.vertices[v].u);
      }
      ASSERT_EQ(pa.groups.size(), pb.groups.size());
      for (size_t g = 0; g < pa.groups.size(); ++g) EXPECT_EQ(pa.groups[g].indices, pb.groups[g].indices);
    }
    ASSERT_EQ(!a->firstChild, !b->firstChild);
    ExpectSameFrames(a->firstChild.get(), b->firstChild.get());
  }
  // The loop stops as soon as either list ends; both must have ended together, or one side has
  // extra frames.
  EXPECT_EQ(!a, !b);
}

TEST_F(AnimatedModelTest, TextAndBinaryFormsLoadTheSameModel) {
  for (const char* fixture : {"quad_box.x", "srt_keys.x", "skinned_arm.x", "matrix_keys.x"}) {
    SCOPED_TRACE(fixture);
    std::vector<uint8_t> text = ReadFixture(fixture);
    XDocument document;
    std::string error;
    ASSERT_EQ(ParseXFile(text.data(), text.size(), &document, &error), kOk);
    // A second model on the same device, because both hierarchies have to exist at once to be
    // compared.
    AnimatedModel binary(&device);
    // The binary file is written from the parsed text, so the two forms hold the same objects and
    // a difference comes from writing or loading them.
    ASSERT_EQ(binary.Load(WriteScratch(std::string("bin_") + fixture, WriteBinaryX(document, 8)).c_str()), kOk);
    ASSERT_EQ(model.Load(FixturePath(fixture).c_str()), kOk);
    ExpectSameFrames(model.Root(), binary.Root());
    ASSERT_EQ(model.Tracks().size(), binary.Tracks().size());
    for (size_t i = 0; i < model.Tracks().size(); ++i) {
      const AnimationTrack& a = *model.Tracks()[i];
      const AnimationTrack& b = *binary.Tracks()[i];
      EXPECT_EQ(a.frameName, b.frameName);
      ASSERT_EQ(a.rotationKeys.size(), b.rotationKeys.size());
      for (size_t k = 0; k < a.rotationKeys.size(); ++k) EXPECT_FLOAT_EQ(a.rotationKeys[k].value.x, b.rotationKeys[k].value.x);
      ASSERT_EQ(a.positionKeys.size(), b.positionKeys.size());
      for (size_t k = 0; k < a.positionKeys.size(); ++k) EXPECT_EQ(a.positionKeys[k].time, b.positionKeys[k].time);
      ASSERT_EQ(a.matrixKeys.size(), b.matrixKeys.size());
      for (size_t k = 0; k < a.matrixKeys.size(); ++k) ExpectMatrixNear(a.matrixKeys[k].value, b.matrixKeys[k].value);
      EXPECT_EQ(a.scaleKeys.size(), b.scaleKeys.size());
    }
  }
}

// Where the recorded vertex ends up with the world matrices and blend weights it was drawn with.
Vec3 Blend(const MeshVertex& v, const DrawState& state) {
  // The state holds the number of stored weights, one less than the number of matrices: 0 means
  // one matrix, 1 means two.
  uint32_t weights = state.Get(RenderState::VertexBlend);
  Vec3 sum{};
  float rest = 1;
  for (uint32_t i = 0; i <= weights; ++i) {
    // The last matrix gets what the stored weights leave of 1. With one weight of 0.3 the two
    // matrices count 0.3 and 0.7; with no weights the single matrix counts fully. The stored
    // weight is not read for that last matrix.
    float w = i < weights ? v.weights[i] : rest;
    rest -= w;
    sum = sum + TransformCoord(v.position, state.Get(WorldMatrix(static_cast<int>(i)))) * w;
  }
  return sum;
}

TEST_F(AnimatedModelTest, SkinnedMeshBlendsTwoBoneMatrices) {
  ASSERT_EQ(model.Load(FixturePath("skinned_arm.x").c_str()), kOk);
  const MeshPart& part = *model.Root()->firstChild->meshes[0];
  ASSERT_TRUE(part.Skinned());
  EXPECT_EQ(part.maxInfluences, 2);
  EXPECT_EQ(part.boneNames, (std::vector<std::string>{"Upper", "Lower"}));
  ASSERT_EQ(part.groups.size(), 1u);
  EXPECT_EQ(part.groups[0].bones[0], 0);
  EXPECT_EQ(part.groups[0].bones[1], 1);
  // A bone slot the group does not use holds -1.
  EXPECT_EQ(part.groups[0].bones[2], -1);

  // Phase 0.75 is time 75 of 100: past half way to the key that lifts the lower bone by 3.
  auto draws = RenderAt(0.75f, MatrixTranslation(0, 0, 10));
  ASSERT_EQ(draws.size(), 1u);
  const DrawState& state = *draws[0]->state;
  EXPECT_EQ(state.Get(RenderState::VertexBlend), 1u);
  ExpectMatrixNear(state.Get(WorldMatrix(0)), MatrixTranslation(0, 0, 10));
  // The lower bone's lift of 3 is combined with the world matrix's 10 along z; the upper bone
  // above has only the latter.
  ExpectMatrixNear(state.Get(WorldMatrix(1)), MatrixTranslation(0, 3, 10));
  EXPECT_EQ(device.Current().Get(RenderState::VertexBlend), 0u);  // switched off afterwards

  std::vector<std::pair<Vec3, Vec3>> moved;  // from, to
  for (const MeshVertex& v : draws[0]->VerticesAs<MeshVertex>()) moved.push_back({v.position, Blend(v, state)});
  ASSERT_EQ(moved.size(), 6u);
  for (const auto& [from, to] : moved) {
    // Vertices at x = 0 follow the upper bone alone, those at x = 2 take half of each and rise 0.5
    // * 3 = 1.5, and the others follow the lower bone by the full 3.
    float lift = from.x == 0 ? 0 : from.x == 2 ? 1.5f : 3;  // the shared vertices move half way
    EXPECT_NEAR(to.x, from.x, 1e-5);
    EXPECT_NEAR(to.y, from.y + lift, 1e-5) << from.x << "," << from.y;
    EXPECT_NEAR(to.z, 10, 1e-5);
  }

  // Time 25 is nearer to the first key, and the lower bone has not moved at all. The nearer key is
  // taken whole: there is no mix between 0 and 3.
  draws = RenderAt(0.25f);
  ASSERT_EQ(draws.size(), 1u);
  ExpectMatrixNear(draws[0]->state->Get(WorldMatrix(1)), MatrixIdentity());
}

// Builds a square of two triangles in which each bone has a weight on all four vertices, so the
// number of influences per vertex equals the number of bones. With withGhost the first bone is
// called Ghost, a name that no frame has.
std::string ManyBoneMesh(int bones, bool withGhost) {
  std::string text = "xof 0302txt 0032 Frame Root { ";
  for (int b = 0; b < bones; ++b) text += "Frame B" + std::to_string(b) + " { } ";
  text += "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 2; 3;0,1,2;, 3;2,1,3;; ";
  for (int b = 0; b < bones; ++b) {
    std::string name = withGhost && b == 0 ? "Ghost" : std::string("B").append(std::to_string(b));
    // The weights are not meant to add up to 1: the second vertex gets 0.2 from each bone, which
    // is 0.2 for one bone and 1.8 for nine. The loader has to scale them after it has limited the
    // influences.
    text += "SkinWeights { \"" + name + "\"; 4; 0,1,2,3; " + std::to_string(0.1 + 0.01 * b) +
            "," + std::to_string(0.2) + "," + std::to_string(0.3) + "," + std::to_string(0.05 * (b + 1)) +
            "; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } ";
  }
  return text + "} }";
}

TEST_F(AnimatedModelTest, GroupsNeverBlendMoreThanFourBonesAndWeightsSumToOne) {
  for (int bones : {1, 3, 4, 6, 9}) {
    SCOPED_TRACE(bones);
    ASSERT_EQ(LoadText("many.x", ManyBoneMesh(bones, false)), kOk);
    const MeshPart& part = *model.Root()->firstChild->meshes.at(0);
    int n = part.maxInfluences;
    // Up to four bones are kept as they are, so 3 stays 3, while 6 and 9 are cut to 4.
    EXPECT_EQ(n, std::min(bones, 4));
    auto draws = RenderAt(0);
    ASSERT_FALSE(draws.empty());
    for (const RecordedCall* draw : draws) {
      EXPECT_EQ(draw->state->Get(RenderState::VertexBlend), static_cast<uint32_t>(n - 1));
      for (const MeshVertex& v : draw->VerticesAs<MeshVertex>()) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(v.weights[i], 0);
          // Only the first n - 1 weights take part in the blend; the last matrix gets the
          // remainder.
          if (i < n - 1) sum += v.weights[i];
        }
        // A sum above 1 would leave a negative remainder for the last matrix.
        EXPECT_LE(sum, 1.0f + 1e-5f);
        // All bones sit at identity, so every blend must land on the vertex itself.
        Vec3 p = Blend(v, *draw->state);
        EXPECT_NEAR(p.x, v.position.x, 1e-5);
        EXPECT_NEAR(p.y, v.position.y, 1e-5);
      }
    }
  }
}

TEST_F(AnimatedModelTest, ABoneWithoutAFrameFollowsTheMeshFrame) {
  ASSERT_EQ(LoadText("ghost.x", ManyBoneMesh(2, true)), kOk);
  const MeshPart& part = *model.Root()->firstChild->meshes.at(0);
  // The unmatched bone keeps its place in the list with a null matrix, so the indices of the bones
  // after it do not shift.
  EXPECT_EQ(part.boneMatrices[0], nullptr);
  EXPECT_NE(part.boneMatrices[1], nullptr);
  auto draws = RenderAt(0, MatrixTranslation(1, 2, 3));
  ASSERT_EQ(draws.size(), 1u);
  // The mesh's frame has no transform of its own, so the ghost bone's matrix is just the caller's
  // world matrix.
  ExpectMatrixNear(draws[0]->state->Get(WorldMatrix(0)), MatrixTranslation(1, 2, 3));
}

TEST_F(AnimatedModelTest, ADeviceThatBlendsTooFewMatricesDrawsOnlyTheGroupsBeyondItInSoftware) {
  // Two triangles in two materials: the first moved by B0 alone, the second by B0 and B1.
  const std::string text =
      "xof 0302txt 0032 Frame Root { Frame B0 { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; } } "
      "Frame B1 { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,7,1;; } } "
      "Mesh { 6; 0;0;0;, 1;0;0;, 0;1;0;, 3;0;0;, 4;0;0;, 3;1;0;; 2; 3;0,1,2;, 3;3,4,5;; "
      "MeshMaterialList { 2; 2; 0,1;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } "
      "Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } "
      "SkinWeights { \"B0\"; 6; 0,1,2,3,4,5; 1,1,1,0.5,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } "
      "SkinWeights { \"B1\"; 3; 3,4,5; 0.5,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } } }";
  // The two arrays are indexed by draw group: first the triangle moved by B0 alone, then the one
  // moved by both bones.
  struct Case {
    uint32_t deviceMatrices;
    uint32_t blend[2];
    uint32_t software[2];
  };
  // With two or more matrices both groups are drawn with the mesh's two influences. With one
  // matrix the first group drops to blend 0 and stays in hardware, and only the second is drawn in
  // software.
  const Case cases[] = {{4, {1, 1}, {0, 0}}, {2, {1, 1}, {0, 0}}, {1, {0, 1}, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceMatrices);
    // Set before Load, so the limit holds for loading and drawing alike.
    device.caps.maxVertexBlendMatrices = c.deviceMatrices;
    ASSERT_EQ(LoadText("fit.x", text), kOk);
    auto draws = RenderAt(0);
    ASSERT_EQ(draws.size(), 2u);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(draws[g]->state->Get(RenderState::VertexBlend), c.blend[g]) << g;
      EXPECT_EQ(draws[g]->state->Get(RenderState::SoftwareVertexProcessing), c.software[g]) << g;
      // However it is drawn, each vertex lands where its bones put it.
      for (const MeshVertex& v : draws[g]->VerticesAs<MeshVertex>()) {
        Vec3 p = Blend(v, *draws[g]->state);
        // B0 lifts by 5 along y and B1 moves by 7 along z. The second group takes half of each,
        // 2.5 and 3.5.
        EXPECT_NEAR(p.y, v.position.y + (g == 0 ? 5 : 2.5f), 1e-5);
        EXPECT_NEAR(p.z, g == 0 ? 0 : 3.5f, 1e-5);
      }
    }
    // Both states are switched off again after the last group, so whatever is drawn next is not
    // blended or sent through software.
    EXPECT_EQ(device.Current().Get(RenderState::SoftwareVertexProcessing), 0u);
    EXPECT_EQ(device.Current().Get(RenderState::VertexBlend), 0u);
  }
}

// 16-bit indices cannot reach past 65535 vertices: a large mesh is drawn in several groups of one material.
TEST_F(AnimatedModelTest, MeshesBeyondSixteenBitIndicesAreSplitIntoGroups) {
  // Three vertices of its own per triangle make 90000, more than one 16-bit group can address.
  const int triangles = 30000;
  std::string text = "xof 0302txt 0032 Mesh { " + std::to_string(3 * triangles) + ";";
  for (int i = 0; i < 3 * triangles; ++i) text += std::to_string(i) + ";" + std::to_string(i % 3) + ";0;,";
  // The loop ends each entry with a comma; the last one becomes the semicolon that closes the
  // list.
  text.back() = ';';
  text += std::to_string(triangles) + ";";
  for (int t = 0; t < triangles; ++t)
    text += "3;" + std::to_string(3 * t) + "," + std::to_string(3 * t + 1) + "," + std::to_string(3 * t + 2) + ";,";
  text.back() = ';';
  text += " }";
  ASSERT_EQ(LoadText("large.x", text), kOk);
  auto draws = RenderAt(0);
  ASSERT_GT(draws.size(), 1u);
  uint32_t drawn = 0;
  for (const RecordedCall* draw : draws) {
    drawn += draw->triangleCount;
    EXPECT_LE(draw->vertexCount, 65535u);
    // Asserted before the indices are used on the vertex list below, and so that a bad group stops
    // at its first wrong index instead of reporting thousands.
    for (uint16_t index : draw->indices) ASSERT_LT(index, draw->vertexCount);
    auto vertices = draw->VerticesAs<MeshVertex>();
    ASSERT_EQ(vertices.size(), draw->vertexCount);
    // Every triangle keeps its own three corners: x runs 3t, 3t + 1, 3t + 2.
    for (size_t i = 0; i + 2 < draw->indices.size(); i += 3) {
      float x = vertices[draw->indices[i]].position.x;
      EXPECT_FLOAT_EQ(vertices[draw->indices[i + 2]].position.x, x + 2);
    }
  }
  // Together the groups must hold all 30000 triangles, with none lost or drawn twice at a split.
  EXPECT_EQ(drawn, static_cast<uint32_t>(triangles));
}

TEST_F(AnimatedModelTest, RenderWithoutADeviceOrModelIsHarmless) {
  AnimatedModel noDevice(nullptr);
  // Loading works without a device; Render is the call that reports the failure.
  ASSERT_EQ(noDevice.Load(FixturePath("quad_box.x").c_str()), kOk);
  EXPECT_LT(noDevice.Render(0), 0);
  AnimatedModel empty(&device);
  // A model that was never loaded renders successfully with nothing to draw, and Release on it is
  // allowed.
  EXPECT_EQ(empty.Render(0), kOk);
  empty.Release();
  EXPECT_EQ(empty.Root(), nullptr);
}

}  // namespace
}  // namespace trevox
