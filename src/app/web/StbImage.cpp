// The desktop links stb_image compiled in Debian's libstb; the web build compiles it here.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
