#include "game/GameVersion.h"
