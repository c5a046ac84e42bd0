// radiosynth: writes the built-in radio's clips and the demo pieces of a player's own music (app/RadioSynth.h).
#include <string>
#include <vector>

#include "app/RadioSynth.h"

int main(int argc, char** argv) { return RadioSynth::Main(std::vector<std::string>(argv + 1, argv + argc)); }
