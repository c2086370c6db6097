// Tests of the model registry: folder loading with its log lines, lookup order, textures beside the model.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_render_device.h"
#include "media/model_registry.h"
#include "media_fixture.h"

namespace trevox::testing {
namespace {

// A one-triangle model whose second corner sits at x = reach, so two files of the same name tell apart.
std::string Triangle(int reach, const char* texture = nullptr) {
  // The mesh has three corners and one face. The second corner is (reach, 0, 0), which a test
  // reads back as positions[1].x.
  std::string text = "xof 0302txt 0032\nMesh { 3; 0;0;0;, " + std::to_string(reach) + ";0;0;, 0;1;0;; 1; 3;0,1,2;;";
  if (texture != nullptr) {
    // The material list belongs inside the Mesh braces, so the mesh is closed only in the return
    // line.
    text += " MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;"
            " TextureFilename { \"" + std::string(texture) + "\"; } } }";
  }
  return text + " }\n";
}

class ModelRegistryTest : public ScratchFolderTest {
 protected:
  // Members are destroyed in reverse order, so models_ goes before the device that its textures
  // came from.
  FakeRenderDevice device_;
  ModelRegistry models_;
};

TEST_F(ModelRegistryTest, CommonFolderHidesThemeModelOfTheSameName) {
  WriteText("Graphics/ball.x", Triangle(1));
  WriteText("Graphics/Mission1/ball.x", Triangle(5));
  WriteText("Graphics/Mission1/Robot.X", Triangle(7));
  // The common folder is loaded first. Both ball.x files are counted, which makes three models,
  // but the lookup gives the one with reach 1 and not the mission's with reach 5.
  models_.LoadModelFolder(&device_, "Graphics\\");
  models_.LoadModelFolder(&device_, "Graphics\\Mission1\\");
  EXPECT_EQ(models_.ModelCount(), 3u);
  ASSERT_NE(models_.FindModel("ball.x"), nullptr);
  ASSERT_NE(models_.FindModel("ball.x")->FirstMesh(), nullptr);
  EXPECT_EQ(models_.FindModel("ball.x")->FirstMesh()->positions[1].x, 1.0f);
  // The file is called Robot.X on disk but is found only as "robot.x": names are kept in lower
  // case and the lookup does not convert what it is given.
  ASSERT_NE(models_.FindModel("robot.x"), nullptr);
  EXPECT_EQ(models_.FindModel("Robot.X"), nullptr);
  models_.ClearModels();
  EXPECT_EQ(models_.ModelCount(), 0u);
  EXPECT_EQ(models_.FindModel("ball.x"), nullptr);
}

TEST_F(ModelRegistryTest, LogsEveryFileAndSkipsBrokenOnes) {
  WriteText("Graphics/a.x", Triangle(1));
  // The mesh announces three corners but gives one, so parsing fails. The file gets its log line,
  // is not counted, and does not keep c.x from loading.
  WriteText("Graphics/b.x", "xof 0302txt 0032 Mesh { 3; 0;0;0;; }");
  WriteText("Graphics/c.x", Triangle(2));
  models_.LoadModelFolder(&device_, "Graphics\\");
  EXPECT_EQ(models_.ModelCount(), 2u);
  EXPECT_EQ(models_.FindModel("b.x"), nullptr);
  std::vector<std::string> loading;
  for (const std::string& line : LogLines()) {
    // Searching backwards from position 0 can match only at the start of the line, so this picks
    // lines by prefix.
    if (line.rfind("X-model loading:", 0) == 0) loading.push_back(line);
  }
  const std::vector<std::string> expected = {"X-model loading: Graphics\\a.x ... OK",
                                             "X-model loading: Graphics\\b.x ... FAILED",
                                             "X-model loading: Graphics\\c.x ... OK"};
  EXPECT_EQ(loading, expected);
}

TEST_F(ModelRegistryTest, FindsTexturesBesideTheModelWithoutChangingDirectory) {
  // The model names its texture without a folder, and skin.bmp lies only beside the model. A
  // search in the current directory, the scratch folder, would miss it.
  WriteText("Graphics/Mission1/skinned.x", Triangle(1, "skin.bmp"));
  WriteFile("Graphics/Mission1/skin.bmp", MakeBmp({2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}}, 24));
  const auto before = std::filesystem::current_path();
  models_.LoadModelFolder(&device_, "Graphics\\Mission1\\");
  EXPECT_EQ(std::filesystem::current_path(), before);
  ASSERT_EQ(models_.ModelCount(), 1u);
  ASSERT_EQ(device_.created.size(), 1u);
  EXPECT_EQ(device_.created[0]->Width(), 2u);
  // A 24-bit picture stores no alpha, so the 0xFF on top shows that the loader makes its pixels
  // opaque.
  EXPECT_EQ(device_.created[0]->texels[0][0], 0xFF00FF00u);
}

TEST_F(ModelRegistryTest, ModelsNamingOnePictureShareOneTextureUntilCleared) {
  // Both pictures get the same bytes, so two textures for three models show that sharing goes by
  // name and not by content.
  const Bytes green = MakeBmp({2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}}, 24);
  WriteText("Graphics/a.x", Triangle(1, "brick.bmp"));
  WriteText("Graphics/b.x", Triangle(2, "brick.bmp"));
  WriteText("Graphics/c.x", Triangle(3, "other.bmp"));
  WriteFile("Graphics/brick.bmp", green);
  WriteFile("Graphics/other.bmp", green);
  models_.LoadModelFolder(&device_, "Graphics\\");
  ASSERT_EQ(models_.ModelCount(), 3u);
  EXPECT_EQ(device_.created.size(), 2u) << "brick.bmp decoded once, other.bmp once";
  models_.ClearModels();
  // After a clear the next theme loads its pictures afresh.
  models_.LoadModelFolder(&device_, "Graphics\\");
  // The device's list keeps growing across the clear: two textures from the first load and two
  // from the second.
  EXPECT_EQ(device_.created.size(), 4u);
}

}  // namespace
}  // namespace trevox::testing
