// The tests' own .X reader: a tokenizer for each encoding feeding one recursive object reader.
#include "xcheck.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace xcheck {

namespace {

// Turns the bytes of an .X file into a tree of objects and checks the meshes found in it. Parse
// picks a tokenizer by the 16-byte header; both tokenizers give the same flat token list closed by
// an End token, so ReadObject builds the tree without knowing the encoding. It moves through the
// list with one shared index and calls itself for nested objects. ReadMesh works on the finished
// tree and compares counts with list lengths. The first failure leaves a message and stops the
// work. Pointers from Meshes, Child and Children lead into the tree, so it must outlive them
// unchanged.
enum class Kind { Name, Number, String, Open, Close, End };
struct Token {
  Kind kind;
  std::string text;
  double number = 0;
};

bool TokenizeText(const std::vector<unsigned char>& b, std::vector<Token>& out, std::string& error) {
  // Skips the 16 header bytes, which Parse has already compared.
  size_t i = 16;
  while (i < b.size()) {
    unsigned char c = b[i];
    // Commas and semicolons count as blanks, so "1;2;,3;;" gives just three numbers and the tree
    // keeps no trace of the separators.
    if (std::isspace(c) || c == ',' || c == ';') {
      ++i;
    } else if (c == '/' && i + 1 < b.size() && b[i + 1] == '/') {
      while (i < b.size() && b[i] != '\n') ++i;
    } else if (c == '{') {
      out.push_back({Kind::Open, "{"});
      ++i;
    } else if (c == '}') {
      out.push_back({Kind::Close, "}"});
      ++i;
    } else if (c == '"') {
      // The string runs to the next quote; backslashes have no special meaning and line breaks are
      // kept.
      size_t j = i + 1;
      while (j < b.size() && b[j] != '"') ++j;
      if (j >= b.size()) {
        error = "unterminated string";
        return false;
      }
      out.push_back({Kind::String, std::string(b.begin() + i + 1, b.begin() + j)});
      i = j + 1;
    } else if (std::isdigit(c) || c == '-' || c == '.' || c == '+') {
      // Gathers a run of number characters first and lets strtod judge it: "1e-5" is used up whole
      // and passes, while in "1-2" strtod stops at the second sign and the run is refused.
      size_t j = i;
      while (j < b.size() && (std::isdigit(b[j]) || b[j] == '-' || b[j] == '.' || b[j] == '+' || b[j] == 'e' || b[j] == 'E')) ++j;
      std::string s(b.begin() + i, b.begin() + j);
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      if (end != s.c_str() + s.size()) {
        error = "bad number " + s;
        return false;
      }
      out.push_back({Kind::Number, s, v});
      i = j;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < b.size() && (std::isalnum(b[j]) || b[j] == '_' || b[j] == '-')) ++j;
      out.push_back({Kind::Name, std::string(b.begin() + i, b.begin() + j)});
      i = j;
    } else {
      error = std::string("unexpected character ") + static_cast<char>(c);
      return false;
    }
  }
  // The closing End token lets ReadObject look at the next token without a bounds check.
  out.push_back({Kind::End, ""});
  return true;
}

// Starts at the highest byte and shifts down to the lowest: bytes 34 12 (hex) with n = 2 give
// 0x1234. The caller must have checked the range, and n may not exceed 4.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | b[at + k];
  return v;
}

