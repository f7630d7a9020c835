/*
 * Turns an argument list into RunnerOptions in one pass from left to right. Parse takes each flag
 * from an ArgReader, which also hands out the flag's value, and the Read helpers accept a number
 * only if the whole text is one. Faults found here are thrown as UsageError, so the caller gets
 * either complete options or none. Rules that involve two flags are checked after the pass, which
 * makes them independent of flag order.
 */
#include "platform/headless/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/headless/UsageError.h"
#include "platform/services/PurchaseOutcome.h"

namespace sb {

namespace {

// Whole-string integer in [lo, hi]; from_chars semantics (optional '-', decimal digits).
template <class T>
bool ReadInteger(std::string_view text, T& out) {
    // The range is that of T: from_chars reports a number that does not fit as an error. The end
    // check rejects trailing text, so "12a" fails although 12 was read. In that case out has
    // already been changed, so callers must not use it after a false result.
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Like ReadInteger, but for floating point. from_chars also accepts "inf" and "nan", which
// isfinite turns away, and a number too large for T, such as "1e999", fails as out of range.
template <class T>
bool ReadFinite(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A cursor over the arguments. It keeps a reference to the vector and returns references to its
// strings, so the vector must outlive the reader and stay unchanged while they are in use.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return next_ >= args_.size(); }
    // Does no bounds check, so done() must be false before the call.
    const std::string& Next() { return args_[next_++]; }
    // The value after `flag`.
    const std::string& Value(const std::string& flag) {
        // Whatever comes next is taken as the value, even if it looks like a flag: "--scene --bot"
        // asks for a level named "--bot".
        if (done()) throw UsageError(fmt::format("{} needs a value", flag));
        return Next();
    }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

// Never returns, so the code after a failed check can rely on the value being good. For "--frames
// -1" the message reads: --frames: "-1" is not a whole number >= 0.
[[noreturn]] void BadValue(const std::string& flag, const std::string& value, const char* want) {
    throw UsageError(fmt::format("{}: \"{}\" is not {}", flag, value, want));
}

// Refuses an empty argument here, so an empty path never reaches the options through a flag.
std::filesystem::path PathValue(ArgReader& r, const std::string& flag) {
    const std::string& v = r.Value(flag);
    if (v.empty()) BadValue(flag, v, "a path");
    return v;
}

}  // namespace

// Splits at the first '=', so the value may contain more of them: "a=b=c" gives key "a" and value
// "b=c". An empty value is allowed, an empty key is not.
PrefSetting CommandLine::ParseSetting(std::string_view text) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        throw UsageError(fmt::format("--set: \"{}\" is not KEY=VALUE", text));
    }
    PrefSetting s;
    s.key = std::string(text.substr(0, eq));
    if (s.key.empty()) throw UsageError(fmt::format("--set: \"{}\" has no key", text));
    std::string_view value = text.substr(eq + 1);

