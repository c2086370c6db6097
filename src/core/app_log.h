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

// Off: lines go nowhere, for tools that print what they find themselves (--dump-level). On by default.
void SetLogEnabled(bool enabled);

// A line of which one load may bring thousands (a refused level line, an object over the limit). Inside a
// LogFoldScope the first few of each kind are logged and the others counted, until the scope ends with
// "<kind>: … and 99 812 more like it"; outside one every line is logged.
void LogFolded(const std::string& kind, const std::string& text);
class LogFoldScope {
 public:
  LogFoldScope();
  ~LogFoldScope();
  LogFoldScope(const LogFoldScope&) = delete;
  LogFoldScope& operator=(const LogFoldScope&) = delete;
};
// 99812 -> "99 812": groups of three, as the folded line shows counts.
std::string GroupedNumber(unsigned long long value);

}  // namespace trevox
