// Turns the bytes a terminal sends for key presses into PC key presses:
// UTF-8 characters become their code page 437 byte, escape sequences (CSI,
// SS3, the linux console's function keys, the terminal description's own
// strings) become the PC's extended keys, with Shift, Ctrl and Alt as the
// PC gives them, or nothing; Esc then a letter or a digit becomes the PC's
// Alt key, Esc before a sequence the Alt form of its key; and a bracketed
// paste is typed as its characters without line ends, tabs or any other
// character that would act as a control key, at most PasteKeyLimit of them.
// What the terminal sends in answer to a question (a device control string,
// its device attributes) is no key: it is kept for the host to read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace quorblix {

class KeyDecoder {
 public:
  // Key strings that the terminal description lists, with their keys; they
  // are matched before the general grammar.
  using KeyStrings = std::vector<std::pair<std::string, KeyPress>>;

  // The most characters one paste types: more than a row of the 80-column
  // screen holds, so more than any entry takes; the rest of a longer paste
  // is dropped, its end and the keys after it kept.
  static constexpr std::size_t PasteKeyLimit = 256;

  KeyDecoder() = default;
  explicit KeyDecoder(KeyStrings keyStrings);

  // Adds the bytes and appends every key they complete to keys. An escape
  // sequence or a UTF-8 character cut off at the end waits for more bytes.
  void Feed(std::string_view bytes, std::vector<KeyPress>& keys);

  // No more bytes came within the escape delay: a lone Esc is the Esc key,
  // Esc then O is Alt+O, any other unfinished sequence is dropped. Inside a
  // paste nothing is cut: the rest of its end marker may still come.
  void TimeOut(std::vector<KeyPress>& keys);

  // No bytes came for the paste delay inside a paste: the paste ends, as if
  // its end marker had come, and the keys after it act as keys again.
  void PasteTimeOut(std::vector<KeyPress>& keys);

  // True while bytes wait for the rest of their sequence, for the escape delay.
  [[nodiscard]] bool Waiting() const { return inString_ || (!inPaste_ && !pending_.empty()); }
  // True inside a bracketed paste, for the paste delay.
  [[nodiscard]] bool InPaste() const { return inPaste_; }

  // The terminal's answers since the last call, oldest first, each whole:
  // device control strings (ESC P ... ESC \) and primary device attributes
  // (ESC [ ? ... c). Only the first few are kept until taken.
  std::vector<std::string> TakeAnswers();

 private:
  // Decodes the keys pending_ holds, up to a sequence that is cut off.
  void Decode(std::vector<KeyPress>& keys);
  // Decodes one key from the start of pending_; returns the bytes used, or 0
  // when the bytes so far are only the start of a sequence.
  std::size_t DecodeOne(std::vector<KeyPress>& keys);
  std::size_t DecodeEscape(std::vector<KeyPress>& keys);
  std::size_t DecodeEscapeSequence(std::vector<KeyPress>& keys);
  std::size_t DecodeCharacter(std::vector<KeyPress>& keys);
  // ESC P at the start of pending_ begins a device control string, or is Alt+P.
  std::size_t StartControlString(std::vector<KeyPress>& keys);
  // Inside a device control string, up to its end (ST).
  std::size_t DecodeControlString(std::vector<KeyPress>& keys);
  void NoteAnswer(std::string_view answer);
  // Inside a paste: types the plain ASCII text at the start of pending_ in
  // one go; returns the bytes used.
  std::size_t DecodePastedText(std::vector<KeyPress>& keys);
  void TypePasted(KeyPress key, std::vector<KeyPress>& keys);
  void EndPaste();

  KeyStrings keyStrings_;
  std::string pending_;
  bool inPaste_ = false;
  bool inString_ = false;
  std::string string_;  // the device control string so far, from its ESC P
  std::vector<std::string> answers_;
  std::size_t pastedKeys_ = 0;  // typed by the paste so far
};

}  // namespace quorblix
