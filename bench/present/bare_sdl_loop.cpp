// bare_sdl_loop: the least an SDL 1.2 program does to show a 16-bit picture
// at 40 frames per second, the peer bench/present_cpu.sh measures the game
// against. Each frame locks the 16-bit video surface, writes the whole
// picture into it in one copy, unlocks, flips and sleeps to the next 25 ms
// deadline; on a display of another depth SDL converts at every flip.
//   bare_sdl_loop <width> <height>     (480 640 or 240 320), runs until killed
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const int w = argc > 1 ? std::atoi(argv[1]) : 480;
    const int h = argc > 2 ? std::atoi(argv[2]) : 640;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return std::printf("SDL_Init: %s\n", SDL_GetError()), 1;
    SDL_WM_SetCaption("bare_sdl_loop", nullptr);
    SDL_Surface* screen = SDL_SetVideoMode(w, h, 16, SDL_HWSURFACE | SDL_RESIZABLE | SDL_DOUBLEBUF);
    if (screen == nullptr) return std::printf("SDL_SetVideoMode: %s\n", SDL_GetError()), 1;
    // A picture with colour everywhere, made once: the loop only shows it.
    std::vector<uint16_t> picture(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>((x >> 2) << 11 | (y >> 2) << 5 | ((x + y) >> 4));
    Uint32 deadline = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return 0;
        SDL_LockSurface(screen);
        if (screen->pitch == w * 2)
            std::memcpy(screen->pixels, picture.data(), picture.size() * 2);
        else
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, &picture[static_cast<size_t>(y) * w], w * 2);
        SDL_UnlockSurface(screen);
        SDL_Flip(screen);
        deadline += 25;
        const Uint32 now = SDL_GetTicks();
        if (static_cast<int32_t>(deadline - now) > 0)
            SDL_Delay(deadline - now);
        else
            deadline = now;
    }
}
