// A small game for the game-specific helpers: opaque square pictures of
// 10, 40 and 50 pixels written into the game folder, the scene read onto a
// device, every picture loaded and the tree initialised (exInit declares
// the values the helpers read and write), and readers of element values.
#pragma once

#include <string>

#include "drawn_scene_fixture.h"
#include "scene/tree_json.h"

namespace kw::test {

class THelperTest : public TDrawnSceneTest {
 protected:
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    for (int size : {10, 40, 50}) WritePicture("p" + std::to_string(size) + ".bmp", TBitmap32(size, size, 0xFFFFFFFF));
  }
  // The game of GameJson: screen S holding `children`, then `more` screens
  // (or other root children).
  void Build(const std::string& children, const std::string& more = "", const std::string& rootProps = "") {
    LoadScene(GameJson(children, "", rootProps, more));
    root->LoadResources();
    root->Init();
  }
  // A value of an element (variable or property) as a script reads it.
  TValue Read(const std::string& path, const std::string& name) {
    TValue v;
    EXPECT_TRUE(At(path).GetValue(name, v)) << path << "." << name;
    return v;
  }
  int32_t Int(const std::string& path, const std::string& name) {
    int32_t i = 0;
    EXPECT_TRUE(Read(path, name).ToInteger(i)) << path << "." << name;
    return i;
  }
  // Every element's properties and variables, as text: what a helper may
  // have changed anywhere in the tree.
  std::string DumpTree() { return DumpElement(*root); }
  static std::string DumpElement(const TKwElement& e) {
    std::string out = std::string(e.ClassName()) + " " + e.Id + " {";
    for (const TPropInfo& prop : e.Properties())
      out += std::string(prop.Name) + "=" + PropertyValueToJson(prop.Type, prop.Get(e)).dump() + ";";
    for (int i = 0; i < e.Vars.Count(); ++i) out += e.Vars[i].Name + ":" + e.Vars[i].Value.ToString() + ";";
    for (const auto& child : e.Children()) out += DumpElement(*child);
    return out + "}";
  }
  // Runs the script on the root, expecting no error.
  void Call(const std::string& script) {
    int error = -1;
    Run(*root, script, &error);
    EXPECT_EQ(error, 0) << script;
  }
};

// An image element of the given picture size (0: no picture) at (x, y).
inline std::string Img(int key, const std::string& id, int size, int x, int y, const std::string& more = "",
                       const std::string& children = "") {
  std::string props = R"("rX": )" + std::to_string(x) + R"(, "rY": )" + std::to_string(y);
  if (size) props += R"(, "imImage": "p)" + std::to_string(size) + R"(.bmp")";
  if (!more.empty()) props += ", " + more;
  return ElementJson("TKwImage", key, id, props, children);
}

}  // namespace kw::test
