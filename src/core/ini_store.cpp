// The parsed-file cache behind every INI read and write.
#include "core/ini_store.h"

#include <map>

#include "core/app_log.h"
#include "core/ini_document.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

struct CachedFile {
  FileIdentity identity;
  IniDocument document;
};

// Keyed by full path; menus look texts up every frame, so a hit on a settled file costs one stat and no read.
std::map<std::string, CachedFile, std::less<>>& Cache() {
  static std::map<std::string, CachedFile, std::less<>> cache;
  return cache;
}

std::string FullPath(std::string_view file) {
  // The files the game writes may live outside the game folder; the data files never do.
  std::string native = NativePath(UserFilePath(file));
  if (!native.empty() && native.front() == '/') return native;
  return CurrentDirectory() + "/" + native;
}

// Keeps one line from splitting into two when written.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  return out;
}

// The document of path as it is now; null when the file is missing or cannot be read.
const IniDocument* Load(const std::string& path) {
  FileIdentity identity;
  auto& cache = Cache();
  if (!GetFileIdentity(path, &identity)) {
    cache.erase(path);
    return nullptr;
  }
  auto found = cache.find(path);
  // A file parsed while still fresh may have changed since without its timestamps showing it.
  if (found != cache.end() && found->second.identity.settled && found->second.identity == identity)
    return &found->second.document;
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    cache.erase(path);
    return nullptr;
  }
  CachedFile& entry = cache[path];
  entry.identity = identity;
  entry.document = IniDocument::Parse(text);
  return &entry.document;
}

}  // namespace

bool ReadIniRaw(std::string_view file, std::string_view section, std::string_view key, std::string* value) {
  if (value) value->clear();
  const IniDocument* doc = Load(FullPath(file));
  const std::string* found = doc ? doc->find(section, key) : nullptr;
  if (!found) return false;
  if (value) *value = *found;
  return true;
}

bool WriteIniRaw(std::string_view file, std::string_view section, std::string_view key, const char* value) {
  std::string path = FullPath(file);
  std::string cleanSection = OneLine(TrimBlanks(section));
  std::string cleanKey = OneLine(TrimBlanks(key));
  if (cleanSection.empty() || cleanKey.empty()) {
    LogFormat(0, "%s: not written, empty section or key name", std::string(file).c_str());
    return false;
  }
  IniDocument doc;
  if (FileExists(path)) {
    const IniDocument* current = Load(path);
    // Replacing a file we cannot read would throw its contents away.
    if (!current) {
      LogFormat(0, "%s: cannot be read, [%s] %s not written", std::string(file).c_str(), cleanSection.c_str(),
                cleanKey.c_str());
      return false;
    }
    doc = *current;
  }
  if (value) {
    doc.set(cleanSection, cleanKey, OneLine(value));
  } else if (!doc.erase(cleanSection, cleanKey)) {
    return true;
  }
  if (doc.junkLines() > 0)
    LogFormat(0, "%s: %d lines are not text and were ignored", std::string(file).c_str(), doc.junkLines());
  bool written = WriteFileAtomic(path, doc.Serialize());
  Cache().erase(path);
  if (!written) LogFormat(0, "%s: cannot be written", std::string(file).c_str());
  return written;
}

void DropIniCache() { Cache().clear(); }

}  // namespace trevox
