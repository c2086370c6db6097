// The parsed-file cache behind every INI read and write.
#include "core/ini_store.h"

#include <map>

#include "core/app_log.h"
#include "core/ini_document.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

// No settings, language or record file comes near this; a file beyond it is something else (a log written into
// it, a disk image) and reading it would stall the start for nothing.
constexpr uint64_t kMaxIniFileBytes = uint64_t{4} << 20;

struct CachedFile {
  FileIdentity identity;
  std::string text;  // the bytes the document was parsed from: a fresh file read again need not be parsed again
  IniDocument document;
  bool tooLarge = false;  // refused unread; logged once for this version of the file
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

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Remembers a file too large to read, logging it the first time this version of it is seen.
void RefuseTooLarge(const std::string& path, const FileIdentity& identity, uint64_t size) {
  auto& cache = Cache();
  auto found = cache.find(path);
  if (found != cache.end() && found->second.tooLarge && found->second.identity == identity) return;
  CachedFile& entry = cache[path];
  entry.identity = identity;
  entry.text.clear();
  entry.document = IniDocument();
  entry.tooLarge = true;
  LogFormat(0, "%s: %llu bytes is too large for this file; it is not read, defaults are used and it is left as it is",
            BaseName(path).c_str(), static_cast<unsigned long long>(size));
}

// The document of path as it is now; null when the file is missing, cannot be read or is too large to be
// read (*tooLarge set then).
IniDocument* Load(const std::string& path, bool* tooLarge = nullptr) {
  if (tooLarge) *tooLarge = false;
  FileIdentity identity;
  auto& cache = Cache();
  if (!GetFileIdentity(path, &identity)) {
    cache.erase(path);
    return nullptr;
  }
  if (identity.size > kMaxIniFileBytes) {
    RefuseTooLarge(path, identity, identity.size);
    if (tooLarge) *tooLarge = true;
    return nullptr;
  }
  auto found = cache.find(path);
  // A file parsed while still fresh may have changed since without its timestamps showing it.
  if (found != cache.end() && !found->second.tooLarge && found->second.identity.settled &&
      found->second.identity == identity)
    return &found->second.document;
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    cache.erase(path);
    return nullptr;
  }
  // Grown between the look and the read.
  if (text.size() > kMaxIniFileBytes) {
    RefuseTooLarge(path, identity, text.size());
    if (tooLarge) *tooLarge = true;
    return nullptr;
  }
  CachedFile& entry = cache[path];
  bool same = !entry.tooLarge && entry.identity.size == identity.size && entry.text == text;
  entry.identity = identity;
  entry.tooLarge = false;
  if (!same) {
    entry.document = IniDocument::Parse(text);
    entry.text = std::move(text);
  }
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

IniSectionState FindIniSection(std::string_view file, std::string_view section) {
  IniSectionState state;
  const IniDocument* doc = Load(FullPath(file));
  state.fileRead = doc != nullptr;
  state.sectionFound = doc && doc->hasSection(section);
  return state;
}

std::vector<std::string> IniSectionNames(std::string_view file) {
  const IniDocument* doc = Load(FullPath(file));
  return doc ? doc->sectionNames() : std::vector<std::string>{};
}

bool WriteIniRaw(std::string_view file, std::string_view section, std::string_view key, const char* value) {
  std::string path = FullPath(file);
  std::string cleanSection = OneLine(TrimBlanks(section));
  std::string cleanKey = OneLine(TrimBlanks(key));
  if (cleanSection.empty() || cleanKey.empty()) {
    LogFormat(0, "%s: not written, empty section or key name", std::string(file).c_str());
    return false;
  }
  // The cached document is edited in place and forgotten if the write fails, so a large file is not copied.
  IniDocument fresh;
  IniDocument* doc = &fresh;
  if (FileExists(path)) {
    bool tooLarge = false;
    doc = Load(path, &tooLarge);
    // Replacing a file we cannot read would throw its contents away. A file too large is logged once already.
    if (!doc && tooLarge) return false;
    if (!doc) {
      LogFormat(0, "%s: cannot be read, [%s] %s not written", std::string(file).c_str(), cleanSection.c_str(),
                cleanKey.c_str());
      return false;
    }
  }
  if (value) {
    doc->set(cleanSection, cleanKey, OneLine(value));
  } else if (!doc->erase(cleanSection, cleanKey)) {
    return true;
  }
  if (doc->junkLines() > 0)
    LogFormat(0, "%s: %d lines are not text and were ignored", std::string(file).c_str(), doc->junkLines());
  std::string text = doc->Serialize();
  bool written = WriteFileAtomic(path, text);
  FileIdentity identity;
  if (written && GetFileIdentity(path, &identity)) {
    CachedFile& entry = Cache()[path];
    if (doc != &entry.document) entry.document = std::move(*doc);
    entry.identity = identity;
    entry.text = std::move(text);
    entry.tooLarge = false;
  } else {
    Cache().erase(path);
  }
  if (!written) LogFormat(0, "%s: cannot be written", std::string(file).c_str());
  return written;
}

void RemoveIniLeftovers(std::string_view file) {
  int removed = RemoveStaleTempFiles(FullPath(file));
  if (removed > 0)
    LogFormat(0, "%s: %d temporary file%s of an interrupted save removed", std::string(file).c_str(), removed,
              removed == 1 ? "" : "s");
}

void DropIniCache() { Cache().clear(); }

}  // namespace trevox
