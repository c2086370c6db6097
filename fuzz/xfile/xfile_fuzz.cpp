// libFuzzer target: arbitrary bytes as an .X file, parsed, read by template, loaded as a model and drawn.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/animated_model.h"
#include "media/xfile/x_animation.h"
#include "media/xfile/x_document.h"
#include "media/xfile/x_mesh.h"
#include "platform/recording/recording_render_device.h"
#include "platform/user_folders.h"

namespace {

void ReadTemplates(const trevox::XDocument& document, const trevox::XDataObject& object, int depth) {
  std::string error;
  if (object.Is("Mesh")) {
    trevox::XMeshData mesh;
    trevox::ReadXMesh(document, object, &mesh, &error);
  } else if (object.Is("AnimationKey")) {
    trevox::XKeyList keys;
    trevox::ReadXKeyList(object, &keys, &error);
  }
  if (depth > 8) return;
  for (const auto& child : object.children) {
    if (child.object) ReadTemplates(document, *child.object, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trevox::XDocument document;
  std::string error;
  if (!trevox::Failed(trevox::ParseXFile(data, size, &document, &error))) {
    for (const auto& object : document.objects) ReadTemplates(document, *object, 0);
  }

  // The model loader reads a file, and logs what it cannot read: both in a folder of the fuzzer's own.
  static const std::string path = [] {
    static char folder[] = "/tmp/xfile_fuzz.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    trevox::SetUserFolders(trevox::UserFolders{folder, folder, folder});
    return std::string(folder) + "/model.x";
  }();
  ::unlink((std::filesystem::path(path).parent_path() / "app.log").c_str());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  static trevox::RecordingRenderDevice device;
  trevox::AnimatedModel model(&device);
  model.SetTextureLoader({});
  if (!trevox::Failed(model.Load(path.c_str()))) {
    model.Render(0.0f);
    model.Render(0.6f);
    device.calls.clear();
  }
  return 0;
}
