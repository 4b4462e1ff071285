// A base file reaching up into the scene: the checker must refuse it.
#include "scene/element.h"
