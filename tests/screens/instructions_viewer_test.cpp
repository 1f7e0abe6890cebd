// The instructions viewer over a busy screen: pages, wrap, the text-file
// rules, colours, sounds, a missing or empty file, and where the file is found.
#include "screens/instructions_viewer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/pc_clock.h"
#include "platform/shipped_files.h"
#include "program_fixture.h"
#include "side_screen_fixture.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Cast to char so that it compares equal to the characters of a std::string, where 219 may be a
// negative value.
constexpr char Block = static_cast<char>(219);

// Both ends are included, and each line ends with CR LF as the viewer's file rules expect.
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The 19 text rows as the viewer shows them, each cut or padded to 80.
std::vector<std::string> Page(std::vector<std::string> lines) {
  // resize does both jobs: a short line is padded with spaces and a long one loses what is past
  // column 80. The next step fills the page up to 19 rows with blank ones.
  for (std::string& line : lines) line.resize(80, ' ');
  lines.resize(19, std::string(80, ' '));
  return lines;
}

std::vector<std::string> PageOfLines(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
  return Page(lines);
}

std::vector<std::string> TextRows() {
  std::vector<std::string> rows;
  // Rows 5 to 23 are the 19 rows between the bars at rows 4 and 24.
  for (int row = 5; row <= 23; ++row) rows.push_back(RowText(row, 1, 80));
  return rows;
}

class InstructionsTest : public SideScreenTest {
 protected:
  void SetUp() override {
    SideScreenTest::SetUp();
    // With no directories to search, only the current one counts, so a copy elsewhere cannot stand
    // in for a file a test leaves out. TearDown has to undo this for the tests that follow.
    SetShippedFileDirectories({});
    std::filesystem::remove("quorblix.doc");
  }
  void TearDown() override {
    // std::filesystem::remove also takes an empty directory, which is what the search-order test
    // leaves under this name.
    std::filesystem::remove("quorblix.doc");
    ResetShippedFileDirectories();
  }

  // Opens the viewer with F5, expects the pages in order, one key each
  // (Space unless keys says otherwise), then closes it with Esc.
  void ExpectPages(const std::vector<std::vector<std::string>>& pages, std::vector<KeyPress> keys = {}) {
    int shown = 0;
    host.Press(FunctionKey(5));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The steps keep references to pages and shown, which is sound only because RunUntilZ plays
      // the script before this method returns.
      host.Then([&pages, &shown, i] {
        ++shown;
        EXPECT_EQ(TextRows(), pages[i]) << "page " << i + 1;
      });
      // No key follows the last page, so four pages take three keys; where the list of keys runs
      // out, Space is used.
      if (i + 1 < pages.size()) host.Press(i < keys.size() ? keys[i] : CharKey(' '));
    }
    host.Press(EscKey);
    RunUntilZ();
    // A check inside a step that is never reached would fail nothing, so the pages seen are
    // counted as well.
    EXPECT_EQ(shown, static_cast<int>(pages.size()));
    ExpectAllAsBefore();
  }

  std::vector<int> Frequencies() const {
    std::vector<int> frequencies;
    for (const ToneRecord& tone : host.tones()) frequencies.push_back(tone.frequency);
    return frequencies;
  }
};

TEST_F(InstructionsTest, NineteenLinesMakeOnePageThatComesBackAfterAnyKeyButEsc) {
  WriteFileBytes("quorblix.doc", Lines(1, 19));
  const auto page = PageOfLines(1, 19);
  // Nineteen lines fill the page exactly. No blank page may come before the wrap, so each of the
  // three keys leads back to the same text.
  ExpectPages({page, page, page, page}, {CharKey(' '), EnterKey, CharKey('x'), HomeKey});
}

TEST_F(InstructionsTest, TwentyLinesMakeAFullPageThenOneLineThenTheFirstPageAgain) {
  WriteFileBytes("quorblix.doc", Lines(1, 20));
  ExpectPages({PageOfLines(1, 19), PageOfLines(20, 20), PageOfLines(1, 19)});
}

struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> firstPage;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class InstructionsFileTest : public InstructionsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(InstructionsFileTest, ShowsTheLinesByTheTextFileRules) {
  WriteFileBytes("quorblix.doc", GetParam().bytes);
  // One page only, so Esc follows the check with no page turn between.
  ExpectPages({Page(GetParam().firstPage)});
}

// The case with a NUL gives its length, 7, because the text would otherwise end after the 'a'. The
// control bytes must come out as cells, one for each byte, and not move the cursor or change
// colours.
INSTANTIATE_TEST_SUITE_P(
    Rules, InstructionsFileTest,
    ::testing::Values(
        FileCase{"LongLineCutAt80", std::string(100, 'w') + "\r\nnext\r\n", {std::string(80, 'w'), "next"}},
        FileCase{"NulDroppedLoneLfKept", std::string("a\0b\nc\r\n", 7), {"ab\nc"}},
        FileCase{"Byte26EndsTheFile", "one\r\ntwo\x1Athree\r\n", {"one", "two"}},
        FileCase{"LastLineWithoutCr", "one\r\ntwo", {"one", "two"}},
        FileCase{"ControlBytesAreCharacters", "\x1b[31m\x07\t\x1b]0;x\x07\r\n", {"\x1b[31m\x07\t\x1b]0;x\x07"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstructionsTest, TheBarsAndTheTextAreInTheirColours) {
  WriteFileBytes("quorblix.doc", "short\r\n");
  for (const std::int16_t colour : {std::int16_t{-1}, std::int16_t{0}}) {
    colorDisplay = colour;
    // A visit leaves this at -1. Setting it to 0 makes each scheme start as a new run would, so
    // the second does not carry on from the first.
    instructionsPrepared = 0;
    host.Press(FunctionKey(5)).Then([this, colour] {
      const std::string top = std::string(34, Block) + "INSTRUCTIONS" + std::string(34, Block);
      const std::string bottom =
          std::string(22, Block) + "HIT SPACE BAR TO SCROLL, ESC TO EXIT" + std::string(22, Block);
      // The bars fill the row exactly: 34 + 12 + 34 here and 22 + 36 + 22 at the bottom make 80
      // columns.
      EXPECT_EQ(RowText(4, 1, 80), top);
      EXPECT_EQ(RowText(24, 1, 80), bottom);
      const int bar = colour != 0 ? 0x71 : 0x0F;
      for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(ReadCell(4, column).attribute, bar) << column;
        EXPECT_EQ(ReadCell(24, column).attribute, bar) << column;
      }
      // The first text cell sets the attribute the whole page must share. Its low four bits are
      // the foreground and the rest the background, so an upper limit of 6 also rules out the
      // blinking bit.
      const int text = ReadCell(5, 1).attribute;
      if (colour != 0) {
        EXPECT_EQ(text & 0x0F, 15);
        EXPECT_GE(text >> 4, 2);
        EXPECT_LE(text >> 4, 6);
      } else {
        EXPECT_EQ(text, 0x70);
      }
      for (int row = 5; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(ReadCell(row, column).attribute, text);
      }
      EXPECT_EQ(CellOf(AllCells(), 3, 6), CellOf(before.cells, 3, 6));  // row 3 is outside the window
    });
    host.Press(EscKey);
    RunUntilZ();
    ExpectAllAsBefore();
  }
}

TEST_F(InstructionsTest, TheBackgroundIsDrawnOnceARunAndIsOneOfTwoToSix) {
  WriteFileBytes("quorblix.doc", "short\r\n");
  std::set<int> backgrounds;
  for (int run = 0; run < 40; ++run) {
    // Each run gets its own seed, so the backgrounds can differ between runs while the three
    // visits within a run must agree.
    Randomize(run * 1000.0 + 17);
    instructionsPrepared = 0;
    // No background is negative, so -1 marks that none has been seen in this run.
    int first = -1;
    for (int visit = 0; visit < 3; ++visit) {
      host.Press(FunctionKey(5)).Then([&] {
        const int background = ReadCell(5, 1).attribute >> 4;
        if (first < 0) first = background;
        EXPECT_EQ(background, first);
        backgrounds.insert(background);
      });
      host.Press(EscKey);
      RunUntilZ();
    }
    EXPECT_EQ(instructionsPrepared, -1);
  }
  // The set is sorted, so its first and last entries are the smallest and largest background of
  // all the runs.
  EXPECT_GE(*backgrounds.begin(), 2);
  EXPECT_LE(*backgrounds.rbegin(), 6);
  EXPECT_GT(backgrounds.size(), 2u);
}

TEST_F(InstructionsTest, OpeningPageTurnAndClosingSoundsAndSilence) {
  WriteFileBytes("quorblix.doc", Lines(1, 19));
  soundEnabled = -1;
  ExpectPages({PageOfLines(1, 19), PageOfLines(1, 19)});
  // Opened, a page turn, opened again at the wrap, closed.
  EXPECT_EQ(Frequencies(), (std::vector<int>{2000, 0, 55, 0, 2000, 0, 2000, 0}));
  // Tones come in pairs, a sounding one and then one of frequency 0. With a clock tick of about
  // 54925 microseconds, the first lasts half a tick and the second a tenth.
  for (std::size_t i = 0; i < host.tones().size(); i += 2) {
    EXPECT_NEAR(double(host.tones()[i].durationMicros), 27462, 2);
    EXPECT_NEAR(double(host.tones()[i + 1].durationMicros), 5492, 2);
  }

  // The first host has tones on record already, so silence is checked on a new one with an empty
  // list.
  ScriptedHost quiet;
  AttachConsole(quiet);
  InstallEventHandlers();
  soundEnabled = 0;
  quiet.Press(FunctionKey(5)).Press(CharKey(' ')).Press(EscKey).Press(CharKey('z'));
  while (ReadKey() != "z") {
  }
  EXPECT_TRUE(quiet.tones().empty());
}

// The window flashes: it reaches the screen and stays there for a full tick
// of the clock before it closes, with sound on or off.
TEST_F(InstructionsTest, AMissingOrEmptyFileFlashesTheWindowForATick) {
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    // A missing file gives one pair of tones; a file that opens but has no lines gives two.
    std::vector<int> tones;  // with sound on
  } cases[] = {
      {"missing", false, "", {2000, 0}},
      {"empty", true, "", {2000, 0, 2000, 0}},
      {"only NULs", true, std::string(5, '\0'), {2000, 0, 2000, 0}},
      {"byte 26 first", true, "\x1Atext\r\n", {2000, 0, 2000, 0}},
  };
  for (const std::int16_t sound : {std::int16_t{-1}, std::int16_t{0}}) {
    soundEnabled = sound;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (sound != 0 ? ", sound on" : ", sound off"));
      ScriptedHost fresh;
      AttachConsole(fresh);
      InstallEventHandlers();
      std::filesystem::remove("quorblix.doc");
      if (c.present) WriteFileBytes("quorblix.doc", c.bytes);
      // ExpectAllAsBefore compares with the saved picture, so the newly attached console first
      // gets those cells, colours and cursor. Index 85, for example, goes to row 2, column 6.
      for (int i = 0; i < ScreenCells; ++i) {
        const Cell cell = before.cells[static_cast<std::size_t>(i)];
        PutCell(i / ScreenColumns + 1, i % ScreenColumns + 1, cell.character, cell.attribute);
      }
      SetColour(Foreground, Background);
      Locate(before.row, before.column);
      fresh.Press(FunctionKey(5)).Then([&] {
        // The first wait for a key after F5 finds the screen as it was.
        EXPECT_EQ(AllCells(), before.cells);
      });
      fresh.Press(CharKey('z'));
      std::int64_t shownAt = -1;
      std::int64_t goneAt = -1;
      fresh.onPresent = [&](const ScriptedHost& shown) {
        // The window counts as shown when both bars have reached the presented screen. The first
        // such frame and the first one without the bars after it give the two times, with -1 for
        // not seen yet.
        const bool window = shown.presented(4, 1).character == 0xDB && shown.presented(24, 1).character == 0xDB;
        if (window && shownAt < 0) shownAt = shown.now();
        if (!window && shownAt >= 0 && goneAt < 0) goneAt = shown.now();
      };
      while (ReadKey() != "z") {
      }
      ASSERT_GE(shownAt, 0);
      ASSERT_GE(goneAt, 0);
      // At least one whole tick has to pass; the upper limit of three leaves room for where in a
      // tick the window opened.
      EXPECT_GE(static_cast<double>(goneAt - shownAt), PcTickSeconds * 1e6);
      EXPECT_LE(static_cast<double>(goneAt - shownAt), 3 * PcTickSeconds * 1e6);
      std::vector<int> frequencies;
      for (const ToneRecord& tone : fresh.tones()) frequencies.push_back(tone.frequency);
      EXPECT_EQ(frequencies, sound != 0 ? c.tones : std::vector<int>{});
      ExpectAllAsBefore();
    }
  }
}

