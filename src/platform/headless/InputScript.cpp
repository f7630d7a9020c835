/*
 * Turns the text of an input script into a flat list of timed input events, stopping with a
 * UsageError at the first malformed line. Load reads a file and hands its text to Parse, which
 * cuts each line into words and has a LineParser check and convert the arguments. One script line
 * can yield several entries, which share its time and line number and differ in frame offset. The
 * words are views into the script's text, so that text has to outlive the parse.
 */
#include "platform/headless/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/UsageError.h"

namespace sb {

namespace {

// A run of blanks counts as one separator, so no empty word comes out. '\r' counts as a blank too,
// which lets a script with CRLF line ends parse like one without.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be a number: from_chars stops early at "1.5x" and takes no leading plus
// sign, so "1.5x" and "+1" are both refused. It does accept "inf" and "nan", hence the isfinite
// test.
bool ReadNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// One line's words with the position that error messages need. Word 0 is TIME, word 1 the event,
// and arguments start at 2. Number and Word don't check their index, so ExpectArgs has to come
// first.
class LineParser {
public:
    LineParser(std::string_view source, int line, std::vector<std::string_view> words)
        : source_(source), line_(line), words_(std::move(words)) {}

    [[noreturn]] void Fail(const std::string& reason) const {
        throw UsageError(fmt::format("{}:{}: {}", source_, line_, reason));
    }
    // `count` leaves out TIME and the event name: "tap X Y" passes 2 and needs 4 words.
    void ExpectArgs(size_t count, const char* form) const {
        if (words_.size() != count + 2) Fail(fmt::format("expected \"TIME {}\"", form));
    }
    float Number(size_t index, const char* what) const {
        double v = 0;
        // The bound keeps the value well inside float's range, so the cast below cannot overflow.
        if (!ReadNumber(words_[index], v) || std::fabs(v) > 1e30) {
            Fail(fmt::format("{} \"{}\" is not a number", what, words_[index]));
        }
        return static_cast<float>(v);
    }
    std::string_view Word(size_t index) const { return words_[index]; }

private:
    std::string_view source_;
    int line_;
    std::vector<std::string_view> words_;
};

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    double lastTime = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // With <=, empty text and the text after a final newline still count as one empty line, which
    // is skipped. On the last line `end` is the text's size, so `pos` goes one past it and the
    // loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        LineParser p(source, lineNumber, words);
        if (words.size() < 2) p.Fail("expected \"TIME EVENT ARGS\"");

        double time = 0;
        if (!ReadNumber(words[0], time) || time < 0) {
            p.Fail(fmt::format("time \"{}\" is not a number of seconds >= 0", words[0]));
        }
        // Equal times pass, so several lines can act in the same frame; their entries keep the
        // script's order.
        if (time < lastTime) {
            p.Fail(fmt::format("time {} is before the previous line's {}", words[0], lastTime));
        }
        lastTime = time;

        auto add = [&](InputEvent e, int offset = 0) {
            script.entries_.push_back(Entry{time, offset, std::move(e), lineNumber});
        };
        std::string_view event = words[1];
        if (event == "touch-down" || event == "touch-move" || event == "touch-up" ||
            event == "tap") {
            p.ExpectArgs(2, fmt::format("{} X Y", event).c_str());
            float x = p.Number(2, "x"), y = p.Number(3, "y");
            if (event == "touch-down") {
                add(InputEvent::TouchDown(0, x, y));
            } else if (event == "touch-move") {
                add(InputEvent::TouchMove(0, x, y));
            } else if (event == "touch-up") {
                add(InputEvent::TouchUp(0, x, y));
            } else {
                add(InputEvent::TouchDown(0, x, y));
                add(InputEvent::TouchUp(0, x, y), 1);
            }
        } else if (event == "swipe") {
            p.ExpectArgs(1, "swipe up|down|left|right");
            std::string_view dir = p.Word(2);
            float dx = 0, dy = 0;
            if (dir == "up") {
                dy = 1;
            } else if (dir == "down") {
                dy = -1;
            } else if (dir == "left") {
                dx = -1;
            } else if (dir == "right") {
                dx = 1;
            } else {
                p.Fail(fmt::format("swipe direction \"{}\" is not up, down, left or right", dir));
            }
            const float x0 = HeadlessBackend::kScreenWidth / 2.0f;
            const float y0 = HeadlessBackend::kScreenHeight / 2.0f;
            // Each move covers a third of the distance, about 66.7 pixels. "swipe up" from the
            // centre (320, 480) moves to y 546.7, 613.3 and 680 at offsets 1 to 3, and lifts at y
            // 680 at offset 4.
            const float step = kSwipePixels / kSwipeMoveFrames;
            add(InputEvent::TouchDown(0, x0, y0));
            for (int i = 1; i <= kSwipeMoveFrames; ++i) {
                add(InputEvent::TouchMove(0, x0 + dx * step * i, y0 + dy * step * i), i);
            }
            add(InputEvent::TouchUp(0, x0 + dx * kSwipePixels, y0 + dy * kSwipePixels),
                kSwipeMoveFrames + 1);
        } else if (event == "tilt") {
            p.ExpectArgs(1, "tilt X");
            add(InputEvent::Tilt(p.Number(2, "acceleration")));
        } else if (event == "button-down" || event == "button-up") {
            p.ExpectArgs(1, fmt::format("{} NAME", event).c_str());
            std::string name(p.Word(2));
            add(event == "button-down" ? InputEvent::ButtonDown(std::move(name))
                                       : InputEvent::ButtonUp(std::move(name)));
        } else {
            p.Fail(fmt::format("unknown event \"{}\"", event));
        }
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError(fmt::format("{}: cannot read the input script", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw UsageError(fmt::format("{}: cannot read the input script", file.string()));
    return Parse(text.str(), file.string());
}

}  // namespace sb