bool TokenizeBinary(const std::vector<unsigned char>& b, std::vector<Token>& out, std::string& error) {
  size_t i = 16;
  // Called before each read, since Le does no checking of its own; it also sets the error, so
  // callers just return false.
  auto need = [&](size_t n) {
    if (i + n > b.size()) {
      error = "truncated binary token";
      return false;
    }
    return true;
  };
  while (i < b.size()) {
    if (!need(2)) return false;
    uint16_t t = static_cast<uint16_t>(Le(b, i, 2));
    i += 2;
    // Names and strings share a layout, a four-byte length and then the characters; only a string
    // has a terminator after it.
    if (t == 1 || t == 2) {
      if (!need(4)) return false;
      uint32_t n = Le(b, i, 4);
      i += 4;
      if (!need(n)) return false;
      std::string s(b.begin() + i, b.begin() + i + n);
      i += n;
      if (t == 2) {
        if (!need(2)) return false;
        // The terminator is itself a two-byte separator token and is used up here. Any other value
        // means the length did not lead to the string's end.
        uint16_t term = static_cast<uint16_t>(Le(b, i, 2));
        i += 2;
        if (term != 20 && term != 19) {
          error = "string without terminator";
          return false;
        }
      }
      out.push_back({t == 1 ? Kind::Name : Kind::String, s});
    } else if (t == 6 || t == 7) {
      if (!need(4)) return false;
      uint32_t n = Le(b, i, 4);
      i += 4;
      // Checks the whole list at once, so the loop can read freely. The count is cast before
      // multiplying so that, with a 64-bit size_t, 0x40000000 entries do not wrap to a length of
      // 0.
      if (!need(static_cast<size_t>(n) * 4)) return false;
      for (uint32_t k = 0; k < n; ++k, i += 4) {
        uint32_t bits = Le(b, i, 4);
        double v;
        if (t == 6) {
          v = bits;
        } else {
          // Copies the bit pattern instead of converting the integer: 0x3F800000 must become 1.0,
          // not 1065353216.
          float f;
          std::memcpy(&f, &bits, 4);
          v = f;
        }
        // One token for each list entry, as in the text encoding. The text stays empty because
        // ReadObject uses only the value.
        out.push_back({Kind::Number, "", v});
      }
    } else if (t == 10) {
      out.push_back({Kind::Open, "{"});
    } else if (t == 11) {
      out.push_back({Kind::Close, "}"});
    } else if (t == 19 || t == 20) {
      // separators carry nothing
    } else {
      error = "unknown binary token " + std::to_string(t);
      return false;
    }
  }
  out.push_back({Kind::End, ""});
  return true;
}

// Expects t[i] to be a Name, which both callers make sure of. On success i stands just past the
// closing brace; on failure o may be partly filled.
bool ReadObject(const std::vector<Token>& t, size_t& i, Object& o, std::string& error) {
  // At: Name [Name] {
  o.templ = t[i++].text;
  if (t[i].kind == Kind::Name) o.name = t[i++].text;
  if (t[i].kind != Kind::Open) {
    error = "expected { after " + o.templ;
    return false;
  }
  ++i;
  while (true) {
    const Token& k = t[i];
    // Tested on every round, so a missing brace ends in an error before the index can pass the end
    // of the list.
    if (k.kind == Kind::End) {
      error = "unbalanced braces in " + o.templ;
      return false;
    }
    if (k.kind == Kind::Close) {
      ++i;
      return true;
    }
    if (k.kind == Kind::Number) {
      // Numbers, strings, references and children go to separate lists, so the order between the
      // kinds is lost while the order within each one stays.
      o.numbers.push_back(k.number);
      ++i;
    } else if (k.kind == Kind::String) {
      o.strings.push_back(k.text);
      ++i;
    } else if (k.kind == Kind::Open) {
      // A reference: { Name }
      if (t[i + 1].kind != Kind::Name || t[i + 2].kind != Kind::Close) {
        error = "bad reference in " + o.templ;
        return false;
      }
      o.references.push_back(t[i + 1].text);
      i += 3;
    } else {
      // Only a Name can get here, so a nested object starts. An error from inside it is passed up
      // unchanged.
      Object child;
      if (!ReadObject(t, i, child, error)) return false;
      o.children.push_back(std::move(child));
    }
  }
}

// Lists a mesh before those nested below it, and searches inside meshes too.
void CollectMeshes(const Object& o, std::vector<const Object*>& out) {
  if (o.templ == "Mesh") out.push_back(&o);
  for (const Object& c : o.children) CollectMeshes(c, out);
}

}  // namespace

// A file that cannot be opened gives an empty vector, which Parse then reports as shorter than the
// header.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

File Parse(const std::vector<unsigned char>& bytes) {
  File f;
  if (bytes.size() < 16) {
    f.error = "shorter than the header";
    return f;
  }
  f.header.assign(bytes.begin(), bytes.begin() + 16);
  std::vector<Token> tokens;
  bool tok = false;
  if (f.header == "xof 0302txt 0032") {
    tok = TokenizeText(bytes, tokens, f.error);
  } else if (f.header == "xof 0302bin 0032") {
    tok = TokenizeBinary(bytes, tokens, f.error);
  } else {
    f.error = "bad header";
    return f;
  }
  if (!tok) return f;
  size_t i = 0;
  // A file with nothing after its header passes with no objects, since End is then the first
  // token.
  while (tokens[i].kind != Kind::End) {
    if (tokens[i].kind != Kind::Name) {
      f.error = "expected a top-level object";
      return f;
    }
    Object o;
    if (!ReadObject(tokens, i, o, f.error)) return f;
    f.objects.push_back(std::move(o));
  }
  // Set only once every object has been read. After an error, objects read earlier remain in the
  // list, so callers must look at ok first.
  f.ok = true;
  return f;
}