// The Space comes from the host after F5 was taken and before the page was
// up: the viewer drops it, so the first page stays until the next Space.
TEST_F(InstructionsTest, KeysTypedWhileAPageIsDrawnAreDiscarded) {
  WriteFileBytes("quorblix.doc", Lines(1, 20));
  host.PressNow(FunctionKey(5));
  ReadKey();
  host.PressNow(CharKey(' '));
  host.Then([] { EXPECT_EQ(TextRows(), PageOfLines(1, 19)); });
  host.Press(CharKey(' ')).Then([] { EXPECT_EQ(TextRows(), PageOfLines(20, 20)); });
  host.Press(EscKey);
  RunUntilZ();
  ExpectAllAsBefore();
}

TEST_F(InstructionsTest, SwitchedOffKeysTurnThePageAndArrowsAreRecorded) {
  WriteFileBytes("quorblix.doc", Lines(1, 20));
  arrowPressed = 0;
  // Inside the viewer F9, F10 and F5 act as plain page-turning keys, and none of them may be
  // recorded as an arrow.
  ExpectPages({PageOfLines(1, 19), PageOfLines(20, 20), PageOfLines(1, 19), PageOfLines(20, 20)},
              {FunctionKey(9), FunctionKey(10), FunctionKey(5)});
  EXPECT_EQ(arrowPressed, 0);
  // Left is different: it leaves the page where it is and is only noted, with -1 as the direction
  // for left.
  host.Press(FunctionKey(5)).Press(LeftKey).Then([] { EXPECT_EQ(TextRows(), PageOfLines(1, 19)); });
  host.Press(EscKey);
  RunUntilZ();
  EXPECT_EQ(arrowPressed, -1);
  EXPECT_EQ(arrowHorizontal, -1);
}

