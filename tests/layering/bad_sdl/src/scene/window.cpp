// A scene file using SDL directly: the checker must refuse it.
#include <SDL2/SDL.h>
