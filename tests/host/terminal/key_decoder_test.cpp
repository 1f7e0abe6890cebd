#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "key_printing.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<KeyPress> keys;  // after the bytes and, when timedOut, the escape delay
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

TEST_P(KeyDecoderTable, GivesTheKeys) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, GetParam().bytes, GetParam().timedOut), GetParam().keys);
}

const KeyPress A = CharKey('a');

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
        DecodeCase{"ModifiedArrows", "\x1b[1;5A\x1b[1;2D\x1bO5C", {UpKey, LeftKey, RightKey}},
        DecodeCase{"RxvtShiftAndCtrlArrows", "\x1b[a\x1bOd", {UpKey, LeftKey}},
        DecodeCase{"MetaArrowIsThePlainArrow", "\x1b\x1b[A", {UpKey}},
        DecodeCase{"MetaSs3KeyIsThePlainKey", "\x1b\x1bOP", {FunctionKey(1)}},
        DecodeCase{"HomeAndEndEveryForm", "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1bOF\x1b[4~\x1b[8~",
                   {HomeKey, HomeKey, HomeKey, HomeKey, EndKey, EndKey, EndKey, EndKey}},
        DecodeCase{"EditingKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;5~",
                   {InsertKey, DeleteKey, PageUpKey, PageDownKey, DeleteKey}},
        DecodeCase{"XtermF1ToF4", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(1)}},
        DecodeCase{"Vt220AndRxvtF1ToF10", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5), FunctionKey(6),
                    FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10)}},
        DecodeCase{"RxvtModifiedFunctionKeys", "\x1b[15^\x1b[21$\x1b[11@", {FunctionKey(5), FunctionKey(10), FunctionKey(1)}},
        DecodeCase{"ModifiedF5", "\x1b[15;5~", {FunctionKey(5)}},
        DecodeCase{"LinuxF1ToF5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                   {FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5)}},
        DecodeCase{"ApplicationKeypad", "\x1bOp\x1bOy\x1bOk\x1bOM", {CharKey('0'), CharKey('9'), CharKey('+'), EnterKey}},
        DecodeCase{"UnknownCsiDropped", "\x1b[Z\x1b[23~\x1b[?1;2c\x1b[97;3u\x1b[1 q" "a", {A}},
        DecodeCase{"UnknownSs3Dropped", "\x1bOz" "a", {A}},
        DecodeCase{"BrokenCsiDropsOnlyItself", "\x1b[1;\r", {EnterKey}},
        DecodeCase{"CutOffCsiWaits", "\x1b[1;5", {}, false},
        DecodeCase{"CutOffCsiDroppedAfterTheDelay", "\x1b[1;5", {}},
        DecodeCase{"AltLetters", "\x1bq\x1b" "a\x1bZ\x1bm", {ExtendedKey(16), ExtendedKey(30), ExtendedKey(44), ExtendedKey(50)}},
        DecodeCase{"AltDigits", "\x1b" "1\x1b" "9\x1b" "0", {ExtendedKey(120), ExtendedKey(128), ExtendedKey(129)}},
        DecodeCase{"AltO", "\x1bO", {ExtendedKey(24)}},
        DecodeCase{"AltWithPunctuationIsNoKey", "\x1b.a", {A}},
        DecodeCase{"PasteTypesItsCharacters", "\x1b[200~ab\r\n\t\xc3\xa9\x1b[201~", {A, CharKey('b'), CharKey(130)}},
        DecodeCase{"PasteWithoutEscs", "\x1b[200~\x1b" "a\x1b[201~\x1b", {A, EscKey}},
        DecodeCase{"KeysAfterAPasteAsBefore", "\x1b[200~a\x1b[201~\r\x1b[A", {A, EnterKey, UpKey}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, SequenceSplitAcrossReads) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  for (char byte : std::string("\x1b[15~\x1bOA\xc3\xa9")) {
    decoder.Feed(std::string(1, byte), keys);
  }
  EXPECT_EQ(keys, (std::vector<KeyPress>{FunctionKey(5), UpKey, CharKey(130)}));
  EXPECT_FALSE(decoder.Waiting());
  decoder.Feed("\x1b[20", keys);
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("1~x", keys);
  EXPECT_EQ(keys.back(), CharKey('x'));
}

TEST(KeyDecoder, TerminalDescriptionStringsComeFirst) {
  KeyDecoder decoder({{"\x1b[G", FunctionKey(7)}, {"\x1b" "b", FunctionKey(8)}, {"\x7f", DeleteKey}});
  std::vector<KeyPress> keys;
  decoder.Feed("\x1b[G\x1b" "b\x7f\x1b[A", keys);
  EXPECT_EQ(keys, (std::vector<KeyPress>{FunctionKey(7), FunctionKey(8), BackspaceKey, UpKey}));
}

}  // namespace
