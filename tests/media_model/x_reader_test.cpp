// The .X reader: both encodings, compression, references, template skipping and broken input.
#include <gtest/gtest.h>

#include <string>

#include "media/xfile/x_animation.h"
#include "media/xfile/x_document.h"
#include "media/xfile/x_mesh.h"
#include "x_test_writer.h"

namespace trevox {
namespace {

// Feeds the .X reader inline strings, fixture files and hand-built bytes, then checks the status,
// the error text and the object tree that come back. Both Parse overloads lead to ParseXFile, and
// a negative status counts as failure. The parsed text of a fixture serves as the reference:
// binary, compressed and cut forms are compared with it object by object. The mesh and animation
// tests parse a small body first and hand the resulting tree to ReadXMesh or ReadXKeyList, which
// do the checks on counts, indices and key types.
Status Parse(const std::string& text, XDocument* doc, std::string* error = nullptr) {
  // A caller that passes no error string still gives ParseXFile a valid place to write its
  // message.
  std::string ignored;
  return ParseXFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), doc, error ? error : &ignored);
}

Status Parse(const std::vector<uint8_t>& bytes, XDocument* doc) {
  std::string error;
  return ParseXFile(bytes.data(), bytes.size(), doc, &error);
}

// Two documents hold the same objects, names, strings and (to float precision) numbers.
void ExpectSameObject(const XDataObject& a, const XDataObject& b) {
  EXPECT_EQ(a.templateName, b.templateName);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.strings, b.strings);
  // The loop below indexes b with a's size, so a mismatch has to stop here. ASSERT leaves only
  // this call: the caller goes on with the next sibling, and one bad object can report several
  // failures.
  ASSERT_EQ(a.numbers.size(), b.numbers.size()) << a.templateName << " " << a.name;
  // Text numbers are held as doubles, while the 4-byte binary form has been through a float, so
  // exact equality would be too strict.
  for (size_t i = 0; i < a.numbers.size(); ++i) EXPECT_FLOAT_EQ(a.numbers[i], b.numbers[i]);
  ASSERT_EQ(a.children.size(), b.children.size());
  for (size_t i = 0; i < a.children.size(); ++i) {
    // Both children must be of the same kind, nested object or reference, before either pointer is
    // followed.
    ASSERT_EQ(!a.children[i].object, !b.children[i].object);
    if (a.children[i].object) {
      ExpectSameObject(*a.children[i].object, *b.children[i].object);
    } else {
      EXPECT_EQ(a.children[i].reference, b.children[i].reference);
    }
  }
}

void ExpectSameDocument(const XDocument& a, const XDocument& b) {
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (size_t i = 0; i < a.objects.size(); ++i) ExpectSameObject(*a.objects[i], *b.objects[i]);
}

TEST(XReader, TextObjectsKeepNumbersStringsNestingAndReferences) {
  XDocument doc;
  ASSERT_EQ(Parse("xof 0302txt 0032\n"
                  "template Foo { <11111111-2222-3333-4444-555555555555> DWORD n; array FLOAT v[n]; [...] }\n"
                  "Frame Top { # comment\n"
                  "  FrameTransformMatrix { 1.5,-2,3e2,+4;; }\n"
                  "  { Other }\n"
                  "  Material { 1;0.25;0;1;; 2; 0;0;0;; 0;0;0;; TextureFilename { \"a b\\\\c.bmp\"; } }\n"
                  "}\n"
                  "Mesh Other { 0;; 0;; }\n",
                  &doc),
            kOk);
  // The template declaration leaves no object behind, so Frame and Mesh are the two that remain.
  ASSERT_EQ(doc.objects.size(), 2u);
  const XDataObject& top = *doc.objects[0];
  EXPECT_EQ(top.templateName, "Frame");
  EXPECT_EQ(top.name, "Top");
  // Children keep file order, with a reference taking its place among the nested objects: matrix,
  // { Other }, Material.
  ASSERT_EQ(top.children.size(), 3u);
  EXPECT_EQ(top.children[0].object->numbers, (std::vector<double>{1.5, -2, 300, 4}));
  EXPECT_EQ(top.children[1].reference, "Other");
  const XDataObject& texture = *top.children[2].object->children[0].object;
  // The same literal stands in the input and here: the file text holds two backslashes and both
  // come back, so the reader does not treat a backslash as an escape.
  EXPECT_EQ(texture.strings, std::vector<std::string>{"a b\\\\c.bmp"});
  EXPECT_EQ(doc.FindNamed("Other"), doc.objects[1].get());
  EXPECT_EQ(doc.FindNamed("Nobody"), nullptr);
}