std::vector<const Object*> Meshes(const File& f) {
  std::vector<const Object*> out;
  for (const Object& o : f.objects) CollectMeshes(o, out);
  return out;
}

// Looks at direct children only and returns the first match, or nullptr.
const Object* Child(const Object& o, const std::string& templ) {
  for (const Object& c : o.children)
    if (c.templ == templ) return &c;
  return nullptr;
}

std::vector<const Object*> Children(const Object& o, const std::string& templ) {
  std::vector<const Object*> out;
  for (const Object& c : o.children)
    if (c.templ == templ) out.push_back(&c);
  return out;
}

namespace {

// [n, n*3 floats, f, (3, a, b, c) * f]
bool ReadVerticesAndFaces(const std::vector<double>& v, size_t& n, size_t& f, std::vector<int>* tris,
                          std::string* error) {
  // The comma expression stores the message and then yields false, so error must not be null.
  if (v.empty()) return *error = "no vertex count", false;
  n = static_cast<size_t>(v[0]);
  if (v.size() < 1 + 3 * n + 1) return *error = "fewer vertices than counted", false;
  f = static_cast<size_t>(v[1 + 3 * n]);
  // The size must fit exactly. One triangle on three vertices takes 15 numbers: the count 3, nine
  // coordinates, the face count at index 10, and 3, a, b, c from index 11.
  if (v.size() != 2 + 3 * n + 4 * f) return *error = "face list does not match its count", false;
  for (size_t k = 0; k < f; ++k) {
    size_t at = 2 + 3 * n + 4 * k;
    if (v[at] != 3) return *error = "a face is not a triangle", false;
    for (int j = 1; j <= 3; ++j) {
      if (v[at + j] < 0 || v[at + j] >= n) return *error = "face index out of range", false;
      if (tris) tris->push_back(static_cast<int>(v[at + j]));
    }
  }
  return true;
}

}  // namespace

bool ReadMesh(const Object& mesh, MeshData* out, std::string* error) {
  size_t n = 0, f = 0;
  std::vector<int> tris;
  if (!ReadVerticesAndFaces(mesh.numbers, n, f, &tris, error)) return false;
  const Object* normals = Child(mesh, "MeshNormals");
  if (!normals) return *error = "no MeshNormals", false;
  size_t nn = 0, nf = 0;
  // Normals have the same layout as the mesh itself. Their face indices are checked but not kept,
  // hence the null list.
  if (!ReadVerticesAndFaces(normals->numbers, nn, nf, nullptr, error)) return false;
  if (nn != n || nf != f) return *error = "normal counts differ from the mesh", false;
  for (size_t k = 0; k < nn; ++k) {
    double x = normals->numbers[1 + 3 * k], y = normals->numbers[2 + 3 * k], z = normals->numbers[3 + 3 * k];
    // This is the squared length, so the limits allow an error of about one percent in the length
    // itself.
    double l = x * x + y * y + z * z;
    if (l < 0.98 || l > 1.02) return *error = "a normal is not of unit length", false;
  }
  const Object* uv = Child(mesh, "MeshTextureCoords");
  // One count and two numbers for each vertex: three vertices need seven numbers.
  if (!uv || uv->numbers.empty() || uv->numbers[0] != n || uv->numbers.size() != 1 + 2 * n)
    return *error = "texture coordinates do not match the vertices", false;
  const Object* ml = Child(mesh, "MeshMaterialList");
  if (!ml || ml->numbers.size() < 2) return *error = "no material list", false;
  size_t materials = static_cast<size_t>(ml->numbers[0]), faces = static_cast<size_t>(ml->numbers[1]);
  // Two counts come first, then one material index for each face.
  if (faces != f || ml->numbers.size() != 2 + faces) return *error = "material list does not cover the faces", false;
  for (size_t k = 0; k < faces; ++k)
    if (ml->numbers[2 + k] >= materials) return *error = "material index out of range", false;
  // Only materials written out inside the list are found; a { Name } entry lands in references and
  // leaves the count short.
  auto mats = Children(*ml, "Material");
  if (mats.size() != materials) return *error = "material count differs", false;
  for (const Object* m : mats)
    if (m->numbers.size() != 11) return *error = "a material does not hold 11 numbers", false;
  // Reached only after every check, so a failed call leaves out untouched. A null out asks for the
  // checks alone.
  if (out) {
    out->positions.assign(mesh.numbers.begin() + 1, mesh.numbers.begin() + 1 + 3 * n);
    out->triangles = tris;
  }
  return true;
}

}  // namespace xcheck
