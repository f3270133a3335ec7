// save_saved_web.cpp: in the browser a save file lives in the page's memory
// until the page copies it to the browser's storage; the page is told of
// every save through Module.onFileSaved (see platform/web/page.js). A
// screenshot or a recording is handed to the player as a download of the file,
// which then leaves the page's folder, so the browser's storage does not fill
// with pictures the player already has.
#include <emscripten.h>

#include "save/backend_impl.h"

namespace handheld {

void save_fs_saved(const char* path) {
    EM_ASM({ if (Module.onFileSaved) Module.onFileSaved(UTF8ToString($0)); }, path);
}

void save_fs_offer(const char* path) {
    // clang-format off
    EM_ASM({
        var path = UTF8ToString($0);
        if (typeof document === 'undefined') return;  // no page (the tests under Node)
        var type = /\.gif$/.test(path) ? 'image/gif' : 'image/png';
        var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: type}));
        var link = document.createElement('a');
        link.href = url;
        link.download = path.substring(path.lastIndexOf('/') + 1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        FS.unlink(path);
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    }, path);
    // clang-format on
}

}  // namespace handheld
