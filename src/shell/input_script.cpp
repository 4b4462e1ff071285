/*
 * Reads and writes the line-based input file. ParseInputScript cuts the text into lines, Words
 * splits each line into blank-separated words, and ParseLine turns them into one TInputEvent.
 * Number and Modifiers check each field along the way. A file is accepted only if every line
 * parses and frames never decrease. FormatInputEvent writes an event back in the same form, so
 * recorded lines read back as the same events.
 */
#include "shell/input_script.h"

#include <charconv>
#include <cstdio>

#include "platform/base/files.h"

namespace kw {

namespace {

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool Number(std::string_view word, T& out, T min, T max) {
  T value{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be the number and lie within [min, max]; from_chars takes no leading '+',
  // so "+5" and "5px" both fail.
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool Modifiers(std::string_view word, uint32_t& out) {
  out = 0;
  while (!word.empty()) {
    const size_t plus = word.find('+');
    const std::string_view name = word.substr(0, plus);
    // Names are matched case-sensitively; "alt+ctrl" sets both bits, and a repeated name sets its
    // bit again without error.
    if (name == "alt") out |= kmAlt;
    else if (name == "shift") out |= kmShift;
    else if (name == "ctrl") out |= kmCtrl;
    else return false;
    if (plus == std::string_view::npos) break;
    word.remove_prefix(plus + 1);
    // A trailing "+" ("alt+") fails here; a leading one gives an empty name and fails above.
    if (word.empty()) return false;
  }
  return true;
}

// Reads the words of one event line; the reason for a refusal in `why`.
bool ParseLine(const std::vector<std::string_view>& w, TInputEvent& e, std::string& why) {
  // Callers pass at least one word; the range rejects negative frames.
  if (!Number<int64_t>(w[0], e.Frame, 0, INT64_MAX)) {
    why = "a frame number comes first";
    return false;
  }
  if (w.size() < 2) {
    why = "an event follows the frame number";
    return false;
  }
  using K = TInputEvent::TKind;
  const std::string_view kind = w[1];
  // The frame is 1024 x 768; positions a little outside it are kept as
  // given (the window back-end holds real ones at the edge), absurd ones
  // are refused.
  constexpr int32_t kFar = 1 << 20;
  if (kind == "move" || kind == "down" || kind == "up") {
    e.Kind = kind == "move" ? K::Move : kind == "down" ? K::Down : K::Up;
    if (w.size() != 4 || !Number<int32_t>(w[2], e.X, -kFar, kFar) || !Number<int32_t>(w[3], e.Y, -kFar, kFar)) {
      why = std::string(kind) + " takes two whole numbers X Y";
      return false;
    }
    return true;
  }
  if (kind == "key") {
    e.Kind = K::Key;
    // The modifiers word is optional, so "5 key 13" and "5 key 13 alt+shift" are both accepted.
    if (w.size() < 3 || w.size() > 4 || !Number<int32_t>(w[2], e.Code, 0, 255)) {
      why = "key takes a virtual-key code 0-255 and optional modifiers";
      return false;
    }
    if (w.size() == 4 && !Modifiers(w[3], e.Modifiers)) {
      why = "modifiers are alt, shift and ctrl joined with +";
      return false;
    }
    return true;
  }
  if (kind == "char") {
    e.Kind = K::Char;
    if (w.size() != 3 || !Number<int32_t>(w[2], e.Code, 0, 0xFFFF)) {
      why = "char takes a 16-bit character code 0-65535";
      return false;
    }
    return true;
  }
  if (kind == "focus") {
    e.Kind = K::Focus;
    if (w.size() != 3 || !Number<int32_t>(w[2], e.Code, 0, 1)) {
      why = "focus takes 0 or 1";
      return false;
    }
    return true;
  }
  why = "unknown event \"" + std::string(kind) + "\" (move, down, up, key, char, focus)";
  return false;
}

}  // namespace

bool ParseInputScript(std::string_view text, const std::string& fileName, std::vector<TInputEvent>& events,
                      std::string& error) {
  events.clear();
  int lineNumber = 0;
  int64_t lastFrame = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line needs no line end, and a text ending in "\n" produces no extra empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    // Lines ending in "\r\n" lose the '\r', so files with either line end read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    // A '#' as the first non-blank character makes a comment, so indented comments count too;
    // blank and comment lines still advance lineNumber, so messages name the real line.
    if (words.empty() || words[0][0] == '#') continue;
    TInputEvent event;
    std::string why;
    if (ParseLine(words, event, why)) {
      // Equal frames are allowed, so several events may share one frame; lastFrame starts at 0,
      // which the range check in ParseLine already guarantees for the first event.
      if (event.Frame < lastFrame) why = "frame " + std::to_string(event.Frame) + " comes after frame " +
                                         std::to_string(lastFrame);
    }
    if (!why.empty()) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
      // On any bad line the list is emptied, so a caller never gets a partial script.
      events.clear();
      return false;
    }
    lastFrame = event.Frame;
    events.push_back(event);
  }
  return true;
}

bool ReadInputScript(const std::filesystem::path& file, std::vector<TInputEvent>& events, std::string& error) {
  std::string text;
  if (!ReadWholeFile(file, text, uint64_t(1) << 28)) {
    error = "cannot read the input file " + file.string();
    return false;
  }
  return ParseInputScript(text, file.string(), events, error);
}

std::string FormatInputEvent(const TInputEvent& e) {
  std::string line = std::to_string(e.Frame) + " ";
  using K = TInputEvent::TKind;
  switch (e.Kind) {
    case K::Move: return line + "move " + std::to_string(e.X) + " " + std::to_string(e.Y);
    case K::Down: return line + "down " + std::to_string(e.X) + " " + std::to_string(e.Y);
    case K::Up: return line + "up " + std::to_string(e.X) + " " + std::to_string(e.Y);
    case K::Char: return line + "char " + std::to_string(e.Code);
    case K::Focus: return line + "focus " + std::to_string(e.Code);
    case K::Key: {
      line += "key " + std::to_string(e.Code);
      std::string mods;
      if (e.Modifiers & kmAlt) mods += "alt";
      if (e.Modifiers & kmShift) mods += mods.empty() ? "shift" : "+shift";
      if (e.Modifiers & kmCtrl) mods += mods.empty() ? "ctrl" : "+ctrl";
      // Modifiers are written in the order alt, shift, ctrl and joined with '+', which Modifiers
      // reads back: alt and ctrl on key 65 at frame 12 give "12 key 65 alt+ctrl".
      return mods.empty() ? line : line + " " + mods;
    }
  }
  return line;
}

}  // namespace kw
