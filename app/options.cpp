/*
 * Turns the command line into an Options value in two passes. The loop in ParseOptions walks argv
 * once; an option with a value pulls the next argument through the value lambda, and most check
 * its form or range on the spot. The checks after the loop judge combinations, so the order in
 * which options are typed does not matter to them. A fault gives nullopt and a message in error,
 * which the caller must pass in empty, because the last check reads any text there as a failure.
 * Usage repeats defaults and ranges by hand and has to be changed along with the parser.
 */
#include "app/options.h"

#include "content/dev_scenes.h"
#include "platform/http_url.h"

#include <charconv>
#include <cstring>
#include <string>

namespace App {
namespace {
// Takes the text only if the whole of it is one number that fits T. "12x" stops at the x and
// fails, as do an empty text, a leading space or plus sign, and a value too large for T. Since
// "12x" has already put 12 into out by then, out means nothing after a false.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// "WIDTHxHEIGHT" in pixels, each side within what a window can have.
bool ParseWindowSize(const char* text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
    // is not a number. A size refused for its range has already been written to width and height,
    // so the caller must drop them.
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    // ParseNumber reads up to the terminating zero, so the width needs a copy that ends before the
    // x.
    std::string w(text, x);
    if (!ParseNumber(w.c_str(), width) || !ParseNumber(x + 1, height)) return false;
    constexpr int kMin = 64, kMax = 16384;
    return width >= kMin && width <= kMax && height >= kMin && height <= kMax;
}
}  // namespace

const char* Usage() {
    // Static because the scene names are joined in at run time and the pointer returned must
    // outlive the call. The text is built once, on the first call.
    static const std::string text = "Usage: velorin [options]\n"
        "  --headless         run without a window or audio device, 1/60 s per frame, as fast as possible\n"
        "                     (but no faster than real time while an online call is under way)\n"
        "  --frames N         stop after N frames\n"
        "  --seconds S        stop after S seconds (frame time when headless)\n"
        "  --seed N           seed of the random draws (default 1)\n"
        "  --autotap          press the start screen's play button when it appears\n"
        "  --scene NAME       start a development scene instead of the game (" + Content::DevSceneNames() + ")\n"
        "  --shuffle N        the map layout a development scene starts with (--scene world), from 0\n"
        "  --screenshot FILE  write a PNG of the last frame to FILE\n"
        "  --root DIR         folder that holds assets/ and config/ (default: $VELORIN_ROOT, else the\n"
        "                     installed share/velorin beside bin/, else the source folder)\n"
        "  --data-dir DIR     the player's data folder (default: $XDG_DATA_HOME/velorin)\n"
        "  --window-size WxH  size of the window, or of the picture drawn headless (default 540x960)\n"
        "  --fullscreen       start full screen (F11 or Alt+Enter switch it in the window)\n"
        "  --script FILE      play the steps of FILE (wait, tap, tap-text, press, release, drag, open,\n"
        "                     autopilot, screenshot, expect-log; see the README), then quit: exit code 1\n"
        "                     when a step fails, 2 when the file is not a script\n"
        "  --server URL       play against velorin-server at URL (http://HOST:PORT) instead of the\n"
        "                     backend embedded in the data folder\n"
        "  --dev-identity DIR the development identity that stands in for Google sign-in (default: the\n"
        "                     build's, in the data folder); a server must trust the same one\n"
        "  --autopilot        the autopilot flies the rocket (headless with --runs; in the window it\n"
        "                     flies the game's runs until the game is closed)\n"
        "  --skill S          with --autopilot: how well it flies, from 0 (clumsy) to 1 (sharp); default 0.7\n"
        "  --runs N           with --headless --autopilot: play N runs back to back, then quit\n"
        "  --stats FILE       with --runs: write each run's statistics and a summary as JSON Lines to\n"
        "                     FILE (\"-\": standard output, the log then goes to standard error)\n"
        "  --record FILE      write a replay of the first run to FILE (headless or in a window, whoever\n"
        "                     flies it: a person, a script or the autopilot)\n"
        "  --replay FILE      with --headless: play the replay FILE back with no autopilot; exit code 0\n"
        "                     when it ends as recorded, 1 when it diverges, 2 when FILE is not a replay\n"
        "  --help             show this text\n"
        "Keys in a run (the mouse is a finger: click the buttons, drag the stick):\n"
        "  Space or Up        thrust (twice quickly: forsage)   A  slow motion   D  shock wave\n"
        "  Left, Right        turn (by the turn buttons or the stick, as the settings have it)\n"
        "  M                  the map overview on and off       Escape  pause (back in a popup)\n"
        "  Delete             hide or show the run's controls   F11, Alt+Enter  full screen\n";
    return text.c_str();
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Starts at 1, past the program's own name. An option given twice keeps its later value:
    // --frames 10 --frames 20 stops after 20.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it as an option afterwards. Whatever
        // comes next is taken, dashes or not: --frames --headless fails because "--headless" is
        // not a number. Null means the arguments ran out and error is already set.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option further along is still reported instead
            // of the help.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autotap") {
            o.autotap = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--skill") {
            const char* v = value();
            float skill = 0;
            if (!v) return std::nullopt;
            // Written as "not within" so that "nan", which from_chars accepts, is refused: it
            // fails both comparisons. The ends 0 and 1 are allowed.
            if (!ParseNumber(v, skill) || !(skill >= 0 && skill <= 1)) {
                error = "--skill takes a number from 0 to 1, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.skill = skill;
        } else if (arg == "--runs") {
            const char* v = value();
            int64_t n = 0;
            if (!v) return std::nullopt;
            // A count too large for 64 bits fails in ParseNumber and gets the same message as one
            // out of range.
            if (!ParseNumber(v, n) || n < 1 || n > 1000000) {
                error = "--runs takes a number of runs from 1 to 1000000, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.runs = n;
        } else if (arg == "--stats" || arg == "--record" || arg == "--replay") {
            const char* v = value();
            if (!v) return std::nullopt;
            // An empty name has to be refused here, because the checks after the loop take an
            // empty string to mean that the option was not given.
            if (!*v) {
                error = arg + " needs a file";
                return std::nullopt;
            }
            (arg == "--stats" ? o.stats : arg == "--record" ? o.record : o.replay) = v;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--frames") {
            const char* v = value();
            int64_t n = 0;
            if (!v) return std::nullopt;
            // Zero is allowed and ends the frame loop before its first frame. Negative counts are
            // refused, which keeps them free for main, where -1 stands for no limit.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--seconds") {
            const char* v = value();
            double s = 0;
            if (!v) return std::nullopt;
            // The negated test refuses "nan" along with negative times. "inf" passes and is a
            // budget that never runs out, since taking frame times from it leaves it infinite.
            if (!ParseNumber(v, s) || !(s >= 0)) {
                error = "--seconds takes a number of seconds, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Parsed straight into the field, whose own type sets the range. When a replay is
            // played, main puts the recorded seed in place of this one.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed takes a whole number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Any name is accepted here; main looks it up among the development scenes and lists
            // the known ones when there is no match.
            o.scene = v;
        } else if (arg == "--shuffle") {
            const char* v = value();
            int64_t n = 0;
            if (!v) return std::nullopt;
            // The upper limit also makes the narrowing to int below lossless.
            if (!ParseNumber(v, n) || n < 0 || n > 99) {
                error = "--shuffle takes a layout number from 0 to 99, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.shuffle = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (arg == "--root" || arg == "--data-dir") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Empty stands for "not given" in both fields: main would keep the default player
            // folder, and FindDataRoot would go on to search.
            if (!*v) {
                error = arg + " needs a folder";
                return std::nullopt;
            }
            (arg == "--root" ? o.root : o.dataDir) = v;
        } else if (arg == "--server") {
            const char* v = value();
            if (!v) return std::nullopt;
            Platform::HttpUrl url;
            std::string why;
            // The parsed url is dropped: the call serves to refuse a malformed address at the
            // start, with its reason, and the option keeps the text as typed.
            if (!Platform::ParseHttpUrl(v, url, why)) {
                error = "--server takes the server's URL (http://HOST:PORT): " + why;
                return std::nullopt;
            }
            o.server = v;
        } else if (arg == "--script") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (!*v) {
                error = arg + " needs a file";
                return std::nullopt;
            }
            o.script = v;
        } else if (arg == "--dev-identity") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (!*v) {
                error = arg + " needs a folder";
                return std::nullopt;
            }
            o.devIdentity = v;
        } else if (arg == "--window-size") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Writes into o directly; a half-written size does no harm, since a failure returns
            // nullopt and o goes with it.
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window-size takes WIDTHxHEIGHT in pixels, each from 64 to 16384, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else {
            // Words without dashes end up here as well, for no option takes a bare argument:
            // "velorin world" is told of the unknown option "world".
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Returns by itself because the chain below assigns error afresh: with --fullscreen --headless
    // --runs 5 the message about --autopilot would replace this one.
    if (o.fullscreen && o.headless) {
        error = "--fullscreen needs a window, and --headless has none";
        return std::nullopt;
    }
    // Runs played by themselves have no window to show them in; a replay is checked, not watched.
    if (o.runs && !o.headless) error = "--runs needs --headless";
    else if (o.runs && !o.autopilot) error = "--runs needs --autopilot: nobody else flies a headless run";
    else if (!o.stats.empty() && !o.runs) error = "--stats needs --runs";
    else if (o.skill && !o.autopilot) error = "--skill needs --autopilot: it is the autopilot's";
    else if (!o.replay.empty() && !o.headless) error = "--replay needs --headless";
    else if (!o.replay.empty() && (o.autopilot || o.runs || !o.record.empty() || !o.script.empty()))
        error = "--replay plays the recorded controls alone: no --autopilot, --runs, --record or --script";
    else if ((o.autopilot || !o.record.empty()) && !o.scene.empty())
        error = "--autopilot and --record fly the game's runs, not a development scene";
    // The chain stops at its first match, so one problem is told at a time: --runs 5 alone hears
    // that it needs --headless, and once that is added, that it needs --autopilot. An error still
    // empty here means that the combination passed.
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace App
