// Arbitrary replay files and replay bodies, read as --replay and the demo read them; what reads must write back
// the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/replay_file.h"

using namespace trevox;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadAndRoundTrip(std::string_view bytes) {
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, &replay, &error)) {
    Check(!error.empty() && error.find('\n') == std::string::npos);
    return;
  }
  ReplaySummary summary;
  Check(DecodeReplaySummary(bytes, &summary, &error));
  Check(summary.frames == replay.frames.size());
  Replay again;
  Check(DecodeReplay(EncodeReplay(replay), &again, &error));
  Check(again.frames == replay.frames);
  Check(again.start.playerName == replay.start.playerName && again.start.level == replay.start.level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    // A body of the fuzzer's making behind a true header; the frame count is its second byte.
    ReplaySummary summary;
    summary.frames = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]);
    ReadAndRoundTrip(PackReplay(rest.empty() ? rest : rest.substr(1), std::string(ReplayGameVersion()), summary));
  } else {
    ReadAndRoundTrip(rest);
  }
  return 0;
}
