#include "host/terminal/key_decoder.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/cp437.h"

namespace {

constexpr char Esc = '\x1b';
constexpr std::string_view PasteEnd = "\x1b[201~";

bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The PC's scan codes of the letter and digit keys, which Alt sends as
// extended keys.
constexpr std::uint8_t LetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};
constexpr std::uint8_t AltDigitOneScanCode = 120;  // Alt+1 to Alt+9, then Alt+0 is 129

std::optional<KeyPress> AltKey(unsigned char c) {
  if (c >= 'a' && c <= 'z') return ExtendedKey(LetterScanCodes[c - 'a']);
  if (c >= 'A' && c <= 'Z') return ExtendedKey(LetterScanCodes[c - 'A']);
  if (c >= '1' && c <= '9') return ExtendedKey(static_cast<unsigned char>(AltDigitOneScanCode + (c - '1')));
  if (c == '0') return ExtendedKey(static_cast<unsigned char>(AltDigitOneScanCode + 9));
  return std::nullopt;
}

// Final bytes shared by the CSI and SS3 forms: the arrows, Home, End, F1-F4,
// and rxvt's shifted or controlled arrows in lower case.
std::optional<KeyPress> CursorKey(unsigned char final) {
  switch (final) {
    case 'A': case 'a': return UpKey;
    case 'B': case 'b': return DownKey;
    case 'C': case 'c': return RightKey;
    case 'D': case 'd': return LeftKey;
    case 'H': return HomeKey;
    case 'F': return EndKey;
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    default: return std::nullopt;
  }
}

// The numbered keys of the vt220 and rxvt forms, ESC [ n ~.
std::optional<KeyPress> NumberedKey(int number) {
  switch (number) {
    case 1: case 7: return HomeKey;
    case 2: return InsertKey;
    case 3: return DeleteKey;
    case 4: case 8: return EndKey;
    case 5: return PageUpKey;
    case 6: return PageDownKey;
    default: break;
  }
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);
  return std::nullopt;
}

