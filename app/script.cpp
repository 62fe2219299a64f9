/*
 * Turns the text of a script into a list of checked steps, and a step back into text. ReadScript
 * loads the file and ParseScript cuts it into lines, each going to a new LineParser, which looks
 * up the first word in the step table and reads the arguments that kind takes. The first error
 * ends the parse, with its line number in the message. A blank line and a bad one both yield no
 * step, so the error string alone tells them apart. CheckScriptFiles is a separate pass over the
 * parsed steps that looks at the disk.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/input/key_names.h"
#include "engine/utf8.h"

namespace App {
namespace {

using Kind = ScriptStep::Kind;

constexpr double kMaxSeconds = 24 * 60 * 60;  // longer is a slip of the keyboard, not a plan

struct StepSyntax {
    Kind kind;
    const char* name;
    const char* arguments;  // as the usage shows them
};

// Lookup, error messages and DescribeStep all use this table. A new kind needs a row here and a
// case in Parse, and also one in DescribeStep unless its argument is plain text.
constexpr StepSyntax kSteps[] = {
    {Kind::Wait, "wait", "SECONDS"},
    {Kind::Tap, "tap", "NAME"},
    {Kind::TapText, "tap-text", "TEXT"},
    {Kind::Press, "press", "KEY"},
    {Kind::Release, "release", "KEY"},
    {Kind::Type, "type", "TEXT"},
    {Kind::Drag, "drag", "X1 Y1 X2 Y2 SECONDS"},
    {Kind::Open, "open", "POPUP"},
    {Kind::Autopilot, "autopilot", "on|off"},
    {Kind::Screenshot, "screenshot", "FILE"},
    {Kind::ExpectLog, "expect-log", "TEXT"},
};

// The match is exact and case-sensitive: "Tap" is not "tap".
const StepSyntax* FindStep(std::string_view name) {
    for (const StepSyntax& s : kSteps)
        if (name == s.name) return &s;
    return nullptr;
}

const StepSyntax& SyntaxOf(Kind kind) {
    for (const StepSyntax& s : kSteps)
        if (s.kind == kind) return s;
    // Reached only by a kind without a row in the table; it gives the reference something to refer
    // to.
    return kSteps[0];
}

std::string StepList() {
    std::string list;
    for (const StepSyntax& s : kSteps) list += (list.empty() ? "" : ", ") + std::string(s.name);
    return list;
}

// Line ends need no place here, because ParseScript has cut them off before a line is parsed.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The line up to a comment: a # at the start of a word.
std::string_view CutComment(std::string_view s) {
    // In "a#b" the # belongs to the word and stays. "a #b" is cut to "a " with its blank, which
    // callers trim or split away.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || IsSpace(s[i - 1]))) return s.substr(0, i);
    return s;
}

// The words are views into the given text and are valid only as long as it is. " 0.5  1 " gives
// "0.5" and "1".
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Serves one line. It writes to the caller's error string only on failure, so the caller must
// clear that string first.
class LineParser {
public:
    LineParser(int line, std::string& error) : line_(line), error_(error) {}

    // The step of a line without its comment; nullopt on an error (or for a blank line, error empty).
    std::optional<ScriptStep> Parse(std::string_view content) {
        content = Trim(content);
        if (content.empty() || content.front() == '#') return std::nullopt;
        size_t end = 0;
        while (end < content.size() && !IsSpace(content[end])) ++end;
        std::string_view keyword = content.substr(0, end);
        const StepSyntax* syntax = FindStep(keyword);
        if (!syntax) return Fail("unknown step " + Engine::Quoted(keyword) + " (the steps are: " + StepList() + ")");
        ScriptStep step;
        step.kind = syntax->kind;
        step.line = line_;
        // Set before the switch, since the argument readers take the step's name and usage from it
        // for their messages.
        syntax_ = syntax;
        // The comment is not cut off yet: a quoted text may hold a # after a blank, so each reader
        // cuts it in its own way.
        std::string_view rest = content.substr(end);
        bool ok = false;
        switch (step.kind) {
            case Kind::Tap:
            case Kind::TapText:
            case Kind::Type:
            case Kind::Open:
            case Kind::Screenshot:
            case Kind::ExpectLog: ok = Text(rest, step.text); break;
            case Kind::Wait: ok = Numbers(rest, {&step.seconds}) && Seconds(step.seconds); break;
            case Kind::Drag: ok = Drag(rest, step); break;
            case Kind::Press:
            case Kind::Release: ok = Key(rest, step.key); break;
            case Kind::Autopilot: ok = Switch(rest, step.on); break;
        }
        if (!ok) return std::nullopt;
        return step;
    }

private:
    // Returning nullopt_t lets Parse report and return in one statement; Failed does the same for
    // the readers that return bool.
    std::nullopt_t Fail(const std::string& why) {
        error_ = "line " + std::to_string(line_) + ": " + why;
        return std::nullopt;
    }
    bool Failed(const std::string& why) {
        Fail(why);
        return false;
    }
    std::string Usage() const { return std::string(syntax_->name) + " " + syntax_->arguments; }

    // Takes quoted or bare text. Quotes keep outer blanks and a # that would otherwise start a
    // comment: tap-text "Level #2" keeps all of it, while the bare form gives "Level". The quoted
    // form appends, so out must come in empty.
    bool Text(std::string_view rest, std::string& out) {
        rest = Trim(rest);
        if (!rest.empty() && rest.front() == '"') {
            size_t i = 1;
            for (; i < rest.size() && rest[i] != '"'; ++i) {
                if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) ++i;
                out += rest[i];
            }
            if (i >= rest.size()) return Failed("the closing quote of the text is missing");
            // A comment may follow the closing quote, even without a blank between them.
            std::string_view after = Trim(CutComment(rest.substr(i + 1)));
            if (!after.empty()) return Failed("extra argument " + Engine::Quoted(after) + " after the quoted text (" + Usage() + ")");
        } else {
            out = Trim(CutComment(rest));
        }
        // This also refuses an empty pair of quotes.
        if (out.empty()) return Failed(std::string(syntax_->name) + " needs a " + syntax_->arguments + " (" + Usage() + ")");
        return true;
    }

    // Exactly as many words as the step takes.
    bool Count(const std::vector<std::string_view>& words, size_t wanted) {
        if (words.size() < wanted) return Failed(std::string(syntax_->name) + " needs " + syntax_->arguments + " (" + Usage() + ")");
        if (words.size() > wanted)
            return Failed("extra argument " + Engine::Quoted(words[wanted]) + " (" + Usage() + ")");
        return true;
    }

    // Fills the targets in the order given. Some may already be written when a later word fails,
    // but Parse then drops the whole step.
    bool Numbers(std::string_view rest, std::initializer_list<double*> out) {
        std::vector<std::string_view> words = Words(CutComment(rest));
        if (!Count(words, out.size())) return false;
        size_t i = 0;
        for (double* value : out) {
            std::string_view w = words[i++];
            auto r = std::from_chars(w.data(), w.data() + w.size(), *value);
            // from_chars stops at the first character that does not fit, so "1.5s" is caught by
            // the pointer test. It does accept "inf" and "nan", which isfinite turns away, and it
            // reports a value too large for a double through ec.
            if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(*value))
                return Failed(Engine::Quoted(w) + " is not a number (" + Usage() + ")");
        }
        return true;
    }

    bool Seconds(double seconds) {
        // Both ends are allowed, so 0 and 86400 pass. NaN would slip through these comparisons,
        // but Numbers has already refused it.
        if (seconds < 0 || seconds > kMaxSeconds)
            return Failed("the seconds must be from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " (" + Usage() + ")");
        return true;
    }

    // "drag 0.5 0.8 0.5 0.2 0.3" goes from (0.5, 0.8) to (0.5, 0.2) in 0.3 seconds. The points are
    // checked as doubles, before they are narrowed to float.
    bool Drag(std::string_view rest, ScriptStep& step) {
        double x1, y1, x2, y2;
        if (!Numbers(rest, {&x1, &y1, &x2, &y2, &step.seconds})) return false;
        for (double v : {x1, y1, x2, y2})
            if (v < 0 || v > 1) return Failed("a point's X and Y are screen fractions from 0 to 1 (" + Usage() + ")");
        step.from = {static_cast<float>(x1), static_cast<float>(y1)};
        step.to = {static_cast<float>(x2), static_cast<float>(y2)};
        return Seconds(step.seconds);
    }

    bool Key(std::string_view rest, Engine::KeyCode& key) {
        std::vector<std::string_view> words = Words(CutComment(rest));
        if (!Count(words, 1)) return false;
        std::optional<Engine::KeyCode> named = Engine::KeyFromName(words[0]);
        if (!named)
            return Failed("unknown key " + Engine::Quoted(words[0]) +
                          " (keys: Space, Enter, Escape, Tab, Backspace, Delete, Left, Right, Up, Down, Shift, Ctrl, "
                          "Alt, PageUp, PageDown, F1 to F12, A to Z, 0 to 9)");
        key = *named;
        return true;
    }

    bool Switch(std::string_view rest, bool& on) {
        std::vector<std::string_view> words = Words(CutComment(rest));
        if (!Count(words, 1)) return false;
        if (words[0] != "on" && words[0] != "off") return Failed("autopilot takes on or off, not " + Engine::Quoted(words[0]));
        on = words[0] == "on";
        return true;
    }

    int line_;
    std::string& error_;
    // Null until Parse has found the keyword; Usage and the argument readers must not run before
    // that.
    const StepSyntax* syntax_ = nullptr;
};

// The first byte that no script line may hold (a control character), or npos.
size_t ControlCharacter(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // count as below 0x20 without this cast.
        unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
    }
    return std::string_view::npos;
}

}  // namespace

const char* StepName(ScriptStep::Kind kind) { return SyntaxOf(kind).name; }

// Writes the step in the script's own syntax, without its line number.
std::string DescribeStep(const ScriptStep& step) {
    std::string out = StepName(step.kind);
    switch (step.kind) {
        case Kind::Wait: return out + " " + Engine::ToText(step.seconds);
        case Kind::Press:
        case Kind::Release: return out + " " + Engine::KeyName(step.key);
        case Kind::Drag:
            for (float v : {step.from.x, step.from.y, step.to.x, step.to.y}) out += " " + Engine::ToText(v);
            return out + " " + Engine::ToText(step.seconds);
        case Kind::Autopilot: return out + (step.on ? " on" : " off");
        default: {
            std::string quoted = "\"";
            // Escapes just the two characters that Text unescapes, so a text such as say "hi"
            // becomes "say \"hi\"" and reads back unchanged.
            for (char c : step.text) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
            return out + " " + quoted + "\"";
        }
    }
}

std::optional<Script> ParseScript(std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark some editors write
    Script script;
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with CRLF line ends leave a \r here, which the control character check below would
        // refuse. A \r elsewhere in the line is still refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string where = "line " + std::to_string(number) + ": ";
        if (!Engine::IsValidUtf8(line)) {
            error = where + "the text is not UTF-8";
            return std::nullopt;
        }
        if (size_t bad = ControlCharacter(line); bad != std::string_view::npos) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(line[bad]));
            error = where + "a control character (" + code + ") is not text";
            return std::nullopt;
        }
        // Clears what the caller or an earlier step left, because after Parse a non-empty error
        // means failure.
        error.clear();
        std::optional<ScriptStep> step = LineParser(number, error).Parse(line);
        if (!error.empty()) return std::nullopt;
        if (step) script.steps.push_back(std::move(*step));
    }
    // A script of nothing but blank lines and comments ends here, with no line number in the
    // message.
    if (script.steps.empty()) {
        error = "it has no steps";
        return std::nullopt;
    }
    return script;
}

// Looks only at screenshot steps and stops at the first that cannot be written as named. It
// creates nothing, and the answer holds only for the moment of the call.
bool CheckScriptFiles(const Script& script, std::string& error) {
    for (const ScriptStep& step : script.steps) {
        if (step.kind != Kind::Screenshot) continue;
        std::error_code ec;
        std::filesystem::path path(step.text);
        // A bare name such as "shot.png" has no parent path, so the working directory is checked
        // instead.
        std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        std::string where = "line " + std::to_string(step.line) + ": the screenshot " + Engine::Quoted(step.text);
        if (std::filesystem::is_directory(path, ec)) error = where + " is a folder";
        else if (!std::filesystem::is_directory(folder, ec)) error = where + " goes into a folder that does not exist";
        else continue;
        return false;
    }
    return true;
}

// A file that cannot be read gives the reader's own reason, without a line number; errors in the
// text come from ParseScript.
std::optional<Script> ReadScript(const std::filesystem::path& path, std::string& error) {
    Engine::FileRead file = Engine::ReadFile(path, kMaxScriptBytes);
    if (!file.ok()) {
        error = file.reason;
        return std::nullopt;
    }
    return ParseScript(file.text, error);
}

}  // namespace App
