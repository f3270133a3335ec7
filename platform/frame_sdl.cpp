// frame_sdl.cpp: the frame loop's clock, wait and event source on SDL, and
// SDL's events converted into the engine's own (the one place they are).
#include "platform/backend_impl.h"

#include <SDL/SDL.h>

#include <cstring>

#include <handheld/platform/event.h>

namespace handheld {

namespace {

// The keys beyond the slots' and the codes': editing keys, punctuation, the
// keypad's operators, modifiers and the function keys, named one by one (the
// browser's SDL numbers none of them as the desktop's does).
uint16_t key_more_of(int sym) {
    switch (sym) {
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_TAB: return KEY_TAB;
        case SDLK_QUOTE: return KEY_QUOTE;
        case SDLK_COMMA: return KEY_COMMA;
        case SDLK_MINUS: return KEY_MINUS;
        case SDLK_PERIOD: return KEY_PERIOD;
        case SDLK_SLASH: return KEY_SLASH;
        case SDLK_SEMICOLON: return KEY_SEMICOLON;
        case SDLK_EQUALS: return KEY_EQUALS;
        case SDLK_LEFTBRACKET: return KEY_LEFTBRACKET;
        case SDLK_BACKSLASH: return KEY_BACKSLASH;
        case SDLK_RIGHTBRACKET: return KEY_RIGHTBRACKET;
        case SDLK_BACKQUOTE: return KEY_BACKQUOTE;
        case SDLK_DELETE: return KEY_DELETE;
        case SDLK_KP_PERIOD: return KEY_KP_PERIOD;
        case SDLK_KP_DIVIDE: return KEY_KP_DIVIDE;
        case SDLK_KP_MULTIPLY: return KEY_KP_MULTIPLY;
        case SDLK_KP_MINUS: return KEY_KP_MINUS;
        case SDLK_KP_PLUS: return KEY_KP_PLUS;
        case SDLK_KP_ENTER: return KEY_KP_ENTER;
        case SDLK_INSERT: return KEY_INSERT;
        case SDLK_HOME: return KEY_HOME;
        case SDLK_END: return KEY_END;
        case SDLK_PAGEUP: return KEY_PAGEUP;
        case SDLK_PAGEDOWN: return KEY_PAGEDOWN;
        case SDLK_LCTRL: return KEY_LCTRL;
        case SDLK_RCTRL: return KEY_RCTRL;
        case SDLK_LALT: return KEY_LALT;
        case SDLK_RALT: return KEY_RALT;
        case SDLK_F1: return KEY_F1;
        case SDLK_F2: return KEY_F2;
        case SDLK_F3: return KEY_F3;
        case SDLK_F4: return KEY_F4;
        case SDLK_F5: return KEY_F5;
        case SDLK_F6: return KEY_F6;
        case SDLK_F7: return KEY_F7;
        case SDLK_F8: return KEY_F8;
        case SDLK_F9: return KEY_F9;
        case SDLK_F10: return KEY_F10;
        case SDLK_F12: return KEY_F12;
        default: return KEY_NONE;
    }
}

// The character a key press typed: SDL's UTF-16 unit (the browser's SDL gives
// the key's own number for a key that types nothing, which lies beyond
// Unicode). Control characters, lone surrogates and those numbers type nothing.
uint32_t text_of(uint32_t unicode) {
    if (unicode < 0x20 || (unicode >= 0x7F && unicode < 0xA0)) return 0;
    if (unicode >= 0xD800 && unicode <= 0xDFFF) return 0;
    return unicode <= 0x10FFFF ? unicode : 0;
}

// The engine's code for an SDL key symbol; KEY_NONE for a key it has no name
// for. The keypad's digits are named one by one: the browser's SDL does not
// number them in order.
uint16_t key_of(int sym) {
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint16_t>(KEY_0 + (sym - SDLK_0));
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>(KEY_A + (sym - SDLK_a));
    switch (sym) {
        case SDLK_KP0: return KEY_KP0;
        case SDLK_KP1: return KEY_KP1;
        case SDLK_KP2: return KEY_KP2;
        case SDLK_KP3: return KEY_KP3;
        case SDLK_KP4: return KEY_KP4;
        case SDLK_KP5: return KEY_KP5;
        case SDLK_KP6: return KEY_KP6;
        case SDLK_KP7: return KEY_KP7;
        case SDLK_KP8: return KEY_KP8;
        case SDLK_KP9: return KEY_KP9;
        case SDLK_RETURN: return KEY_RETURN;
        case SDLK_ESCAPE: return KEY_ESCAPE;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_UP: return KEY_UP;
        case SDLK_DOWN: return KEY_DOWN;
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_RIGHT: return KEY_RIGHT;
        case SDLK_LSHIFT: return KEY_LSHIFT;
        case SDLK_RSHIFT: return KEY_RSHIFT;
        case SDLK_F11: return KEY_F11;
        default: return key_more_of(sym);
    }
}

uint16_t modifiers_of(uint32_t mod) { return (mod & KMOD_ALT) != 0 ? KEY_MOD_ALT : KEY_MOD_NONE; }

// SDL's event as the engine's; false for a kind the frame loop does not take.
bool event_from_sdl(const SDL_Event& sdl, Event* event) {
    *event = Event{};
    switch (sdl.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event->kind = sdl.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
            event->key = key_of(sdl.key.keysym.sym);
            event->modifiers = modifiers_of(sdl.key.keysym.mod);
            if (sdl.type == SDL_KEYDOWN) event->text = text_of(sdl.key.keysym.unicode);
            return true;
        case SDL_MOUSEMOTION:
            event->kind = EVENT_MOUSE_MOTION;
            event->x = sdl.motion.x;
            event->y = sdl.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event->kind = sdl.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_BUTTON_DOWN : EVENT_MOUSE_BUTTON_UP;
            event->button = sdl.button.button;  // SDL numbers left, middle and right as the engine does
            event->x = sdl.button.x;
            event->y = sdl.button.y;
            return true;
        case SDL_VIDEORESIZE:
            event->kind = EVENT_RESIZE;
            event->width = sdl.resize.w;
            event->height = sdl.resize.h;
            return true;
        case SDL_QUIT:
            event->kind = EVENT_QUIT;
            return true;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            event->kind = sdl.type == SDL_JOYBUTTONDOWN ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP;
            event->pad = sdl.jbutton.which;
            event->button = sdl.jbutton.button;
            return true;
        case SDL_JOYAXISMOTION:
            event->kind = EVENT_PAD_AXIS;
            event->pad = sdl.jaxis.which;
            event->button = sdl.jaxis.axis;
            event->value = sdl.jaxis.value;
            return true;
        case SDL_JOYHATMOTION:
            event->kind = EVENT_PAD_HAT;  // SDL's hat bits are the engine's PAD_HAT_ bits
            event->pad = sdl.jhat.which;
            event->button = sdl.jhat.hat;
            event->value = sdl.jhat.value;
            return true;
        case SDL_ACTIVEEVENT:
            // Back in front: a pad may have come while the window was away.
            if (sdl.active.gain && (sdl.active.state & SDL_APPINPUTFOCUS)) pads_look_again();
            return false;
        default:
            return false;
    }
}

}  // namespace

uint32_t frame_ticks() { return SDL_GetTicks(); }

void frame_delay(uint32_t ms) { SDL_Delay(ms); }

int frame_poll_event(Event* event) {
    if (pads_poll_event(event)) return 1;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        if (event_from_sdl(sdl, event)) return 1;
    }
    return 0;
}

// The close request as SDL_QUIT in SDL's own queue, for the backends without
// a native window to send it to.
void window_push_quit() {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace handheld
