// ListAdd and ListDel from scripts: their places in the registration order,
// their argument counts, and references of the wrong class.
#include <algorithm>

#include "bridge_fixture.h"
#include "scene/engine_library.h"
#include "scene/image_list_element.h"

namespace kw {
namespace {

using test::TBridgeTest;

// A list, three images (two sharing the Id "Gem"), a shape and a second
// screen.
constexpr const char* kGame = R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "G"},
  "children": [
    {"class": "TKwScreen", "properties": {"Key": 2, "Id": "A"},
     "children": [
       {"class": "TKwImList", "properties": {"Key": 3, "Id": "L"}},
       {"class": "TKwImage", "properties": {"Key": 4, "Id": "Gem"}},
       {"class": "TKwImage", "properties": {"Key": 5, "Id": "Ruby"}},
       {"class": "TKwImage", "properties": {"Key": 6, "Id": "gem"}},
       {"class": "TKwShape", "properties": {"Key": 7, "Id": "Box"}}]}]})";

class EngineImageLists : public TBridgeTest {
 protected:
  void SetUp() override {
    TBridgeTest::SetUp();
    Load(kGame);
  }
  std::string Elements() { return static_cast<TKwImList&>(At("A.L")).ElementsText(); }
  int RunOnScreen(const std::string& text) {
    int error = -1;
    Run(At("A"), text, &error);
    return error;
  }
};

TEST_F(EngineImageLists, TheRowsStandInTheirPlacesOfTheRegistrationOrder) {
  const TBuiltinLibrary library = EngineLibrary();
  std::vector<std::string> names;
  for (const TBuiltin* row : library.Ordered()) names.push_back(row->Name);
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("ListAdd"), ptrdiff_t(names.size()));
  EXPECT_EQ(at("ListDel"), at("ListAdd") + 1);
}

TEST_F(EngineImageLists, ListAddAppendsOnlyAnImageToAnImageList) {
  const struct {
    const char* script;
    const char* elements;
  } cases[] = {
      {"LISTADD(L, GEM);", "4;"},
      {"LISTADD(L, GEM); LISTADD(L, RUBY, 7); LISTADD(L, GEM);", "4;5;4;"},
      {"LISTADD(L, BOX);", ""},          // a shape is no image
      {"LISTADD(GEM, KEY);", ""},        // an image is no list
      {"LISTADD(L, 4);", ""},            // a number is no reference
      {"LISTADD(L, NIL);", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Load(kGame);
    EXPECT_EQ(RunOnScreen(c.script), 0);
    EXPECT_EQ(Elements(), c.elements);
  }
}

TEST_F(EngineImageLists, ListDelRemovesTheFirstEntryOfAnImageOrOfAnIdExactly) {
  const struct {
    const char* script;
    const char* elements;
  } cases[] = {
      {"LISTDEL(L, GEM);", "5;6;4;"},
      {"LISTDEL(L, 'Gem');", "5;6;4;"},
      {"LISTDEL(L, 'gem');", "4;5;4;"},    // the other image of that Id, exactly
      {"LISTDEL(L, 'GEM');", "4;5;6;4;"},  // no Id is "GEM"
      {"LISTDEL(L, 'Ruby', 1);", "4;6;4;"},
      {"LISTDEL(L, BOX);", "4;5;6;4;"},    // a reference to a shape removes nothing
      {"LISTDEL(L, 'Box');", "4;5;6;4;"},  // nor its Id: the shape is not listed
      {"LISTDEL(L, NIL);", "4;5;6;4;"},
      {"LISTDEL(GEM, 'Gem');", "4;5;6;4;"},
      {"LISTDEL(L, GEM); LISTDEL(L, GEM); LISTDEL(L, GEM);", "5;6;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Load(kGame);
    ASSERT_EQ(RunOnScreen("L.ELEMENTS := '4;5;6;4';"), 0);
    EXPECT_EQ(RunOnScreen(c.script), 0);
    EXPECT_EQ(Elements(), c.elements);
  }
}

TEST_F(EngineImageLists, FewerThanTwoArgumentsFailTheCall) {
  for (const char* script : {"LISTADD(L);", "LISTDEL(L);"}) {
    SCOPED_TRACE(script);
    EXPECT_NE(RunOnScreen(script), 0);
    EXPECT_EQ(Elements(), "");
  }
}

}  // namespace
}  // namespace kw