TEST(XReader, BinaryAndCompressedFormsReadLikeTheText) {
  for (const char* fixture : {"quad_box.x", "srt_keys.x", "skinned_arm.x"}) {
    SCOPED_TRACE(fixture);
    XDocument text;
    ASSERT_EQ(Parse(ReadFixture(fixture), &text), kOk);
    struct Form {
      const char* what;
      std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> binary = WriteBinaryX(text, 4);
    // The binary forms are written from the parsed text, while the tzip form packs the fixture's
    // own bytes. Blocks of 97 and 61 bytes split the data into many pieces, so the reader has to
    // carry earlier output over as the dictionary of later blocks.
    const Form forms[] = {
        {"bin 32", binary},
        {"bin 64", WriteBinaryX(text, 8)},
        {"bin short string ends", WriteBinaryX(text, 4, true)},
        {"bzip", CompressX(binary)},
        {"bzip small blocks", CompressX(binary, 97)},
        {"tzip small blocks", CompressX(ReadFixture(fixture), 61)},
    };
    for (const Form& form : forms) {
      SCOPED_TRACE(form.what);
      XDocument other;
      ASSERT_EQ(Parse(form.bytes, &other), kOk);
      ExpectSameDocument(text, other);
    }
  }
}

TEST(XReader, BrokenFilesFailWithAStatus) {
  const std::string cases[] = {
      "",
      "xof 03",
      "xof 0302abc 0032Frame {}",
      "xof 0302txt 0016Frame {}",
      "yof 0302txt 0032Frame {}",
      "xof 0302txt 0032Frame A { 1; 2; ",
      "xof 0302txt 0032Frame A { \"unterminated; }",
      "xof 0302txt 0032Frame A { { B } } }",
      "xof 0302txt 0032Frame A { <123 }",
      "xof 0302txt 0032template T { DWORD x;",
      "xof 0302txt 0032Frame A B C { }",
      "xof 0302txt 0032{ A }",
      "xof 0302tzip0032\x10\x00\x00\x00",
      "xof 0302bzip0032\xff\xff\xff\x7f\x10\x00\x10\x00CKxxxx",
  };
  for (const std::string& text : cases) {
    XDocument doc;
    std::string error;
    EXPECT_LT(Parse(text, &doc, &error), 0) << text;
    EXPECT_FALSE(error.empty()) << text;
    // Failure must leave nothing half-read. In "Frame A { { B } } }" the frame is complete before
    // the surplus brace turns up, yet it must not stay in the document.
    EXPECT_TRUE(doc.objects.empty());
  }
}

TEST(XReader, TemplateNamesAndTheTemplateKeywordIgnoreLetterCase) {
  for (const char* keyword : {"template", "Template", "TEMPLATE", "tEmPlAtE"}) {
    XDocument doc;
    std::string error;
    ASSERT_EQ(Parse(std::string("xof 0303txt 0032\n") + keyword +
                        " TextureFileName { <A42790E1-7810-11cf-8F52-0040333594A3> STRING filename; }\n"
                        "mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                        "  MESHMATERIALLIST { 1; 1; 0;;\n"
                        "    material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFileName { \"t.bmp\"; } } } }\n",
                    &doc, &error),
              kOk)
        << keyword << ": " << error;
    ASSERT_EQ(doc.objects.size(), 1u) << keyword;
    const XDataObject& mesh = *doc.objects[0];
    EXPECT_EQ(mesh.templateName, "mesh");  // kept as written
    // Is() ignores letter case while templateName keeps the spelling of the file, so code that
    // looks for a template should use Is() and not compare the strings.
    EXPECT_TRUE(mesh.Is("Mesh"));
    XMeshData data;
    ASSERT_EQ(ReadXMesh(doc, mesh, &data, &error), kOk) << error;
    // Getting a material here shows that ReadXMesh finds its children without regard to case too:
    // the list is spelled MESHMATERIALLIST and its entry material.
    ASSERT_EQ(data.materials.size(), 1u);
    EXPECT_EQ(data.materials[0].textureFile, "t.bmp");
  }
  XDataObject object;
  object.templateName = "TextureFileName";
  EXPECT_TRUE(object.Is("TextureFilename"));
  EXPECT_TRUE(object.Is("texturefilename"));
  // One letter less and one letter more must both fail, so a prefix match is not enough.
  EXPECT_FALSE(object.Is("TextureFilenam"));
  EXPECT_FALSE(object.Is("TextureFilenames"));
  // Only ASCII letters fold: a byte above 127 is compared as it is.
  object.templateName = "Mesh\xC9";
  // 0xC9 and 0xE9 differ in bit 0x20 alone, just as "M" and "m" do, so folding by that bit without
  // a range check would wrongly match them.
  EXPECT_FALSE(object.Is("Mesh\xE9"));
}

TEST(XReader, NestingIsBounded) {
  std::string deep = "xof 0302txt 0032";
  for (int i = 0; i < 10000; ++i) deep += "Frame {";
  XDocument doc;
  std::string error;
  EXPECT_LT(Parse(deep, &doc, &error), 0);
  // The input has no closing braces and would fail at its end anyway. Looking for "deeply" in the
  // message proves that the depth limit stopped it.
  EXPECT_NE(error.find("deeply"), std::string::npos) << error;
}

TEST(XReader, BinaryListCountsBeyondTheFileFail) {
  // Frame { int list claiming 0x40000000 values, then 8 bytes }
  std::vector<uint8_t> bytes = {'x', 'o', 'f', ' ', '0', '3', '0', '2', 'b', 'i', 'n', ' ', '0', '0', '3', '2'};
  // Little-endian tokens: name (1) with length 5, open brace (10), integer list (6) with its
  // count. At 4 bytes a value, 0x40000000 values take 2^32 bytes, which wraps to 0 in 32 bits, so
  // a size check done in 32 bits would let the list through.
  const uint8_t body[] = {1, 0, 5, 0, 0, 0, 'F', 'r', 'a', 'm', 'e', 10, 0, 6, 0, 0, 0, 0, 0x40, 1, 2, 3, 4, 5, 6, 7, 8};
  bytes.insert(bytes.end(), std::begin(body), std::end(body));
  XDocument doc;
  EXPECT_LT(Parse(bytes, &doc), 0);
  // The name's length field starts at byte 18, after the 16-byte header and the 2-byte token. With
  // these two bytes changed it reads 0x007FFF05, or 8388357, instead of 5.
  bytes[19] = 0xFF;  // a name longer than the file
  bytes[20] = 0x7F;
  EXPECT_LT(Parse(bytes, &doc), 0);
}

// A cut file either fails or, cut between top-level objects, holds only the objects before the cut.
TEST(XReader, EveryTruncationFailsOrKeepsOnlyWholeObjects) {
  XDocument full;
  ASSERT_EQ(Parse(ReadFixture("skinned_arm.x"), &full), kOk);
  std::vector<uint8_t> forms[] = {WriteBinaryX(full, 4), ReadFixture("skinned_arm.x")};
  for (const auto& bytes : forms) {
    int failures = 0;
    // The longest cut still drops two bytes. A text file that lost just a final newline would
    // parse whole and trip the ASSERT_LT below.
    for (size_t size = 0; size + 1 < bytes.size(); ++size) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
      XDocument doc;
      if (Parse(cut, &doc) < 0) {
        ++failures;
        continue;
      }
      ASSERT_LT(doc.objects.size(), full.objects.size()) << size;
      for (size_t i = 0; i < doc.objects.size(); ++i) ExpectSameObject(*full.objects[i], *doc.objects[i]);
    }
    // Without this floor, a reader that accepted broken input and returned too few objects could
    // pass.
    EXPECT_GT(failures, static_cast<int>(bytes.size()) / 2);
  }
}

XMeshData ReadMesh(const std::string& body, Status* status, std::string* error) {
  XDocument doc;
  *status = Parse("xof 0302txt 0032" + body, &doc);
  XMeshData mesh;
  // The status comes from the first step that fails. The error text is filled by ReadXMesh alone,
  // so it stays empty when parsing fails. at(0) throws if the body holds no object.
  if (*status == kOk) *status = ReadXMesh(doc, *doc.objects.at(0), &mesh, error);
  return mesh;
}

TEST(XMesh, FacesOfManyCornersBecomeFans) {
  Status status;
  std::string error;
  XMeshData mesh = ReadMesh("Mesh { 5; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;; 2; 5;0,1,2,3,4;, 3;4,3,2;; }", &status,
                            &error);
  ASSERT_EQ(status, kOk) << error;
  // A face of n corners gives n - 2 triangles that share its first corner: 0,1,2,3,4 becomes
  // three, and the triangle 4,3,2 passes through with its winding kept.
  std::vector<XTriangle> expected = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {4, 3, 2}};
  EXPECT_EQ(mesh.triangles, expected);
  EXPECT_EQ(mesh.triangleMaterials, std::vector<uint32_t>(4, 0));
}

