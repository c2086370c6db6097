// libFuzzer target: arbitrary bytes as an input script and as a command line never crash the parsers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/input_script.h"
#include "core/text_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<trevox::ScriptEvent> events;
  std::string error;
  if (trevox::ParseInputScript(text, &events, &error)) {
    for (const trevox::ScriptEvent& e : events) {
      if (e.kind == trevox::ScriptEvent::Kind::MouseMove && (e.x < 0 || e.x > 1 || e.y < 0 || e.y > 1)) __builtin_trap();
      if (e.kind == trevox::ScriptEvent::Kind::Text) {
        // Typed text is whole UTF-8 without control characters, never empty.
        std::u32string typed;
        if (e.text.empty() || !trevox::DecodeUtf8(e.text, &typed)) __builtin_trap();
        for (char32_t c : typed)
          if (c < 0x20 || c == 0x7F) __builtin_trap();
      }
      if ((e.kind == trevox::ScriptEvent::Kind::KeyDown || e.kind == trevox::ScriptEvent::Kind::KeyUp) &&
          (e.key <= 0 || e.key > 255)) {
        __builtin_trap();
      }
    }
  } else if (error.rfind("line ", 0) != 0) {
    __builtin_trap();  // every failure names its line
  }

  // The same bytes, split at blanks, as a command line.
  std::vector<std::string> args;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\0') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) args.push_back(word);
  trevox::CommandLine options;
  trevox::ParseCommandLine(args, &options, &error);
  return 0;
}
