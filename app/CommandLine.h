#pragma once
// The game's command line: headless (the default) or in a window, and what to run.
#include <string>
#include <vector>

#include "app/GameApp.h"

namespace CommandLine {

constexpr const char* kUsage =
    "usage: game [--headless | --window [--size WxH] [--autoplay] [--screenshot FILE]] [--config FILE] "
    "[--data DIR] [--frames N] [--link URL] [--editor] [--find-code CODE] [--likes TRACK] [--career ID]...";

// False, with the reason, for anything the game does not take: unknown words, missing values, a size
// that is not W x H within 640x360..8192x8192, a screenshot without a window or without --frames, a
// career track that is not a number. Each --career adds a track to play after the tutorial, in order,
// in place of the ones the options held.
bool Parse(const std::vector<std::string>& args, GameOptions& options, std::string* error);

}  // namespace CommandLine
