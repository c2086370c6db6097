// The game's layering: the world includes nothing of the screens above it, and its libraries link in no circle.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// Checks the direction of the game's dependencies in three ways: by the include lines of the
// sources, by the links declared for each library, and by the symbols in the built archives. The
// last two start from ReadLibraries, turn the result into a graph from user to used, and expect
// FindCircle to return an empty text. The symbol test also needs the archives to be built, since
// Symbols runs nm on them.
struct Library {
  std::string name, file;
  std::set<std::string> links;
};

std::vector<Library> ReadLibraries() {
  std::vector<Library> libraries;
  std::ifstream in(TREVOX_LIBRARY_LIST);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Library library;
    std::string links;
    if (!(fields >> library.name >> library.file)) continue;
    fields >> links;
    std::istringstream each(links);
    for (std::string link; std::getline(each, link, ',');)
      if (!link.empty()) library.links.insert(link);
    libraries.push_back(library);
  }
  return libraries;
}

// A circle through the graph as "a -> b -> a", or "" when there is none.
std::string FindCircle(const Graph& graph) {
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::string circle;
  // Walks depth first and returns true at the first circle, leaving its text in circle. It is a
  // std::function because the lambda calls itself by name.
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    // A node may have no entry of its own, such as a linked library that the list does not
    // describe; it is then an end point.
    auto edges = graph.find(node);
    if (edges != graph.end()) {
      for (const std::string& next : edges->second) {
        // An edge back onto the current path closes a circle. With the path x, a, b and an edge
        // from b to a, the text is "a -> b -> a"; x only led there and is left out.
        if (state[next] == 1) {
          auto start = std::find(path.begin(), path.end(), next);
          for (auto it = start; it != path.end(); ++it) circle += *it + " -> ";
          circle += next;
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    }
    path.pop_back();
    // Done nodes are not walked again, and meeting one is no circle: two libraries may share a
    // third.
    state[node] = 2;
    return false;
  };
  // Starts from each node not yet reached, because the graph may fall into separate parts.
  for (const auto& [node, edges] : graph)
    if (state[node] == 0 && visit(node)) return circle;
  return "";
}

// The global symbols an archive defines (code and data, no weak ones) or leaves undefined.
void Symbols(const std::string& file, std::set<std::string>* defined, std::set<std::string>* undefined) {
  // Error output is dropped, so an archive nm cannot read just leaves both sets empty.
  std::FILE* nm = popen(("nm -g \"" + file + "\" 2>/dev/null").c_str(), "r");
  ASSERT_NE(nm, nullptr) << file;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, nm)) {
    std::istringstream fields(buffer);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    // An undefined symbol has two words, "U name"; a defined one has three: address, type letter
    // and name. Archive member headings fit neither form.
    if (words.size() == 2 && words[0] == "U") undefined->insert(words[1]);
    if (words.size() == 3 && words[1].size() == 1 && std::string("TDBR").find(words[1][0]) != std::string::npos)
      defined->insert(words[2]);
  }
  pclose(nm);
}

TEST(LayersTest, LowerFoldersIncludeNothingOfTheFoldersAbove) {
  const struct {
    const char* folder;
    std::vector<std::string> forbidden;
  } rules[] = {
      {"src/world", {"frontend/", "help/"}},
      {"src/objects", {"frontend/", "help/"}},
      {"src/frontend", {"help/"}},
      {"src/core", {"app/", "frame/", "world/", "objects/", "frontend/", "help/"}},
      {"src/media", {"app/", "frame/", "world/", "objects/", "frontend/", "help/"}},
      {"src/frame", {"app/", "world/", "objects/", "frontend/", "help/"}},
  };
  int files = 0;
  for (const auto& rule : rules) {
    // The iterator throws when a folder does not exist, so a renamed folder fails the test instead
    // of dropping its rule.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TREVOX_SOURCE_DIR) / rule.folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      ++files;
      for (int number = 1; std::getline(in, line); ++number) {
        // Looks only at quoted includes written from the first column with one blank. That opening
        // is 10 characters long, so the comparison below starts at the path itself:
        // "help/help_pages.h" matches the prefix "help/".
        if (line.rfind("#include \"", 0) != 0) continue;
        for (const std::string& prefix : rule.forbidden)
          EXPECT_NE(line.compare(10, prefix.size(), prefix), 0)
              << entry.path().string() << ":" << number << ": " << line;
      }
    }
  }
  // A scan that found hardly any files would pass without having checked much.
  EXPECT_GT(files, 50);
}

TEST(LayersTest, TheDeclaredLinksOfTheGamesLibrariesRunInNoCircle) {
  std::vector<Library> libraries = ReadLibraries();
  // An empty list would make an empty graph, which has no circle either.
  ASSERT_GT(libraries.size(), 6u) << TREVOX_LIBRARY_LIST;
  Graph graph;
  for (const Library& library : libraries) graph[library.name] = library.links;
  EXPECT_EQ(FindCircle(graph), "");
  // Fixes the direction as well: two libraries linked the wrong way round would still form no
  // circle.
  EXPECT_TRUE(graph["trevox_frontend"].count("trevox_game"));
  EXPECT_FALSE(graph["trevox_game"].count("trevox_frontend"));
}

TEST(LayersTest, NoBuiltLibraryTakesSymbolsFromOneThatTakesFromIt) {
  std::vector<Library> libraries = ReadLibraries();
  ASSERT_GT(libraries.size(), 6u) << TREVOX_LIBRARY_LIST;
  std::map<std::string, std::set<std::string>> defined, undefined;
  for (const Library& library : libraries) Symbols(library.file, &defined[library.name], &undefined[library.name]);
  // Without this, a failed nm would leave a graph without edges and the circle check would pass.
  ASSERT_FALSE(defined["trevox_game"].empty()) << "nm read nothing";
  Graph graph;
  for (const auto& [user, needs] : undefined) {
    for (const auto& [owner, symbols] : defined) {
      // The object files within one library may use each other freely.
      if (user == owner) continue;
      for (const std::string& symbol : needs) {
        // One shared symbol is enough for an edge, so the search stops at the first.
        if (symbols.count(symbol)) {
          graph[user].insert(owner);
          break;
        }
      }
    }
  }
  EXPECT_EQ(FindCircle(graph), "");
  EXPECT_TRUE(graph["trevox_frontend"].count("trevox_game")) << "the screens drive the world";
}

}  // namespace
