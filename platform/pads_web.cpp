// pads_web.cpp: counting the pads in the browser, from its Gamepad API: the
// list it gives has an empty entry for each slot without a pad.
#include "platform/backend_impl.h"

#include <emscripten.h>

namespace handheld {

int pads_device_count() {
    return EM_ASM_INT({
        if (!navigator.getGamepads) return 0;
        // (No comma outside brackets here: the macro would split its argument there.)
        var list = navigator.getGamepads();
        var count = 0;
        for (var i = 0; i < list.length; i++)
            if (list[i]) count++;
        return count;
    });
}

bool pads_standard_layout(int index) {
    return EM_ASM_INT({
        if (!navigator.getGamepads) return 0;
        var pad = navigator.getGamepads()[$0];
        return pad && pad.mapping === 'standard' ? 1 : 0;
    }, index) != 0;
}

}  // namespace handheld