TEST_F(InstructionsTest, AFileEmptiedBeforeTheWrapClosesTheViewer) {
  WriteFileBytes("quorblix.doc", Lines(1, 3));
  host.Press(FunctionKey(5)).Then([] {
    EXPECT_EQ(TextRows(), PageOfLines(1, 3));
    // The viewer goes back to the file when it wraps, so a change made while the first page is up
    // is met at the next Space.
    WriteFileBytes("quorblix.doc", "");
  });
  host.Press(CharKey(' '));
  // No Esc was sent, so the z is reached as a plain key only if the viewer closed by itself.
  RunUntilZ();
  ExpectAllAsBefore();
}

// Where the file is found: a player's own copy in the current directory
// first, then the one beside the program, then the installed one.
TEST_F(InstructionsTest, TheCurrentDirectoryThenBesideTheProgramThenTheInstalledCopy) {
  std::filesystem::create_directories("beside");
  std::filesystem::create_directories("installed");
  SetShippedFileDirectories({"beside", "installed"});
  // clang-format off
  struct Case {
    bool here, beside, installed;
    const char* shown;
  } cases[] = {
      {true, true, true, "here"},
      {false, true, true, "beside"},
      {false, false, true, "installed"},
      {true, false, true, "here"},
      {true, false, false, "here"},
      {false, true, false, "beside"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // All three places are cleared first, or a copy from the case before could answer for one that
    // should be absent.
    for (const char* place : {"quorblix.doc", "beside/quorblix.doc", "installed/quorblix.doc"}) {
      std::filesystem::remove(place);
    }
    if (c.here) WriteFileBytes("quorblix.doc", "here\r\n");
    if (c.beside) WriteFileBytes("beside/quorblix.doc", "beside\r\n");
    if (c.installed) WriteFileBytes("installed/quorblix.doc", "installed\r\n");
    host.Press(FunctionKey(5)).Then([&] { EXPECT_EQ(TextRows(), Page({c.shown})) << c.shown; });
    host.Press(EscKey);
    RunUntilZ();
  }
  // A directory of that name is not the file.
  std::filesystem::remove("quorblix.doc");
  std::filesystem::create_directories("quorblix.doc");
  // The last case left its copy in "beside", so the search has to pass over the directory and go
  // on to that one.
  EXPECT_EQ(FindShippedFile("quorblix.doc"), "beside/quorblix.doc");
}

// Whole runs: F5 from the pattern bar, and the arrows pressed meanwhile.
TEST(InstructionsRun, LeftInTheViewerMovesTheBarOnceItCloses) {
  WriteFileBytes("quorblix.doc", "the text\r\n");
  SetShippedFileDirectories({});
  ScriptedHost host;
  PastGreeting(host).Press(FunctionKey(5)).Then([] { EXPECT_EQ(RowText(5, 1, 8), "the text"); });
  // Two presses of Left move the bar by a single entry, because the viewer notes that an arrow was
  // pressed and which way, not how often.
  host.Press(LeftKey).Press(LeftKey).Press(EscKey).Then([&] {
    EXPECT_EQ(RowText(4, 3, 5), "Pick ");
    EXPECT_EQ(ReadCell(5, 60).attribute, 0x71);  // Custom, one entry left of the first
    EXPECT_EQ(ReadCell(5, 3).attribute, 0x5E);
  });
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_TRUE(EveryStepReached(host));
  // This test does not use the fixture, so it has to put the search directories back itself.
  ResetShippedFileDirectories();
}

// The instructions that come with the program: a heading at the top of every
// page after the first, no line wider than the screen, and the words a
// player needs to find the settings and the other ways to play.
TEST(ShippedInstructions, KeepTheirPagesAndSayWhereThingsAre) {
  const std::string text = FileBytes(std::filesystem::path(QUORBLIX_SOURCE_DIR) / "data" / "quorblix.doc");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    // It must stop the test here: npos + 2 wraps round to 1, and the loop would start over from
    // there without end.
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::vector<std::string> pages;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
    // Pages are cut as the viewer cuts them, by a fixed number of rows, so adding one line early
    // in the text pushes every later heading off the top of its page.
    if (i % InstructionsTextRows == 0) pages.emplace_back();
    pages.back() += lines[i] + "\n";
  }
  // The checks below index pages 5 and 6 directly, so a wrong count has to end the test before
  // them.
  ASSERT_EQ(pages.size(), 7u);
  for (std::size_t page = 1; page < pages.size(); ++page) {
    EXPECT_TRUE(pages[page].starts_with("\xC4\xC4\xC4 ")) << "page " << page + 1 << ":\n" << pages[page];
  }
  for (const char* words : {"current directory", "~/.config/quorblix/", "$XDG_CONFIG_HOME", "Delete it"}) {
    // Lines are joined with a newline, so a phrase such as "current directory" is found only if it
    // is not broken across two lines.
    EXPECT_NE(pages[5].find(words), std::string::npos) << words;
  }
  for (const char* words : {"--window", "--names", "web page"}) {
    EXPECT_NE(pages[6].find(words), std::string::npos) << words;
  }
}

}  // namespace

}  // namespace quorblix
