#pragma once
// A script of a player's steps, one a line, as `velorin --script FILE` reads it:
//
//   # comments and blank lines are skipped
//   wait SECONDS                frame time: 1/60 s a frame headless, real time in a window
//   tap NAME                    the active button or object of that name
//   tap-text TEXT               the button whose label shows the text
//   press KEY / release KEY     Space, Left, Right, Up, Down, A, D, Escape, Enter, F11, 0-9, A-Z, ...
//   type TEXT                   the text typed, as a keyboard enters it into the focused field
//   drag X1 Y1 X2 Y2 SECONDS    screen fractions 0..1 from the top-left corner
//   open POPUP                  a popup of the "Popups" pool
//   autopilot on|off
//   screenshot FILE             the next frame drawn, as a PNG
//   expect-log TEXT             some log line so far contains the text
//
// A NAME, TEXT, POPUP or FILE is the rest of the line, or one word in double quotes (\" and \\ inside);
// a # that begins a word outside quotes starts a comment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math.h"

namespace App {

struct ScriptStep {
    enum class Kind { Wait, Tap, TapText, Press, Release, Type, Drag, Open, Autopilot, Screenshot, ExpectLog };
    Kind kind = Kind::Wait;
    int line = 0;              // in the file, from 1
    std::string text;          // Tap, TapText, Type, Open, Screenshot, ExpectLog
    double seconds = 0;        // Wait, Drag
    Engine::KeyCode key = Engine::KeyCode::None;  // Press, Release
    Engine::Vector2 from, to;  // Drag: screen fractions, top-left origin
    bool on = false;           // Autopilot
};

struct Script {
    std::vector<ScriptStep> steps;
};

constexpr size_t kMaxScriptBytes = 1 << 20;

// The script in a text; nullopt with "line N: why" in error when a line is not a step as written above,
// and when the text is not UTF-8, holds control characters or has no steps.
std::optional<Script> ParseScript(std::string_view text, std::string& error);
// Reads and parses a script file (at most kMaxScriptBytes); the error names what is wrong and where.
std::optional<Script> ReadScript(const std::filesystem::path& path, std::string& error);

// Whether every file the script writes can be: a screenshot's folder exists and the path is no folder.
// False with "line N: why" in error.
bool CheckScriptFiles(const Script& script, std::string& error);

// The step's keyword as written in a script ("tap-text").
const char* StepName(ScriptStep::Kind kind);
// The step as a script would write it ("tap-text \"Play\"", "press Space"), for log lines.
std::string DescribeStep(const ScriptStep& step);

}  // namespace App
