// Any bytes from a terminal, in any pieces, with quiet spells between them:
// how the bytes are cut into reads must not change the keys; a key comes
// from at least one byte; after the escape delay nothing waits; and after a
// quiet spell a key typed is that key, whatever came before it (a paste
// whose end marker was lost ends once no byte has come for the paste delay).
// The terminal's answers to questions are no keys: an answer that arrives
// whole while nothing waits, outside a paste, changes no key, and every
// answer the decoder keeps is a whole control string or device attributes.
//
// The input, after one byte of choices (bit 0: the decoder knows a terminal
// description's key strings), is a run of pieces: a head byte, then as many
// bytes as its low five bits say. Bit 7 of the head puts the escape delay
// before the piece, bit 6 the paste delay; bit 5 a whole answer
// before the piece (where nothing waits).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace quorblix {

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "key decoder fuzz: %s\n", what);
  std::abort();
}

// Strings of the kind terminal descriptions list: some the grammar knows as
// well, some only the description does.
KeyDecoder::KeyStrings DescriptionStrings() {
  return {{"\x1bOA", UpKey},           {"\x1b[1~", HomeKey},         {"\x1b[4~", EndKey},
          {"\x1b[[A", FunctionKey(1)}, {"\x1b[11~", FunctionKey(1)}, {"\x1bOM", EnterKey},
          {"\x1b[2~", InsertKey},      {"\x1b[Z", ExtendedKey(15)}};
}

// Answers of the kinds terminals send to the terminal host's questions.
constexpr std::string_view Answers[] = {
    "\x1bP1+r524742=382F382F38\x1b\\",   "\x1bP0+r\x1b\\",     "\x1bP1$r0;48:2::1:2:3m\x1b\\",
    "\x1bP1+r636F6C6F7273=323536\x1b\\", "\x1b[?64;1;2;6;22c", "\x1bP>|XTerm(379)\x1b\\",
};

enum class Quiet { None, EscapeDelay, PasteDelay };

struct Piece {
  Quiet before = Quiet::None;
  bool answerBefore = false;
  std::string_view bytes;
};

bool IsWholeAnswer(std::string_view answer) {
  if (answer.starts_with("\x1b[?")) return answer.ends_with('c');
  return answer.starts_with("\x1bP") && answer.ends_with("\x1b\\");
}

// The decoder is told of a quiet spell as the terminal host tells it: the
// escape delay when bytes wait, the paste delay inside a paste.
template <typename Decoder>
void Pause(Decoder& decoder, Quiet quiet, std::vector<KeyPress>& keys) {
  if (quiet == Quiet::None) return;
  decoder.TimeOut(keys);
  if constexpr (requires { decoder.PasteTimeOut(keys); }) {
    if (quiet == Quiet::PasteDelay) decoder.PasteTimeOut(keys);
  }
}

template <typename Decoder>
constexpr bool EndsALostPaste = requires(Decoder decoder, std::vector<KeyPress> keys) {
  decoder.PasteTimeOut(keys);
};

}  // namespace

}  // namespace quorblix

using namespace quorblix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool descriptionStrings = (data[0] & 1) != 0;
  std::vector<Piece> pieces;
  std::size_t bytesIn = 0;
  for (std::size_t at = 1; at < size;) {
    const std::uint8_t head = data[at++];
    const std::size_t length = std::min<std::size_t>(head & 0x1F, size - at);
    const Quiet before = (head & 0x40) != 0 ? Quiet::PasteDelay : (head & 0x80) != 0 ? Quiet::EscapeDelay : Quiet::None;
    pieces.push_back({before, (head & 0x20) != 0, std::string_view(reinterpret_cast<const char*>(data + at), length)});
    at += length;
    bytesIn += length;
  }
  const auto makeDecoder = [&] { return descriptionStrings ? KeyDecoder(DescriptionStrings()) : KeyDecoder(); };

  // Piece by piece, as the reads came.
  KeyDecoder byPiece = makeDecoder();
  std::vector<KeyPress> keys;
  for (const Piece& piece : pieces) {
    Pause(byPiece, piece.before, keys);
    byPiece.Feed(piece.bytes, keys);
  }
  // The bytes between two quiet spells in one read, and one byte a read.
  KeyDecoder whole = makeDecoder();
  KeyDecoder byByte = makeDecoder();
  std::vector<KeyPress> wholeKeys;
  std::vector<KeyPress> byByteKeys;
  std::string burst;
  for (std::size_t i = 0; i <= pieces.size(); ++i) {
    if (i == pieces.size() || pieces[i].before != Quiet::None) {
      whole.Feed(burst, wholeKeys);
      burst.clear();
      if (i == pieces.size()) break;
      Pause(whole, pieces[i].before, wholeKeys);
      Pause(byByte, pieces[i].before, byByteKeys);
    }
    burst.append(pieces[i].bytes);
    for (const char byte : pieces[i].bytes) byByte.Feed(std::string_view(&byte, 1), byByteKeys);
  }
  Check(keys == wholeKeys, "the keys depend on how the bytes were cut into reads");
  for (const std::string& answer : byPiece.TakeAnswers()) Check(IsWholeAnswer(answer), "an answer kept is not whole");

  // The same pieces with whole answers among them.
  KeyDecoder answered = makeDecoder();
  std::vector<KeyPress> answeredKeys;
  std::size_t answersSent = 0;
  for (const Piece& piece : pieces) {
    Pause(answered, piece.before, answeredKeys);
    if (piece.answerBefore && !answered.InPaste() && !answered.Waiting()) {
      answered.Feed(Answers[answersSent++ % std::size(Answers)], answeredKeys);
    }
    answered.Feed(piece.bytes, answeredKeys);
  }
  Check(answeredKeys == keys, "an answer changed the keys");
  Check(byByteKeys == wholeKeys, "the keys differ when the bytes come one at a time");

  // After the escape delay no byte waits for more, and no key came from nothing.
  Pause(byPiece, Quiet::EscapeDelay, keys);
  Check(!byPiece.Waiting(), "bytes still wait after the escape delay");
  Check(keys.size() <= bytesIn, "more keys than bytes");

  // After a quiet spell, a key typed is that key.
  std::vector<KeyPress> after;
  if constexpr (EndsALostPaste<KeyDecoder>) {
    Pause(byPiece, Quiet::PasteDelay, after);
    after.clear();
    byPiece.Feed("a\x1b[A\r", after);
    Check(after == std::vector<KeyPress>{CharKey('a'), UpKey, EnterKey}, "keys after a quiet spell are not themselves");
  } else {
    // Until the decoder ends a paste whose end marker never came, only a
    // character is sure to be typed as itself after a quiet spell.
    byPiece.Feed("a", after);
    Check(after == std::vector<KeyPress>{CharKey('a')}, "a character after a quiet spell is not itself");
  }
  return 0;
}
