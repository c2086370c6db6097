// app.log in the game folder or the state folder, opened and closed for every line so nothing is lost on a crash.
#include "core/app_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace trevox {

namespace {

// Told once a session: a log that cannot be written sends its lines to stderr instead of losing them.
bool logFailureTold = false;
bool logEnabled = true;

constexpr int kShownPerKind = 3;

struct FoldedKind {
  std::string kind;
  unsigned long long count = 0;
};

std::vector<FoldedKind>& Folded() {
  static std::vector<FoldedKind> kinds;  // in the order they first came
  return kinds;
}

int foldDepth = 0;  // open LogFoldScopes

void FlushFoldedLog() {
  std::vector<FoldedKind> kinds;
  kinds.swap(Folded());
  for (const FoldedKind& k : kinds)
    if (k.count > kShownPerKind)
      LogString(k.kind + ": \u2026 and " + GroupedNumber(k.count - kShownPerKind) + " more like it");
}

}  // namespace

void SetLogEnabled(bool enabled) { logEnabled = enabled; }

LogFoldScope::LogFoldScope() { ++foldDepth; }

LogFoldScope::~LogFoldScope() {
  if (--foldDepth == 0) FlushFoldedLog();
}

void LogFolded(const std::string& kind, const std::string& text) {
  if (foldDepth == 0) return LogString(text);
  std::vector<FoldedKind>& kinds = Folded();
  auto found = std::find_if(kinds.begin(), kinds.end(), [&kind](const FoldedKind& k) { return k.kind == kind; });
  if (found == kinds.end()) found = kinds.insert(kinds.end(), FoldedKind{kind, 0});
  if (++found->count <= kShownPerKind) LogString(text);
}

std::string GroupedNumber(unsigned long long value) {
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

void Log(const char* text, int flags) {
  if (!logEnabled) return;
  std::string line;
  if (flags & kLogTimeStamp) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d : ", local.tm_hour, local.tm_min, local.tm_sec);
    line = stamp;
  }
  line += text ? text : "";
  line += '\n';
  // The whole line in one write, cut off again if the disk takes only part of it: lines never run together.
  const std::string path = UserFilePath("app.log");
  WholePieceFile file;
  if (file.Open(path, !(flags & kLogNewFile)) && file.Write(line) && file.Close()) return;
  if (!logFailureTold) {
    std::fprintf(stderr, "trevox: cannot write %s (%s); the log goes to stderr\n", path.c_str(),
                 file.Error().c_str());
    logFailureTold = true;
  }
  std::fputs(line.c_str(), stderr);
}

void LogString(const std::string& text) { Log(text.c_str(), 0); }

void LogFormat(int flags, const char* format, ...) {
  if (!format) return;
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  std::vector<char> line(static_cast<size_t>(length) + 1);
  std::vsnprintf(line.data(), line.size(), format, again);
  va_end(again);
  Log(line.data(), flags);
}

}  // namespace trevox
