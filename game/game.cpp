// game.cpp: the game flow.
// (Until the game lands: an empty scene shown frame after frame.)
#include "game/game.h"

#include "platform/frame.h"

int game_main() {
    engine_start();
    show_fps = 0;
    for (;;) frame_sync();
}
