#include "host/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"

namespace quorblix {

namespace {

constexpr char Esc = '\x1b';
constexpr std::string_view PasteEnd = "\x1b[201~";
// Answers longer than this answer nothing the host asks; at most this many wait to be taken.
constexpr std::size_t LongestAnswer = 256;
constexpr std::size_t MostAnswers = 16;

bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// Alt with a letter or digit, which Meta sends as Esc and the character.
std::optional<KeyPress> AltKey(unsigned char c) {
  if (c >= 'a' && c <= 'z') return AltLetterKey(c - 'a');
  if (c >= 'A' && c <= 'Z') return AltLetterKey(c - 'A');
  if (c >= '0' && c <= '9') return AltDigitKey(c - '0');
  return std::nullopt;
}

// Primary device attributes, the answer to CSI c: ESC [ ? digits and ; c.
bool IsDeviceAttributes(std::string_view sequence) {
  if (sequence.size() < 4 || !sequence.starts_with("\x1b[?") || !sequence.ends_with('c')) return false;
  return std::all_of(sequence.begin() + 3, sequence.end() - 1,
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

// What one sequence stands for: a key of the PC's table with the shift
// held, a plain key press (the keypad's characters), or nothing.
struct Decoded {
  std::optional<PcKey> key;
  PcShift shift = PcShift::None;
  std::optional<KeyPress> press;
};

Decoded Key(PcKey key, PcShift shift = PcShift::None) { return Decoded{key, shift, std::nullopt}; }

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
PcShift ShiftOfModifier(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return PcShift::None;
  return StrongestShift(bits & 1, bits & 4, bits & 10);
}

// Final bytes shared by the CSI and SS3 forms: the arrows, Home, End, F1-F4.
std::optional<PcKey> CursorKey(unsigned char final) {
  switch (final) {
    case 'A': return PcKey::Up;
    case 'B': return PcKey::Down;
    case 'C': return PcKey::Right;
    case 'D': return PcKey::Left;
    case 'H': return PcKey::Home;
    case 'F': return PcKey::End;
    case 'P': return PcKey::F1;
    case 'Q': return PcKey::F2;
    case 'R': return PcKey::F3;
    case 'S': return PcKey::F4;
    default: return std::nullopt;
  }
}

// rxvt's arrows in lower case: Shift with CSI, Ctrl with SS3.
std::optional<PcKey> RxvtArrow(unsigned char final) {
  if (final >= 'a' && final <= 'd') return CursorKey(static_cast<unsigned char>(final - 'a' + 'A'));
  return std::nullopt;
}

// The numbered keys of the vt220, rxvt and linux forms, ESC [ n ~. F11 and
// F12 are 23 and 24; the rxvt, linux and vt220 families send their Shift+F3
// to Shift+F10 as their F13 to F20 (25 to 34; their Shift+F1 and Shift+F2
// are 23 and 24, which the terminal host learns from the description).
Decoded NumberedKey(int number) {
  switch (number) {
    case 1:
    case 7: return Key(PcKey::Home);
    case 2: return Key(PcKey::Insert);
    case 3: return Key(PcKey::Delete);
    case 4:
    case 8: return Key(PcKey::End);
    case 5: return Key(PcKey::PageUp);
    case 6: return Key(PcKey::PageDown);
    case 23: return Key(PcKey::F11);
    case 24: return Key(PcKey::F12);
    case 25:
    case 26: return Key(FunctionPcKey(number - 22), PcShift::Shift);
    case 28:
    case 29: return Key(FunctionPcKey(number - 23), PcShift::Shift);
    case 31:
    case 32:
    case 33:
    case 34: return Key(FunctionPcKey(number - 24), PcShift::Shift);
    default: break;
  }
  if (number >= 11 && number <= 15) return Key(FunctionPcKey(number - 10));
  if (number >= 17 && number <= 21) return Key(FunctionPcKey(number - 11));
  return {};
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

// The numbers of a parameter string "1;5": the first and the second (the
// modifier), 1 where absent.
std::pair<int, int> Numbers(std::string_view parameters) {
  std::array<int, 2> values = {0, 0};
  std::array<bool, 2> given = {false, false};
  std::size_t field = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (++field == 2) break;
    } else if (c >= '0' && c <= '9') {
      values[field] = std::min(values[field] * 10 + (c - '0'), 100000);
      given[field] = true;
    }
  }
  return {given[0] ? values[0] : 1, given[1] ? values[1] : 1};
}

// The shift of rxvt's numbered keys, by their final byte.
PcShift RxvtShift(unsigned char final) {
  switch (final) {
    case '^':
    case '@': return PcShift::Ctrl;  // Ctrl, and Ctrl with Shift
    case '$': return PcShift::Shift;
    default: return PcShift::None;
  }
}

// Stronger of two shifts, as the PC ranks them.
PcShift Stronger(PcShift a, PcShift b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// The linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
std::size_t DecodeLinuxFunctionKey(std::string_view p, Decoded& decoded) {
  if (p.size() < 4) return 0;
  if (p[3] >= 'A' && p[3] <= 'E') decoded = Key(FunctionPcKey(p[3] - 'A' + 1));
  return 4;
}

// Parameters that begin with neither a digit nor ';' are private ones.
bool IsPrivate(std::string_view parameters) {
  return !parameters.empty() && !(parameters[0] >= '0' && parameters[0] <= '9') && parameters[0] != ';';
}

// The key of a complete CSI sequence with these parameters and final byte.
void DecodeCsiKey(std::string_view parameters, unsigned char final, Decoded& decoded, bool& pasteStart) {
  const auto [number, modifier] = Numbers(parameters);
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (number == 200 && final == '~') {
      pasteStart = true;
      return;
    }
    decoded = NumberedKey(number);
    decoded.shift = Stronger(decoded.shift, Stronger(RxvtShift(final), ShiftOfModifier(modifier)));
  } else if (final == 'Z') {
    decoded.press = BackTabKey;
  } else if (const auto key = CursorKey(final)) {
    decoded = Key(*key, ShiftOfModifier(modifier));
  } else if (const auto arrow = RxvtArrow(final)) {
    decoded = Key(*arrow, PcShift::Shift);
  }
}

// CSI at the start of p (ESC [).
std::size_t DecodeCsi(std::string_view p, Decoded& decoded, bool& pasteStart) {
  if (p[2] == '[') return DecodeLinuxFunctionKey(p, decoded);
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
  if (i - 1 != parametersEnd) return i;  // intermediates: nothing we know
  const std::string_view parameters = p.substr(2, parametersEnd - 2);
  if (IsPrivate(parameters)) return i;
  DecodeCsiKey(parameters, static_cast<unsigned char>(p[i - 1]), decoded, pasteStart);
  return i;
}

// SS3 at the start of p (ESC O), with the old modifier forms (ESC O 5 C,
// ESC O 2 P) among them.
std::size_t DecodeSs3(std::string_view p, Decoded& decoded) {
  std::size_t i = 2;
  while (i < p.size() && IsParameter(static_cast<unsigned char>(p[i]))) ++i;
  if (i == p.size()) return 0;
  const auto final = static_cast<unsigned char>(p[i]);
  if (!IsFinal(final)) return i;
  const int modifier = Numbers(p.substr(2, i - 2)).first;
  if (const auto key = CursorKey(final)) {
    decoded = Key(*key, ShiftOfModifier(modifier));
  } else if (const auto arrow = RxvtArrow(final)) {
    decoded = Key(*arrow, PcShift::Ctrl);
  } else if (const auto keypad = KeypadKey(final)) {
    decoded.press = *keypad;
  }
  return i + 1;
}

// Decodes CSI or SS3 at the start of p (p[0] is Esc). Returns the bytes
// used, or 0 when the bytes so far are only the start of the sequence.
std::size_t DecodeSequence(std::string_view p, Decoded& decoded, bool& pasteStart) {
  if (p.size() < 3) return 0;
  if (p[1] == '[') return DecodeCsi(p, decoded, pasteStart);
  return DecodeSs3(p, decoded);
}

// The string of the terminal's description that p begins with: its bytes,
// with its key pushed; 0 when p is only the start of one; none when p
// begins none.
std::optional<std::size_t> DecodeKeyString(const KeyDecoder::KeyStrings& keyStrings, std::string_view p,
                                           std::vector<KeyPress>& keys) {
  for (const auto& [bytes, key] : keyStrings) {
    if (p.starts_with(bytes)) {
      keys.push_back(key);
      return bytes.size();
    }
    if (bytes.starts_with(p)) return 0;  // the start of a string the description lists
  }
  return std::nullopt;
}

void Emit(const Decoded& decoded, bool altHeld, std::vector<KeyPress>& keys) {
  if (decoded.key) {
    keys.push_back(PcKeyPress(*decoded.key, altHeld ? PcShift::Alt : decoded.shift));
  } else if (decoded.press) {
    keys.push_back(*decoded.press);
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
  Decode(keys);
}

void KeyDecoder::Decode(std::vector<KeyPress>& keys) {
  while (!pending_.empty()) {
    std::size_t used = inPaste_ ? DecodePastedText(keys) : 0;
    if (used == 0) used = DecodeOne(keys);
    if (used == 0) break;
    pending_.erase(0, used);
  }
}

void KeyDecoder::TimeOut(std::vector<KeyPress>& keys) {
  // Inside a paste the end marker may still be on its way, however long.
  if (inPaste_) return;
  if (inString_) {
    // A control string cut off is dropped, an Esc that may have begun its end with it.
    inString_ = false;
    pending_.clear();
    return;
  }
  if (pending_ == "\x1b") keys.push_back(EscKey);
  if (pending_ == "\x1bO") keys.push_back(*AltKey('O'));
  if (pending_ == "\x1bP") keys.push_back(*AltKey('P'));
  if (pending_ == "\x1b\x1b") keys.insert(keys.end(), {EscKey, EscKey});
  pending_.clear();
}

void KeyDecoder::PasteTimeOut(std::vector<KeyPress>& keys) {
  if (!inPaste_) return;
  EndPaste();
  // What waited was the start of an end marker; whatever else came is decoded as keys.
  if (PasteEnd.starts_with(pending_)) pending_.clear();
  Decode(keys);
}

void KeyDecoder::EndPaste() {
  inPaste_ = false;
  pastedKeys_ = 0;
}

void KeyDecoder::TypePasted(KeyPress key, std::vector<KeyPress>& keys) {
  if (pastedKeys_ == PasteKeyLimit) return;
  keys.push_back(key);
  ++pastedKeys_;
}

// Plain text is most of a paste: it is taken a run at a time, so that a long
// paste costs one pass over its bytes.
std::size_t KeyDecoder::DecodePastedText(std::vector<KeyPress>& keys) {
  std::size_t used = 0;
  while (used < pending_.size() && pending_[used] >= ' ' && pending_[used] < '\x7f') {
    TypePasted(CharKey(static_cast<unsigned char>(pending_[used])), keys);
    ++used;
  }
  return used;
}

std::size_t KeyDecoder::DecodeOne(std::vector<KeyPress>& keys) {
  if (inString_) return DecodeControlString(keys);
  if (inPaste_) {
    if (pending_[0] == Esc) {
      if (pending_.starts_with(PasteEnd)) {
        EndPaste();
        return PasteEnd.size();
      }
      if (PasteEnd.starts_with(pending_)) return 0;
      return 1;  // an Esc inside a paste is no key
    }
    // A paste is only ever text: no character of it becomes a control key.
    std::vector<KeyPress> typed;
    const std::size_t used = DecodeCharacter(typed);
    for (const KeyPress& key : typed) {
      if (key.code >= 32 && key.code != 127) TypePasted(key, keys);
    }
    return used;
  }
  if (pending_[0] == Esc) return DecodeEscape(keys);
  return DecodeCharacter(keys);
}

std::size_t KeyDecoder::DecodeEscape(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  if (p.size() < 2) return 0;
  if (const auto used = DecodeKeyString(keyStrings_, p, keys)) return *used;
  const auto second = static_cast<unsigned char>(p[1]);
  if (second == 'P') return StartControlString(keys);
  if (second == static_cast<unsigned char>(Esc) || second == '[' || second == 'O') return DecodeEscapeSequence(keys);
  if (auto alt = AltKey(second)) {
    keys.push_back(*alt);
    return 2;
  }
  if (second >= 0x20 && second < 0x7F) return 2;  // Alt with a key the PC gives nothing for
  keys.push_back(EscKey);
  return 1;
}

// ESC [, ESC O, or Esc before one of them: Meta or Alt held with its key.
std::size_t KeyDecoder::DecodeEscapeSequence(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  const bool metaPrefix = p[1] == Esc;
  if (metaPrefix) {
    if (p.size() < 3) return 0;
    if (p[2] != '[' && p[2] != 'O') {
      keys.push_back(EscKey);
      return 1;
    }
  }
  const std::string_view sequence = metaPrefix ? p.substr(1) : p;
  if (p[1] == 'O' && sequence.size() >= 3 && !IsParameter(static_cast<unsigned char>(sequence[2])) &&
      !IsFinal(static_cast<unsigned char>(sequence[2]))) {
    keys.push_back(*AltKey('O'));  // Alt+O, then whatever follows
    return 2;
  }
  Decoded decoded;
  bool pasteStart = false;
  const std::size_t used = DecodeSequence(sequence, decoded, pasteStart);
  if (used == 0) return 0;
  if (!metaPrefix && IsDeviceAttributes(p.substr(0, used))) NoteAnswer(p.substr(0, used));
  if (pasteStart) {
    inPaste_ = true;
  } else {
    Emit(decoded, metaPrefix, keys);
  }
  return used + (metaPrefix ? 1 : 0);
}

std::size_t KeyDecoder::DecodeCharacter(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  const auto lead = static_cast<unsigned char>(p[0]);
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
    const auto b = static_cast<unsigned char>(p[k]);
    if ((b & 0xC0) != 0x80) return k;
    code = code << 6 | (b & 0x3Fu);
  }
  if (auto byte = Cp437FromUnicode(code)) keys.push_back(CharKey(*byte));
  return length;
}

std::vector<std::string> KeyDecoder::TakeAnswers() { return std::exchange(answers_, {}); }

void KeyDecoder::NoteAnswer(std::string_view answer) {
  if (answers_.size() < MostAnswers && answer.size() <= LongestAnswer) answers_.emplace_back(answer);
}

// A terminal's control string begins with a parameter or an intermediate
// byte ("1$r", "0+r", ">|"); ESC P then anything else is Alt+P.
std::size_t KeyDecoder::StartControlString(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  if (p.size() < 3) return 0;
  const auto third = static_cast<unsigned char>(p[2]);
  if (IsParameter(third) || IsIntermediate(third)) {
    inString_ = true;
    string_ = "\x1bP";
    return 2;
  }
  keys.push_back(*AltKey('P'));
  return 2;
}

// The string's bytes are no keys. It ends at ST (ESC \\); CAN or SUB cancel
// it, and any other Esc cuts it off and begins a sequence of its own.
std::size_t KeyDecoder::DecodeControlString(std::vector<KeyPress>& keys) {
  const std::string_view p = pending_;
  const std::size_t stop = p.find_first_of("\x1b\x18\x1a");
  if (stop != 0) {
    const std::size_t used = std::min(stop, p.size());
    // Kept only as far as shows that it is too long to be an answer.
    if (string_.size() <= LongestAnswer) {
      string_.append(p.substr(0, std::min(used, LongestAnswer + 1 - string_.size())));
    }
    return used;
  }
  if (p[0] != Esc) {
    inString_ = false;
    return 1;
  }
  if (p.size() < 2) return 0;
  inString_ = false;
  if (p[1] == '\\') {
    string_ += "\x1b\\";
    NoteAnswer(string_);
    return 2;
  }
  return DecodeEscape(keys);
}

}  // namespace quorblix
