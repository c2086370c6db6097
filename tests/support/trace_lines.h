// Reading a play trace back: its lines of one event type, and the raw value of a field.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace trevox::test {

// The trace's lines of one type, in order.
inline std::vector<std::string> TraceEvents(const std::string& trace, const std::string& type) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < trace.size()) {
    size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(start, end - start);
    if (line.find("\"type\":\"" + type + "\"") != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The text of a field's value in one flat JSON line: a string without its quotes, or a number as written.
inline std::string TraceField(const std::string& line, const std::string& name) {
  std::string key = "\"" + name + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  size_t end = line.find_first_of(",}", at);
  return line.substr(at, end - at);
}

inline double TraceNumber(const std::string& line, const std::string& name) {
  return std::strtod(TraceField(line, name).c_str(), nullptr);
}

// The screens the trace switched to, in order ("Logo", "MainMenu", ...).
inline std::vector<std::string> TraceScreens(const std::string& trace) {
  std::vector<std::string> names;
  for (const std::string& line : TraceEvents(trace, "screen")) names.push_back(TraceField(line, "screen"));
  return names;
}

}  // namespace trevox::test
