// medalruns: records the medal runs of shipped race tracks (app/MedalRuns.h).
#include <string>
#include <vector>

#include "app/MedalRuns.h"

int main(int argc, char** argv) { return MedalRuns::Main(std::vector<std::string>(argv + 1, argv + argc)); }
