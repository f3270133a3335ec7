// main.cpp: the tour's entry.
#include "tour/tour.h"

int main(int argc, char** argv) { return tour::tour_main(argc, argv); }
