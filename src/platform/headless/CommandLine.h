#pragma once
// The `switchback` command line:
//
//   switchback [--headless] [--scene NAME] [--seconds S | --frames N] [--seed N]
//              [--content DIR] [--data-dir DIR] [--input FILE] [--dump FILE] [--trace FILE]
//              [--set KEY=VALUE]... [--device-generation N] [--network none|carrier|lan]
//              [--now "YYYY-MM-DD HH:MM:SS"] [--store-outcome succeeded|failed|cancelled|noAnswer]
//              [--bot] [--bot-from S] [--stats FILE] [--benchmark-render S]
//              [--screenshot FILE] [--fullscreen] [--window-size WxH] [--help] [--version]
//
// Every flag that takes a value takes it as the next argument; a flag given twice keeps the
// last value, except --set, which adds one preference each time. --seconds and --frames exclude
// each other.
//
// --set typing: `int:`, `float:` or `string:` before the value forces the type; otherwise a
// value that reads whole as a 32-bit integer is an int, else one that contains '.', 'e' or 'E'
// and reads whole as a finite float is a float, else it is a string.
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/PrefSetting.h"
#include "platform/headless/RunnerOptions.h"

namespace sb {

class CommandLine {
public:
    // `args` without the program name. Throws UsageError naming the flag and the fault.
    static RunnerOptions Parse(const std::vector<std::string>& args);
    // One --set argument (KEY=VALUE). Throws UsageError.
    static PrefSetting ParseSetting(std::string_view text);
    // The --help text; `botLevel` is the level the executable's --bot and --benchmark-render
    // play (the game names it, not the engine).
    static std::string Usage(std::string_view botLevel);
};

}  // namespace sb
