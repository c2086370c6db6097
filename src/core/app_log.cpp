// app.log in the game folder or the state folder, opened and closed for every line so nothing is lost on a crash.
#include "core/app_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/user_folders.h"

namespace trevox {

void Log(const char* text, int flags) {
  std::FILE* file = std::fopen(UserFilePath("app.log").c_str(), (flags & kLogNewFile) ? "w" : "a");
  if (!file) return;
  if (flags & kLogTimeStamp) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(file, "%02d:%02d:%02d : ", local.tm_hour, local.tm_min, local.tm_sec);
  }
  std::fputs(text ? text : "", file);
  std::fputc('\n', file);
  std::fflush(file);
  std::fclose(file);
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
