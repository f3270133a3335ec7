// main.cpp: the program's entry.
#include "game/game.h"

int main() { return virusflood::game_main(); }
