// The stb libraries' code. Natively Debian's libstb carries it; the web
// build has only the headers, so it is compiled here.
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
