/*
 * Builds the escape sequences that ask a terminal about its colours and reads the replies into a
 * single result. Replies are taken in order until the device attributes arrive; capability replies
 * and rendition reports may each raise the colour mode found so far, and nothing lowers it. When
 * no reply names a mode of 256 colours or more, the colours stay unset, which is different from a
 * terminal known to have few.
 */
#include "host/terminal/colour_query.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace quorblix {

namespace {

constexpr std::string_view ControlStringEnd = "\x1b\\";
constexpr std::string_view DeviceAttributesQuestion = "\x1b[c";

// The rendition question's two backgrounds: a terminal keeps the direct one
// where it takes direct colours, else the one of the 256 where it takes those.
constexpr std::string_view TwoBackgrounds = "\x1b[48;5;123m\x1b[48;2;1;2;3m";

std::optional<int> Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// XTGETTCAP spells names and values in hexadecimal, two digits a character;
// empty where it is not.
std::string FromHex(std::string_view hex) {
  std::string text;
  // An odd count cannot be whole characters. Bad input gives an empty name, which matches no
  // capability; "524742" gives "RGB".
  if (hex.size() % 2 != 0) return {};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto high = Hex(hex[i]);
    const auto low = Hex(hex[i + 1]);
    if (!high || !low) return {};
    text += static_cast<char>(*high * 16 + *low);
  }
  return text;
}

// There is at least one part, even for empty text, so callers may read the first without a check.
// The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: an empty value or trailing characters give nothing, not a
  // partial count.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Keeps the richer mode, so the order in which the answers name modes does not matter.
void Take(std::optional<TerminalColours>& best, TerminalColours colours) {
  best = best ? RicherColours(*best, colours) : colours;
}

// A valid XTGETTCAP answer: name[=value] items, ; between them.
void ReadCapabilities(std::string_view items, std::optional<TerminalColours>& colours) {
  for (const std::string_view item : Split(items, ';')) {
    const std::size_t equals = item.find('=');
    const std::string name = FromHex(item.substr(0, equals));
    const std::string value = equals == std::string_view::npos ? std::string() : FromHex(item.substr(equals + 1));
    // The name alone is enough here; whatever value comes with it is not looked at.
    if (name == "RGB") Take(colours, TerminalColours::TrueColour);
    if (name == "colors" || name == "Co") {
      // A smaller count, such as 16, leaves the result as it was and does not set a poorer mode.
      if (const auto count = Number(value); count && *count >= 256) Take(colours, TerminalColours::Cube256);
    }
  }
}

// A reported rendition (SGR parameters): the rendition question's direct
// background, as 48;2;1;2;3 or 48:2:[space]:1:2:3, or its background of the 256.
void ReadRendition(std::string_view parameters, std::optional<TerminalColours>& colours) {
  const std::vector<std::string_view> fields = Split(parameters, ';');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::vector<std::string_view> sub = Split(fields[i], ':');
    if (sub[0] != "48") continue;
    std::vector<std::string_view> colour(sub.begin() + 1, sub.end());
    if (sub.size() == 1) {  // the semicolon form: the colour in the fields that follow
      // With fields 0, 48, 2, 1, 2, 3 the 48 is at i = 1 and four fields belong to the colour, up
      // to index 5. Any kind other than 2 is read as two fields, like 5 and 123.
      const std::size_t count = i + 1 < fields.size() && fields[i + 1] == "2" ? 4 : 2;
      // A colour cut short is left empty and matches neither background below.
      if (i + count < fields.size())
        colour.assign(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      fields.begin() + static_cast<std::ptrdiff_t>(i + count) + 1);
    } else if (sub.size() == 6 && sub[1] == "2") {
      // "48:2::1:2:3" has six parts, the third being the empty colour space. Without it the rest
      // compares like the semicolon form. The five-part "48:2:1:2:3" has none and must not lose a
      // part.
      colour.erase(colour.begin() + 1);  // the colour space
    }
    // These values must stay the same as those in TwoBackgrounds, or a terminal that kept the
    // colour would not be recognised.
    if (colour == std::vector<std::string_view>{"2", "1", "2", "3"}) Take(colours, TerminalColours::TrueColour);
    if (colour == std::vector<std::string_view>{"5", "123"}) Take(colours, TerminalColours::Cube256);
  }
}

bool IsDeviceAttributes(std::string_view answer) { return answer.starts_with("\x1b[?") && answer.ends_with('c'); }

}  // namespace

std::string_view ColourQuestion() {
  // The string is static because the function returns a view of it.
  static const std::string question = std::string("\x1bP+q524742") + std::string(ControlStringEnd) +  // RGB
                                      "\x1bP+q636F6C6F7273" + std::string(ControlStringEnd) +         // colors
                                      "\x1bP$qm" + std::string(ControlStringEnd) +
                                      std::string(DeviceAttributesQuestion);
  return question;
}

std::string_view RenditionQuestion() {
  // The order matters: both backgrounds are set before the report is requested, and the reset
  // comes only after it, so the report still holds the background and later text does not.
  static const std::string question = std::string(TwoBackgrounds) + "\x1bP$qm" + std::string(ControlStringEnd) +
                                      "\x1b[m" + std::string(DeviceAttributesQuestion);
  return question;
}

ColourAnswers ReadColourAnswers(std::span<const std::string> answers) {
  ColourAnswers read;
  for (const std::string& answer : answers) {
    if (IsDeviceAttributes(answer)) {
      read.closed = true;
      break;
    }
    if (!answer.starts_with("\x1bP") || !answer.ends_with(ControlStringEnd)) continue;
    // The start and the end cannot overlap, so the answer has at least four characters and the
    // subtraction cannot wrap.
    const std::string_view body = std::string_view(answer).substr(2, answer.size() - 4);
    // Only a reply beginning with 1 is read for capabilities; one beginning with 0 adds nothing.
    if (body.starts_with("1+r")) {
      ReadCapabilities(body.substr(3), read.colours);
    } else if (body.size() > 3 && body.substr(1, 2) == "$r" && body.ends_with('m')) {
      // xterm says 1 for a valid request, the DEC terminals 0; an invalid one reports nothing.
      read.reportsRendition = true;
      // Drops the three leading characters and the final m: "1$r0;48;5;123m" leaves "0;48;5;123".
      ReadRendition(body.substr(3, body.size() - 4), read.colours);
    }
  }
  return read;
}

TerminalColours RicherColours(TerminalColours a, TerminalColours b) {
  // Relies on TerminalColours listing its modes from richest to poorest; reordering the
  // enumeration would reverse the choice.
  return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

bool MayAskColours(std::string_view type) {
  // Prefixes are compared, so variants such as "linux-16color" are ruled out too. An empty type
  // passes.
  return !type.starts_with("linux") && !type.starts_with("eterm") && !type.starts_with("emacs") &&
         !type.starts_with("vt52");
}

}  // namespace quorblix