    // On a match this also strips the prefix from value, so the branches below see only what
    // follows it. Without a match value stays as it was for the next test.
    auto forced = [&](std::string_view prefix) {
        if (value.substr(0, prefix.size()) != prefix) return false;
        value.remove_prefix(prefix.size());
        return true;
    };
    int32_t i = 0;
    float f = 0;
    // A forced type that does not fit is an error, whereas the untyped branches below fall through
    // to the next type.
    if (forced("int:")) {
        if (!ReadInteger(value, i)) {
            throw UsageError(fmt::format("--set {}: \"{}\" is not a 32-bit integer", s.key, value));
        }
        s.value = i;
    } else if (forced("float:")) {
        if (!ReadFinite(value, f)) {
            throw UsageError(fmt::format("--set {}: \"{}\" is not a finite float", s.key, value));
        }
        s.value = f;
    } else if (forced("string:")) {
        s.value = std::string(value);
    } else if (ReadInteger(value, i)) {
        // Integers are tried before floats, so "5" becomes an int. "1.5" gets past this test
        // because the integer reader stops at the point.
        s.value = i;
    } else if (value.find_first_of(".eE") != std::string_view::npos && ReadFinite(value, f)) {
        // The '.' or 'e' requirement keeps an integer too big for 32 bits, such as "99999999999",
        // from turning into a rounded float; it ends up as a string.
        s.value = f;
    } else {
        // Also takes words that merely contain an 'e', such as "hello", since they do not read as
        // a float.
        s.value = std::string(value);
    }
    return s;
}

// The first fault throws at once, and --help or --version does not stop the pass: a bad flag after
// either is still reported.
RunnerOptions CommandLine::Parse(const std::vector<std::string>& args) {
    RunnerOptions o;
    ArgReader r(args);
    while (!r.done()) {
        const std::string& flag = r.Next();
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--window-size") {
            const std::string& v = r.Value(flag);
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // The missing 'x' is tested first because the two substr calls depend on its position.
            // "640x960" gives 640 and 960; "640x" leaves an empty height and "640x960x2" leaves
            // trailing text, so both are refused.
            if (x == std::string::npos || !ReadInteger(std::string_view(v).substr(0, x), w) ||
                !ReadInteger(std::string_view(v).substr(x + 1), h) || w < 1 || h < 1 || w > 16384 ||
                h > 16384) {
                BadValue(flag, v, "WIDTHxHEIGHT in points, each 1..16384");
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (flag == "--fixed-step") {
            o.fixedStep = true;
        } else if (flag == "--bot") {
            o.bot = true;
        } else if (flag == "--bot-from") {
            const std::string& v = r.Value(flag);
            if (!ReadFinite(v, o.botFrom) || o.botFrom < 0 || o.botFrom > 1e6) {
                BadValue(flag, v, "a number of seconds in [0, 1e6]");
            }
            // Giving a start time switches the bot on by itself, without --bot.
            o.bot = true;
        } else if (flag == "--stats") {
            o.statsFile = PathValue(r, flag);
        } else if (flag == "--benchmark-render") {
            const std::string& v = r.Value(flag);
            double s = 0;
            // Zero is refused here, unlike for --seconds, which accepts it.
            if (!ReadFinite(v, s) || s <= 0 || s > 1e6) {
                BadValue(flag, v, "a number of seconds in (0, 1e6]");
            }
            o.benchmarkRenderSeconds = s;
        } else if (flag == "--scene") {
            o.scene = r.Value(flag);
            if (o.scene.empty()) BadValue(flag, o.scene, "a level name");
        } else if (flag == "--seconds") {
            const std::string& v = r.Value(flag);
            double s = 0;
            // The bound keeps the frame count (S × 60) well inside 64 bits.
            if (!ReadFinite(v, s) || s < 0 || s > 1e12) {
                BadValue(flag, v, "a number of seconds in [0, 1e12]");
            }
            o.seconds = s;
        } else if (flag == "--frames") {
            const std::string& v = r.Value(flag);
            int64_t n = 0;
            if (!ReadInteger(v, n) || n < 0) BadValue(flag, v, "a whole number >= 0");
            o.frames = n;
        } else if (flag == "--seed") {
            const std::string& v = r.Value(flag);
            // There is no separate range test: a number that does not fit the type of o.seed
            // already fails in ReadInteger.
            if (!ReadInteger(v, o.seed)) BadValue(flag, v, "a whole number in [0, 4294967295]");
        } else if (flag == "--device-generation") {
            const std::string& v = r.Value(flag);
            if (!ReadInteger(v, o.deviceGeneration) || o.deviceGeneration < 0) {
                BadValue(flag, v, "a whole number >= 0");
            }
        } else if (flag == "--now") {
            const std::string& v = r.Value(flag);
            o.now = DateTime::ParseStored(v);
            if (!o.now) BadValue(flag, v, "a local date and time \"YYYY-MM-DD HH:MM:SS\"");
        } else if (flag == "--network") {
            const std::string& v = r.Value(flag);
            if (v == "none") {
                o.network = NetworkKind::None;
            } else if (v == "carrier") {
                o.network = NetworkKind::Carrier;
            } else if (v == "lan") {
                o.network = NetworkKind::Lan;
            } else {
                BadValue(flag, v, "none, carrier or lan");
            }
        } else if (flag == "--store-outcome") {
            const std::string& v = r.Value(flag);
            o.storeOutcome = ParsePurchaseOutcome(v);
            if (!o.storeOutcome) BadValue(flag, v, "succeeded, failed, cancelled or noAnswer");
        } else if (flag == "--set") {
            // Settings are appended in command-line order, and a repeated key is kept as a further
            // entry.
            o.prefs.push_back(ParseSetting(r.Value(flag)));
        } else if (flag == "--content") {
            o.contentDir = PathValue(r, flag);
        } else if (flag == "--data-dir") {
            o.dataDir = PathValue(r, flag);
        } else if (flag == "--input") {
            o.inputFile = PathValue(r, flag);
        } else if (flag == "--dump") {
            o.dumpFile = PathValue(r, flag);
        } else if (flag == "--trace") {
            o.traceFile = PathValue(r, flag);
        } else if (flag == "--screenshot") {
            o.screenshotFile = PathValue(r, flag);
        } else if (flag.rfind("-", 0) == 0) {
            // Reached only after the known flags have failed to match, so the leading '-' merely
            // picks the clearer of two messages.
            throw UsageError(fmt::format("unknown flag {} (see --help)", flag));
        } else {
            throw UsageError(fmt::format("unexpected argument \"{}\" (see --help)", flag));
        }
    }
    // Checked after the loop because either flag may come first.
    if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
    if (o.benchmarkRenderSeconds && o.headless) {
        throw UsageError("--benchmark-render needs the desktop, not --headless");
    }
    return o;
}

std::string CommandLine::Usage(std::string_view botLevel) {
    const std::string level(botLevel);
    // A raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the help text must not contain that pair. The level name is spliced in at two places by
    // ending the literal and opening another.
    return R"(usage: switchback [--headless] [flags]

Runs the game in a window, or with --headless without window or sound on fixed 1/60 s frames.

  --headless               run without window or sound (end-to-end tests)
  --scene NAME             start in this level instead of the start-up level
  --seconds S              stop after S seconds of real time (S x 60 frames, rounded)
  --frames N               stop after N frames
                           (headless without either: run until the game quits)
  --seed N                 seed of the engine's random generator (default 1)
  --content DIR            content folder (default: the build's content folder)
  --data-dir DIR           folder of preferences, leaderboard and store files
                           (default: $XDG_DATA_HOME/switchback, else ~/.local/share/switchback)
  --input FILE             input script: one "TIME EVENT ARGS" per line, TIME in
                           seconds of real time; events: touch-down X Y, touch-move X Y,
                           touch-up X Y, tap X Y, swipe up|down|left|right, tilt X,
                           button-down NAME, button-up NAME; '#' starts a comment
  --dump FILE              write the final state as one JSON object
  --trace FILE             write the event stream as JSON lines
  --set KEY=VALUE          write a preference before the first frame (repeatable); the value
                           is an int, else a float (with '.' or 'e'), else a string;
                           int:V, float:V or string:V forces the type
  --device-generation N    device generation the services report (default 0)
  --network KIND           network the services report: none, carrier or lan (default lan)
  --store-outcome KIND     the store's answer to every purchase: succeeded, failed, cancelled
                           or noAnswer (default: the settings' store.outcome)
  --now "YYYY-MM-DD HH:MM:SS"
                           start the wall clock (dates of missions and decorations) at this
                           local time; it runs on with the run's real time
  --bot                    a test driver plays the run ()" +
           level + R"() with swipes and tilt
  --bot-from S             the same driver, from S seconds of real time on
  --stats FILE             write soak statistics (frame cost, objects, routines, invokes,
                           contact pairs, resident memory) every 60 s of game time as CSV
  --benchmark-render S     desktop: render )" +
           level + R"( with the bot for S seconds without vsync
                           or frame pacing, then print frames per second and the slowest frame
  --screenshot FILE        desktop: save a picture of the window to FILE
  --fullscreen             desktop: open the window full screen
  --fixed-step             desktop: frames of exactly 1/60 s, unpaced, as headless (an input
                           script plays as it does headless); with --screenshot only its frame
                           is drawn
  --window-size WxH        desktop: open the window W x H points (default 640x960); the game
                           view keeps its 2:3 portrait shape inside it, with bars
  --help                   print this text
  --version                print the version

Exit status: 0 after a run, 1 when the start-up level or the content cannot be loaded or the
dump cannot be written, 2 for bad flags, values or input scripts, 3 when the preferences could
not be saved at quit.
)";
}

}  // namespace sb
