// Arbitrary bytes as a mission file for the checker and the editor's reading and writing: no crash, no hang, and
// text written once reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "levels/level_check.h"
#include "levels/mission_text.h"

using namespace trevox::levels;

namespace {

class SomeModels : public ModelCatalog {
 public:
  bool Has(int level, const std::string& file) const override { return level % 2 == 0 || file.size() % 3 != 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  MissionText mission = ReadMissionText(text);
  SomeModels models;
  CheckMission(mission, &models);
  CheckMission(mission, nullptr);
  std::string written = WriteMissionText(mission);
  MissionText again = ReadMissionText(written);
  CheckMission(again, &models);
  if (WriteMissionText(again) != written) std::abort();
  return 0;
}