// The application keypad's keys, ESC O p to ESC O y and the operators.
std::optional<KeyPress> KeypadKey(unsigned char final) {
  if (final >= 'p' && final <= 'y') return CharKey(static_cast<unsigned char>('0' + (final - 'p')));
  switch (final) {
    case 'M': return EnterKey;
    case 'j': return CharKey('*');
    case 'k': return CharKey('+');
    case 'l': return CharKey(',');
    case 'm': return CharKey('-');
    case 'n': return CharKey('.');
    case 'o': return CharKey('/');
    case 'X': return CharKey('=');
    default: return std::nullopt;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(KeyStrings keyStrings) : keyStrings_(std::move(keyStrings)) {
  // Only strings that begin with Esc could be taken for anything else.
  std::erase_if(keyStrings_, [](const auto& entry) { return entry.first.size() < 2 || entry.first[0] != Esc; });
  std::stable_sort(keyStrings_.begin(), keyStrings_.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyPress>& keys) {
  pending_.append(bytes);
  while (!pending_.empty()) {
    const std::size_t used = DecodeOne(keys);
    if (used == 0) break;
    pending_.erase(0, used);
  }
}

void KeyDecoder::TimeOut(std::vector<KeyPress>& keys) {
  if (!inPaste_ && pending_ == "\x1b") keys.push_back(EscKey);
  if (!inPaste_ && pending_ == "\x1bO") keys.push_back(*AltKey('O'));
  if (!inPaste_ && pending_ == "\x1b\x1b") keys.insert(keys.end(), {EscKey, EscKey});
  pending_.clear();
}

std::size_t KeyDecoder::DecodeOne(std::vector<KeyPress>& keys) {
  if (inPaste_) {
    const unsigned char b = static_cast<unsigned char>(pending_[0]);
    if (b == Esc) {
      if (pending_.starts_with(PasteEnd)) {
        inPaste_ = false;
        return PasteEnd.size();
      }
      if (PasteEnd.starts_with(pending_)) return 0;
      return 1;  // an Esc inside a paste is no key
    }
    if (b == '\r' || b == '\n' || b == '\t') return 1;
    return DecodeCharacter(keys);
  }
  if (pending_[0] == Esc) return DecodeEscape(keys);
  return DecodeCharacter(keys);
}

std::size_t KeyDecoder::DecodeEscape(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  if (p.size() < 2) return 0;
  for (const auto& [bytes, key] : keyStrings_) {
    if (p.starts_with(bytes)) {
      keys.push_back(key);
      return bytes.size();
    }
  }
  const unsigned char second = static_cast<unsigned char>(p[1]);

  if (second == '[') {
    if (p.size() < 3) return 0;
    if (p[2] == '[') {  // the linux console's F1 to F5: ESC [ [ A to ESC [ [ E
      if (p.size() < 4) return 0;
      if (p[3] >= 'A' && p[3] <= 'E') keys.push_back(FunctionKey(p[3] - 'A' + 1));
      return 4;
    }
    std::size_t i = 2;
    while (i < p.size() && IsParameter(static_cast<unsigned char>(p[i]))) ++i;
    const std::size_t parametersEnd = i;
    // rxvt ends its shifted keys with '$', which the grammar calls an intermediate.
    if (i < p.size() && p[i] == '$' && parametersEnd > 2) {
      ++i;
    } else {
      while (i < p.size() && IsIntermediate(static_cast<unsigned char>(p[i]))) ++i;
      if (i == p.size()) return 0;
      if (!IsFinal(static_cast<unsigned char>(p[i]))) return i;  // broken off: drop what came
      ++i;
    }
    const std::string_view parameters = p.substr(2, parametersEnd - 2);
    const unsigned char final = static_cast<unsigned char>(p[i - 1]);
    if (i - 1 != parametersEnd) return i;  // intermediates: nothing we know
    if (!parameters.empty() && !std::isdigit(static_cast<unsigned char>(parameters[0])) && parameters[0] != ';') {
      return i;  // private parameters
    }
    int number = 0;
    for (char c : parameters) {
      if (c < '0' || c > '9') break;
      number = std::min(number * 10 + (c - '0'), 100000);
    }
    std::optional<KeyPress> key;
    if (final == '~' || final == '^' || final == '$' || final == '@') {
      if (number == 200) {
        inPaste_ = true;
        return i;
      }
      key = NumberedKey(number);
    } else {
      key = CursorKey(final);
    }
    if (key) keys.push_back(*key);
    return i;
  }

  if (second == 'O') {
    std::size_t i = 2;
    while (i < p.size() && IsParameter(static_cast<unsigned char>(p[i]))) ++i;  // old modifier forms
    if (i == p.size()) return 0;
    const unsigned char final = static_cast<unsigned char>(p[i]);
    if (!IsFinal(final)) {
      if (i > 2) return i;
      keys.push_back(*AltKey('O'));
      return 2;
    }
    if (auto key = CursorKey(final)) {
      keys.push_back(*key);
    } else if (auto keypad = KeypadKey(final)) {
      keys.push_back(*keypad);
    }
    return i + 1;
  }

  if (second == static_cast<unsigned char>(Esc)) {
    if (p.size() < 3) return 0;
    // Esc before a sequence is a Meta or Alt modifier: the plain key.
    if (p[2] == '[' || p[2] == 'O') return 1;
    keys.push_back(EscKey);
    return 1;
  }

  if (auto alt = AltKey(second)) {
    keys.push_back(*alt);
    return 2;
  }
  if (second >= 0x20 && second < 0x7F) return 2;  // Alt with a key the PC gives nothing for
  keys.push_back(EscKey);
  return 1;
}

std::size_t KeyDecoder::DecodeCharacter(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  const unsigned char lead = static_cast<unsigned char>(p[0]);
  if (lead < 0x80) {
    // NUL would read as the start of an extended key.
    if (lead == 127) {
      keys.push_back(BackspaceKey);
    } else if (lead != 0) {
      keys.push_back(CharKey(lead));
    }
    return 1;
  }
  std::size_t length;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 1;  // not the start of a UTF-8 character
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= p.size()) return 0;
    const unsigned char b = static_cast<unsigned char>(p[k]);
    if ((b & 0xC0) != 0x80) return k;
    code = code << 6 | (b & 0x3Fu);
  }
  if (auto byte = Cp437FromUnicode(code)) keys.push_back(CharKey(*byte));
  return length;
}
