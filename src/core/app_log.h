// app.log: one line per event, started afresh each session.
#pragma once

#include <string>

namespace trevox {

constexpr int kLogNewFile = 1;    // start a new, empty app.log first
constexpr int kLogTimeStamp = 2;  // prefix "HH:MM:SS : "

void Log(const char* text, int flags = 0);
void LogString(const std::string& text);
// printf-style convenience over Log.
void LogFormat(int flags, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace trevox
