/*
 * Holds the one table of element classes: ids, exact and upper-case names, property tables,
 * allowed parent classes and factories. Lookups go through it by class id or exact name, and
 * containment is checked against a row's parent list. Rows must stay in TKwClass order, because
 * ClassInfoOf indexes the table by the enum value.
 */
#include "scene/class_registry.h"

#include <algorithm>

#include "scene/animation_element.h"
#include "scene/game_root.h"
#include "scene/effect_element.h"
#include "scene/image_element.h"
#include "scene/image_list_element.h"
#include "scene/screen_element.h"
#include "scene/shape_element.h"
#include "scene/text_element.h"

namespace kw {

namespace {

using C = TKwClass;

// The factory only allocates; the element constructor itself appends the new element to the
// parent's owning child list.
template <class T>
TKwElement* Make(TKwElement* parent) {
  return new T(parent);
}
// The root ignores the parent argument.
TKwElement* MakeRoot(TKwElement*) { return new TKwDB(); }

// Containment: the classes each class may be a child of.
constexpr TKwClass kNoParents[] = {C::DB};  // unused: the root has none (span of 0)
constexpr TKwClass kScreenParents[] = {C::DB};
constexpr TKwClass kAnimParents[] = {C::DB, C::Screen, C::Image, C::Shape};
constexpr TKwClass kImageParents[] = {C::Screen, C::Image, C::AnKey, C::Shape};
// Shared by ExScreen, ExAnim, Effect, ImList and Shape.
constexpr TKwClass kUnderVisuals[] = {C::Screen, C::Image, C::Shape};
constexpr TKwClass kAnKeyParents[] = {C::Anim};
constexpr TKwClass kTextParents[] = {C::Screen, C::Image, C::Text, C::Shape};

const TClassInfo* Registry() {
  // A function-local static, so each XxxProperties() table is fetched once, on the first call.
  static const TClassInfo registry[] = {
      {C::DB, "TKwDB", "TKWDB", DBProperties(), std::span(kNoParents, 0), MakeRoot},
      {C::Screen, "TKwScreen", "TKWSCREEN", ScreenProperties(), kScreenParents, Make<TKwScreen>},
      {C::Image, "TKwImage", "TKWIMAGE", ImageProperties(), kImageParents, Make<TKwImage>},
      {C::ExScreen, "TKwExScreen", "TKWEXSCREEN", ExScreenProperties(), kUnderVisuals, Make<TKwExScreen>},
      {C::Anim, "TKwAnim", "TKWANIM", AnimProperties(), kAnimParents, Make<TKwAnim>},
      {C::AnKey, "TKwAnKey", "TKWANKEY", AnKeyProperties(), kAnKeyParents, Make<TKwAnKey>},
      {C::ExAnim, "TKwExAnim", "TKWEXANIM", ExAnimProperties(), kUnderVisuals, Make<TKwExAnim>},
      {C::Effect, "TKwEffect", "TKWEFFECT", EffectProperties(), kUnderVisuals, Make<TKwEffect>},
      {C::ImList, "TKwImList", "TKWIMLIST", ImListProperties(), kUnderVisuals, Make<TKwImList>},
      {C::Shape, "TKwShape", "TKWSHAPE", ShapeProperties(), kUnderVisuals, Make<TKwShape>},
      {C::Text, "TKwText", "TKWTEXT", TextProperties(), kTextParents, Make<TKwText>},
  };
  return registry;
}

// Must equal the number of registry rows (11, one per TKwClass value); ClassRegistry and
// ClassInfoOf rely on it.
constexpr size_t kClassCount = 11;

}  // namespace

std::span<const TClassInfo> ClassRegistry() { return {Registry(), kClassCount}; }

const TClassInfo& ClassInfoOf(TKwClass id) {
  // The registry is in the order of TKwClass.
  return Registry()[std::min(size_t(id), kClassCount - 1)];
}

// Case-sensitive; CreateChild and FindClassExact both depend on the exact Name.
const TClassInfo* FindClassExact(std::string_view name) {
  for (const TClassInfo& info : ClassRegistry())
    if (name == info.Name) return &info;
  return nullptr;
}

bool MayBeChildOf(const TClassInfo& child, TKwClass parent) {
  // The root's empty span means DB may be a child of no class.
  return std::find(child.Parents.begin(), child.Parents.end(), parent) != child.Parents.end();
}

}  // namespace kw
