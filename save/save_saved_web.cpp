// save_saved_web.cpp: in the browser a save file lives in the page's memory
// until the page copies it to the browser's storage; the page is told of
// every save through Module.onFileSaved (see platform/web/page.js).
#include <emscripten.h>

#include "save/backend_impl.h"

namespace handheld {

void save_fs_saved(const char* path) {
    EM_ASM({ if (Module.onFileSaved) Module.onFileSaved(UTF8ToString($0)); }, path);
}

}  // namespace handheld
