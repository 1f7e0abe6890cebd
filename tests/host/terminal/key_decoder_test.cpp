/*
 * Feeds terminal bytes to a key decoder and checks the keys, the answers it keeps and whether it
 * still waits. Bytes that could begin a longer sequence are held until more arrive or a time-out
 * decides, so a lone Esc becomes a key only after the escape delay. A bracketed paste outlasts
 * that delay and ends at its end marker or at the separate paste time-out. Two tables cover key
 * sequences and terminal answers; the tests after them follow a decoder across split reads,
 * time-outs and pastes.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "key_printing.h"

namespace quorblix {

namespace {

struct DecodeCase {
  const char* name;
  // A std::string so that a case can hold a NUL byte; that case passes its length, 3, as the
  // literal alone would end after the first letter.
  std::string bytes;
  std::vector<KeyPress> keys;  // after the bytes and, when timedOut, the escape delay
  // By default the escape delay passes after the bytes, which settles whatever is held. With false
  // a case shows that held bytes, such as a lone Esc or the first byte of a UTF-8 pair, give no
  // key yet.
  bool timedOut = true;
};
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

std::vector<KeyPress> Decode(KeyDecoder& decoder, const std::string& bytes, bool timedOut) {
  std::vector<KeyPress> keys;
  decoder.Feed(bytes, keys);
  if (timedOut) decoder.TimeOut(keys);
  return keys;
}

class KeyDecoderTable : public testing::TestWithParam<DecodeCase> {};

// What follows an Esc decides its meaning: ESC ESC gives two Esc keys after the delay, while ESC
// ESC [ A is the single key Alt+Up. A broken sequence loses only its own bytes, so ESC [ 1 ; and
// then a carriage return still gives Enter.
TEST_P(KeyDecoderTable, GivesTheKeys) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, GetParam().bytes, GetParam().timedOut), GetParam().keys);
}

const KeyPress A = CharKey('a');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDecoderTable,
    testing::Values(
        DecodeCase{"PlainLetters", "ab", {A, CharKey('b')}},
        DecodeCase{"EnterAndBackspaceForms", "\r\x7f\b", {EnterKey, BackspaceKey, BackspaceKey}},
        DecodeCase{"NulIsNoKey", std::string("a\0a", 3), {A, A}},
        DecodeCase{"Utf8BecomesCp437", "\xc3\xa9\xc3\xb1\xce\xb2", {CharKey(130), CharKey(164), CharKey(0xE1)}},
        DecodeCase{"Utf8WithoutCp437ByteIsDropped", "\xe2\x82\xac" "a", {A}},
        DecodeCase{"BrokenUtf8IsDropped", "\xc3" "a\xff" "a", {A, A}},
        DecodeCase{"Utf8CutOffWaits", "\xc3", {}, false},
        DecodeCase{"LoneEscAfterTheDelay", "\x1b", {EscKey}},
        DecodeCase{"LoneEscWaitsForTheDelay", "\x1b", {}, false},
        DecodeCase{"EscThenEnter", "\x1b\r", {EscKey, EnterKey}},
        DecodeCase{"TwoEscs", "\x1b\x1b", {EscKey, EscKey}},
        DecodeCase{"CsiArrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {UpKey, DownKey, RightKey, LeftKey}},
        DecodeCase{"Ss3Arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {UpKey, DownKey, RightKey, LeftKey}},
        DecodeCase{
            "ModifiedArrowsAreThePcKeys", "\x1b[1;5A\x1b[1;2D\x1bO5C", {ExtendedKey(141), LeftKey, ExtendedKey(116)}},
        DecodeCase{"RxvtShiftAndCtrlArrows", "\x1b[a\x1bOd", {UpKey, ExtendedKey(115)}},
        DecodeCase{"MetaArrowIsAltArrow", "\x1b\x1b[A", {ExtendedKey(152)}},
        DecodeCase{"MetaSs3KeyIsOneAltKey", "\x1b\x1bOP", {ExtendedKey(104)}},
        DecodeCase{"HomeAndEndEveryForm",
                   "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1bOF\x1b[4~\x1b[8~",
                   {HomeKey, HomeKey, HomeKey, HomeKey, EndKey, EndKey, EndKey, EndKey}},
        DecodeCase{"EditingKeys",
                   "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;5~",
                   {InsertKey, DeleteKey, PageUpKey, PageDownKey, ExtendedKey(147)}},
        DecodeCase{"XtermF1ToF4",
                   "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), ExtendedKey(84)}},
        DecodeCase{"Vt220AndRxvtF1ToF10",
                   "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5), FunctionKey(6),
                    FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10)}},
        DecodeCase{"RxvtModifiedFunctionKeys",
                   "\x1b[15^\x1b[21$\x1b[11@",
                   {ExtendedKey(98), ExtendedKey(93), ExtendedKey(94)}},
        DecodeCase{"ModifiedF5IsNotF5", "\x1b[15;5~", {ExtendedKey(98)}},
        DecodeCase{"LinuxF1ToF5",
                   "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5)}},
        DecodeCase{
            "ApplicationKeypad", "\x1bOp\x1bOy\x1bOk\x1bOM", {CharKey('0'), CharKey('9'), CharKey('+'), EnterKey}},
        DecodeCase{"UnknownCsiDropped", "\x1b[22~\x1b[99~\x1b[?1;2c\x1b[97;3u\x1b[1 q" "a", {A}},
        DecodeCase{"UnknownSs3Dropped", "\x1bOz" "a", {A}},
        DecodeCase{"BrokenCsiDropsOnlyItself", "\x1b[1;\r", {EnterKey}},
        DecodeCase{"CutOffCsiWaits", "\x1b[1;5", {}, false},
        DecodeCase{"CutOffCsiDroppedAfterTheDelay", "\x1b[1;5", {}},
        DecodeCase{"AltLetters",
                   "\x1bq\x1b"
                   "a\x1bZ\x1bm",
                   {ExtendedKey(16), ExtendedKey(30), ExtendedKey(44), ExtendedKey(50)}},
        DecodeCase{"AltDigits", "\x1b" "1\x1b" "9\x1b" "0", {ExtendedKey(120), ExtendedKey(128), ExtendedKey(129)}},
        DecodeCase{"AltO", "\x1bO", {ExtendedKey(24)}},
        DecodeCase{"AltWithPunctuationIsNoKey", "\x1b.a", {A}},
        DecodeCase{"PasteTypesItsCharacters", "\x1b[200~ab\r\n\t\xc3\xa9\x1b[201~", {A, CharKey('b'), CharKey(130)}},
        DecodeCase{"PasteIsOnlyText",
                   "\x1b[200~a\xe2\x86\x90\xe2\x99\xaa"
                   "b\xe2\x97\x8b\xe2\x97\x99\x7f\x01\x1b"
                   "c\x1b[201~",
                   {A, CharKey('b'), CharKey('c')}},
        DecodeCase{"PasteWithoutEscs", "\x1b[200~\x1b" "a\x1b[201~\x1b", {A, EscKey}},
        DecodeCase{"KeysAfterAPasteAsBefore", "\x1b[200~a\x1b[201~\r\x1b[A", {A, EnterKey, UpKey}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });
// clang-format on

// The terminal's answers to the host's questions: no key comes of them,
// however they are cut into reads; the whole ones are kept for the host.
// How the reads end: complete (nothing waits), waiting for more, or followed
// by the escape delay.
enum class Ending { Complete, Waits, TimedOut };
struct AnswerCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<KeyPress> keys;
  // Only whole answers, with their introducer and terminator as they came; cut-off, cancelled and
  // overlong ones leave nothing here.
  std::vector<std::string> answers;
  Ending ending = Ending::Complete;
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderAnswers : public testing::TestWithParam<AnswerCase> {};

// Every case runs twice, on the reads as listed and then byte by byte through a new decoder. Keys
// and answers must agree, so no result may hang on a sequence arriving in one piece.
TEST_P(KeyDecoderAnswers, AreNoKeys) {
  const AnswerCase& c = GetParam();
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  for (const std::string& read : c.reads) decoder.Feed(read, keys);
  if (c.ending == Ending::TimedOut) decoder.TimeOut(keys);
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(decoder.TakeAnswers(), c.answers);
  EXPECT_TRUE(decoder.TakeAnswers().empty()) << "answers are taken once";
  // Waiting tells whether a delay is still needed: true for a partial answer, false once the delay
  // has dropped it or nothing is held.
  EXPECT_EQ(decoder.Waiting(), c.ending == Ending::Waits);

  KeyDecoder byByte;
  std::vector<KeyPress> byByteKeys;
  for (const std::string& read : c.reads) {
    for (char byte : read) byByte.Feed(std::string(1, byte), byByteKeys);
  }
  if (c.ending == Ending::TimedOut) byByte.TimeOut(byByteKeys);
  EXPECT_EQ(byByteKeys, c.keys) << "one byte a read";
  EXPECT_EQ(byByte.TakeAnswers(), c.answers) << "one byte a read";
}

const std::string RgbAnswer = "\x1bP1+r524742=382F382F38\x1b\\";
const std::string RenditionAnswer = "\x1bP1$r0;48:2::1:2:3m\x1b\\";
const std::string Attributes = "\x1b[?64;1;2;6;22c";

// ESC P both starts an answer and is Alt+Shift+P. With nothing after it the delay makes it the
// key, and so does a following letter a, while a digit, > or ! carries on the string. Inside a
// string, ESC [ A drops the partial answer and still gives Up, and the bytes 0x18 and 0x1A cancel
// it. The overlong answer is swallowed up to its terminator, so none of its 300 digits is typed.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeyDecoderAnswers,
    testing::Values(
        AnswerCase{"CapabilityAnswer", {RgbAnswer}, {}, {RgbAnswer}},
        AnswerCase{"RenditionAnswerBetweenKeys", {"a" + RenditionAnswer + "b"}, {A, CharKey('b')}, {RenditionAnswer}},
        AnswerCase{"DeviceAttributes", {Attributes + "\r"}, {EnterKey}, {Attributes}},
        AnswerCase{"AnswersInTheOrderTheyCame",
                   {"\x1bP0+r\x1b\\" + RenditionAnswer + Attributes},
                   {},
                   {"\x1bP0+r\x1b\\", RenditionAnswer, Attributes}},
        AnswerCase{"SplitAnswer", {"\x1bP1+r5247", "42=382F382F38\x1b", "\\a"}, {A}, {RgbAnswer}},
        AnswerCase{"SplitAtItsStart", {"\x1b", "P", "0+r", "\x1b\\"}, {}, {"\x1bP0+r\x1b\\"}},
        AnswerCase{"PartialAnswerWaits", {"\x1bP1+r5247"}, {}, {}, Ending::Waits},
        AnswerCase{"PartialAnswerDropped", {"\x1bP1+r5247"}, {}, {}, Ending::TimedOut},
        AnswerCase{"PartialAnswerEndingInEscIsNoEscKey", {"\x1bP1+r52", "\x1b"}, {}, {}, Ending::TimedOut},
        AnswerCase{"KeyAfterAPartialAnswer", {"\x1bP1$r0;4\x1b[A"}, {UpKey}, {}},
        AnswerCase{"CancelledAnswer",
                   {"\x1bP1+r52\x18"
                    "a\x1bP1$r0\x1a"
                    "b"},
                   {A, CharKey('b')},
                   {}},
        AnswerCase{"UnknownControlStrings",
                   {"\x1bP>|XTerm(379)\x1b\\\x1bP!|00000000\x1b\\x"},
                   {CharKey('x')},
                   {"\x1bP>|XTerm(379)\x1b\\", "\x1bP!|00000000\x1b\\"}},
        AnswerCase{"TooLongToBeAnAnswer", {"\x1bP1+r" + std::string(300, '4') + "\x1b\\a"}, {A}, {}},
        AnswerCase{"AltShiftPIsStillAltP", {"\x1bP"}, {ExtendedKey(25)}, {}, Ending::TimedOut},
        AnswerCase{"AltShiftPThenALetter", {"\x1bPa"}, {ExtendedKey(25), A}, {}}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, SequenceSplitAcrossReads) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  for (char byte : std::string("\x1b[15~\x1bOA\xc3\xa9")) {
    decoder.Feed(std::string(1, byte), keys);
  }
  EXPECT_EQ(keys, (std::vector<KeyPress>{FunctionKey(5), UpKey, CharKey(130)}));
  EXPECT_FALSE(decoder.Waiting());
  // ESC [ 20 may still become F9 (20~) or a paste marker, so it has to wait. The next read makes
  // it 201~, a paste end with no paste open, and the x after it must still arrive as a key.
  decoder.Feed("\x1b[20", keys);
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("1~x", keys);
  EXPECT_EQ(keys.back(), CharKey('x'));
}

// The end marker is recognised however it is split, the escape delay passing
// between its parts included.
TEST(KeyDecoder, APasteEndSplitAcrossTimeOutsStillEndsThePaste) {
  // The marker is six bytes long, so cuts 1 to 5 leave at least one byte on each side.
  for (std::size_t cut = 1; cut < 6; ++cut) {
    SCOPED_TRACE(cut);
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    const std::string end = "\x1b[201~";
    decoder.Feed("\x1b[200~ab" + end.substr(0, cut), keys);
    // The delay must leave the held part of the marker alone. Were it dropped at cut 3, the
    // remaining 01~ would be taken as pasted text and the paste would stay open.
    decoder.TimeOut(keys);
    EXPECT_FALSE(decoder.Waiting()) << "a paste needs no escape delay";
    // A carriage return is dropped inside a paste, so the Enter key shows that the marker has
    // ended it.
    decoder.Feed(end.substr(cut) + "\r", keys);
    EXPECT_EQ(keys, (std::vector<KeyPress>{A, CharKey('b'), EnterKey}));
    EXPECT_FALSE(decoder.InPaste());
  }
}

// A paste whose end never comes ends after the paste delay; what follows is keys.
TEST(KeyDecoder, APasteWithALostEndEndsAtThePasteTimeOut) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  // The text ends in half an end marker. The escape delay leaves the paste open; the paste
  // time-out closes it and discards that half, so it neither types characters nor joins the bytes
  // fed next.
  decoder.Feed("\x1b[200~abc\x1b[20", keys);
  decoder.TimeOut(keys);
  EXPECT_TRUE(decoder.InPaste());
  decoder.PasteTimeOut(keys);
  EXPECT_FALSE(decoder.InPaste());
  decoder.Feed("\r\x1b[A\x1b[15~", keys);
  EXPECT_EQ(keys, (std::vector<KeyPress>{A, CharKey('b'), CharKey('c'), EnterKey, UpKey, FunctionKey(5)}));
}

// However long a paste, it types at most its first PasteKeyLimit characters;
// its end and the keys after it still count, and the next paste, after an
// end marker or a paste time-out, types afresh. The terminal's reads may cut
// the bytes anywhere.
TEST(KeyDecoder, APasteTypesAtMostItsLimitAndKeepsTheKeysAfterIt) {
  const std::size_t limit = KeyDecoder::PasteKeyLimit;
  // The first paste runs past the limit, so its é comes too late to be typed. The second shows
  // that characters are counted, not bytes: limit - 1 letters and one two-byte é fill it exactly,
  // and the second é is dropped.
  const std::string bytes = "\x1b[200~" + std::string(1 << 20, 'a') + "\xc3\xa9\x1b[201~\x1b[15~" + "\x1b[200~" +
                            std::string(limit - 1, 'b') + "\xc3\xa9\xc3\xa9\x1b[201~\r";
  std::vector<KeyPress> expected(limit, A);
  expected.push_back(FunctionKey(5));
  expected.insert(expected.end(), limit - 1, CharKey('b'));
  expected.push_back(CharKey(130));
  expected.push_back(EnterKey);
  for (const std::size_t read : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, bytes.size()}) {
    SCOPED_TRACE(read);
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    for (std::size_t at = 0; at < bytes.size(); at += read)
      decoder.Feed(std::string_view(bytes).substr(at, read), keys);
    EXPECT_EQ(keys, expected);
  }
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  // With no end marker, the time-out alone must set the count back, or the next paste would type
  // nothing. The 10 characters beyond the limit are dropped, which leaves limit + 2 keys in all.
  decoder.Feed("\x1b[200~" + std::string(limit + 10, 'a'), keys);
  decoder.PasteTimeOut(keys);
  decoder.Feed("\x1b[200~bc\x1b[201~", keys);
  // Ends the test on a short list, since keys[limit] would then read past its end.
  ASSERT_EQ(keys.size(), limit + 2);
  EXPECT_EQ(keys[limit], CharKey('b'));
}

TEST(KeyDecoder, TerminalDescriptionStringsComeFirst) {
  // Described strings win over the built-in reading, so ESC b is F8 here and not an Alt key, while
  // Up still comes from the built-in sequences. The single byte 0x7F is the exception: though
  // described as Delete, it stays Backspace.
  KeyDecoder decoder({{"\x1b[G", FunctionKey(7)},
                      {"\x1b"
                       "b",
                       FunctionKey(8)},
                      {"\x7f", DeleteKey}});
  std::vector<KeyPress> keys;
  decoder.Feed(
      "\x1b[G\x1b"
      "b\x7f\x1b[A",
      keys);
  EXPECT_EQ(keys, (std::vector<KeyPress>{FunctionKey(7), FunctionKey(8), BackspaceKey, UpKey}));
}

}  // namespace

}  // namespace quorblix