TEST(XMesh, CountsAndIndicesAreCheckedAgainstTheData) {
  // 4000000000 fits in 32 bits, but at three coordinates a vertex it asks for 12000000000 numbers,
  // which does not. The last case gives a skin matrix 3 numbers instead of 16.
  const char* cases[] = {
      "Mesh { 4000000000; 0;0;0;; 0;; }",                    // absurd vertex count
      "Mesh { 1; 0;0;0;; 4000000000; 3;0,0,0;; }",           // absurd face count
      "Mesh { 1; 0;0;0;; 1; 4000000000;0,0,0;; }",           // absurd corner count
      "Mesh { 1; 0;0;0;; 1; 3;0,0,1;; }",                    // index past the vertices
      "Mesh { 1; 0;0;0;; 1; 3;0,0,-1;; }",                   // negative index
      "Mesh { 1; 0;0;0;; 1; 3;0,0,0.5;; }",                  // fractional index
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
      "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",  // material past the list
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 99999999; 0;0;; } }",
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; SkinWeights { \"b\"; 1; 7; 1.0; "
      "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }",  // weight for a vertex that does not exist
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; SkinWeights { \"b\"; 1; 0; 1.0; 1,0,0; } }",
  };
  for (const char* body : cases) {
    Status status;
    std::string error;
    ReadMesh(body, &status, &error);
    // A body that does not parse gives a negative status as well, so a new case must be valid .X
    // text to reach the mesh checks.
    EXPECT_LT(status, 0) << body;
  }
}

