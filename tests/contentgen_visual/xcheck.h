// An independent reader of .X files for the tests: text and binary encodings into a plain object tree with
// each object's numbers, strings and references, without using the generator's own model types.
#pragma once

#include <string>
#include <vector>

namespace xcheck {

struct Object {
  std::string templ, name;
  std::vector<double> numbers;  // every number of the object's own data, in order
  std::vector<std::string> strings;
  std::vector<std::string> references;  // { Name } entries
  std::vector<Object> children;
};

struct File {
  bool ok = false;
  std::string error;
  std::string header;
  std::vector<Object> objects;
};

File Parse(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFile(const std::string& path);

// The meshes of a file, depth first.
std::vector<const Object*> Meshes(const File& f);
const Object* Child(const Object& o, const std::string& templ);
std::vector<const Object*> Children(const Object& o, const std::string& templ);

struct MeshData {
  std::vector<double> positions;  // x y z ...
  std::vector<int> triangles;     // a b c ...
};
// Checks a Mesh object's counts against its lists; on success fills `out`.
bool ReadMesh(const Object& mesh, MeshData* out, std::string* error);

}  // namespace xcheck
