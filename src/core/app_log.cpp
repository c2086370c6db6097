// app.log in the game folder or the state folder, opened and closed for every line so nothing is lost on a crash.
#include "core/app_log.h"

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

}  // namespace

void Log(const char* text, int flags) {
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