TEST(XMesh, NormalsThatDoNotMatchTheFacesAreDroppedWithAWarning) {
  Status status;
  std::string error;
  XMeshData mesh = ReadMesh(
      "Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; } }", &status,
      &error);
  ASSERT_EQ(status, kOk) << error;
  // The normal list describes a face of 3 corners where the mesh has 4. Normals are optional, so
  // the mesh still loads and the loss is reported as a warning.
  EXPECT_TRUE(mesh.normals.empty());
  EXPECT_EQ(mesh.warnings.size(), 1u);
}

TEST(XAnimation, KeyListsAreReadAndCheckedByType) {
  struct Case {
    const char* body;
    Status status;
    size_t keys;
  };
  // A key list is type, key count, then for each key its time, value count and values. Type 0
  // takes 4 values, type 2 takes 3 and type 4 takes 16. Type 3 is refused as such, though its
  // layout is well formed; a wrong value count or too little data gives kFail.
  const Case cases[] = {
      {"AnimationKey { 0; 1; 5; 4; 1;0;0;0;;; }", kOk, 1},
      {"AnimationKey { 2; 2; 0; 3; 1;2;3;;, 9; 3; 4;5;6;;; }", kOk, 2},
      {"AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; }", kOk, 1},
      {"AnimationKey { 3; 1; 0; 3; 1;2;3;;; }", kInvalidArgument, 0},
      {"AnimationKey { 1; 1; 0; 2; 1;2;;; }", kFail, 0},
      {"AnimationKey { 1; 4000000000; 0; 3; 1;2;3;;; }", kFail, 0},
      {"AnimationKey { 1; }", kFail, 0},
  };
  for (const Case& c : cases) {
    XDocument doc;
    ASSERT_EQ(Parse(std::string("xof 0302txt 0032") + c.body, &doc), kOk) << c.body;
    XKeyList keys;
    std::string error;
    EXPECT_EQ(ReadXKeyList(*doc.objects[0], &keys, &error), c.status) << c.body;
    if (c.status == kOk) {
      EXPECT_EQ(keys.times.size(), c.keys);
      // Values lie in one flat list: two keys of type 2 give 2 * 3 = 6 numbers.
      EXPECT_EQ(keys.values.size(), c.keys * keys.Width());
    }
  }
}

}  // namespace
}  // namespace trevox
