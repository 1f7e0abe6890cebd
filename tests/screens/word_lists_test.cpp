// The place-word (F9) and title-word (F10) lists, opened through their key
// events over a busy screen.
#include <string>
#include <vector>

#include "platform/shipped_files.h"
#include "program_fixture.h"
#include "screen/stored_images.h"
#include "side_screen_fixture.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// One list as the tests see it: the key that opens it, the stored image it must match cell for
// cell, and where its heading stands on row 1.
struct ListCase {
  const char* name;
  int functionKey;
  const ScreenImage* image;
  int headingColumn;
  const char* heading;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

const ListCase ListCases[] = {
    {"PlaceNames", 9, &PlaceNamesImage, 30, "PLACE NAMES"},
    {"Titles", 10, &TitlesImage, 34, "TITLES"},
};

// Compares the whole screen with the decoded image. Index i runs along the rows, so i = 80 is row
// 2, column 1. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectImageOnScreen(const ScreenImage& image) {
  const DecodedScreenImage decoded = DecodeScreenImage(image);
  ASSERT_EQ(decoded.cells.size(), std::size_t{ScreenCells});
  for (int i = 0; i < ScreenCells; ++i) {
    ASSERT_EQ(ReadCell(i / 80 + 1, i % 80 + 1), decoded.cells[static_cast<std::size_t>(i)]) << i;
  }
}

// The parameter comes through WithParamInterface because SideScreenTest already brings in the
// GoogleTest base class; TestWithParam would add a second one.
class WordListTest : public SideScreenTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  KeyPress Key() const { return FunctionKey(GetParam().functionKey); }
  void ExpectListShown() const {
    EXPECT_EQ(RowText(1, GetParam().headingColumn, static_cast<int>(std::string(GetParam().heading).size())),
              GetParam().heading);
  }
};

TEST_P(WordListTest, EachDismissKeyPutsBackEveryCellTheCursorAndTheColours) {
  // The three keys run one after another on the same host, so each round also starts from what the
  // last one put back.
  for (const KeyPress dismiss : {EscKey, CharKey(' '), EnterKey}) {
    int checks = 0;
    host.Press(Key()).Then([&] {
      ++checks;
      ExpectImageOnScreen(*GetParam().image);
    });
    host.Press(dismiss).Then([&] {
      ++checks;
      // Compared while the program is still running, straight after the key that closed the list;
      // ExpectAllAsBefore looks again once the run is over.
      EXPECT_EQ(AllCells(), before.cells);
    });
    RunUntilZ();
    EXPECT_EQ(checks, 2);
    ExpectAllAsBefore();
  }
}

TEST_P(WordListTest, OnMonochromeTheListIsInTheMonochromePairs) {
  SetImageMonochrome();
  host.Press(Key()).Then([] {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const int attribute = ReadCell(row, column).attribute;
        // White on black or grey on black; any other pair means that a colour attribute got
        // through.
        ASSERT_TRUE(attribute == 0x0F || attribute == 0x07) << row << "," << column << ": " << attribute;
      }
    }
  });
  host.Press(EscKey);
  RunUntilZ();
  ExpectAllAsBefore();
}

TEST_P(WordListTest, OtherKeysAreReadAndIgnoredAndTheOffKeysAreNotRemembered) {
  int checks = 0;
  host.Press(Key());
  for (const KeyPress key : {CharKey('a'), CharKey('q'), BackspaceKey, FunctionKey(9), FunctionKey(10), FunctionKey(4),
                             FunctionKey(5), FunctionKey(7), FunctionKey(2), HomeKey}) {
    host.Press(key).Then([&] {
      ++checks;
      ExpectImageOnScreen(*GetParam().image);
    });
  }
  // Had F4, F5 or F7 been remembered while the list was up, its screen would open as the list
  // closes and the cells would differ from before.
  host.Press(EscKey).Then([&] {
    ++checks;
    EXPECT_EQ(AllCells(), before.cells);
  });
  RunUntilZ();
  // Ten ignored keys and the closing Esc.
  EXPECT_EQ(checks, 11);
  ExpectAllAsBefore();
}

// Esc comes from the host after the list's key was taken and before its
// handler started: typed ahead of the list, so the list drops it.
TEST_P(WordListTest, ADismissKeyTypedAheadDoesNotCloseTheList) {
  host.PressNow(Key());
  // Takes the list's key out of the queue, so that the Esc pressed next is waiting when the list
  // starts.
  ReadKey();
  host.PressNow(EscKey);
  bool shown = false;
  host.Then([&] {
    shown = true;
    ExpectListShown();
  });
  // This is the key that really closes the list, as it is pressed only after the list has been
  // seen.
  host.Press(CharKey(' '));
  RunUntilZ();
  EXPECT_TRUE(shown);
  ExpectAllAsBefore();
}

TEST_P(WordListTest, OpeningAndClosingEachReachTheHostAsOneUpdate) {
  int presentsBefore = 0;
  int presentsOpen = 0;
  host.Then([&] { presentsBefore = host.presents(); });
  host.Press(Key()).Then([&] {
    presentsOpen = host.presents();
    // presented() gives the cells the host was handed, not the program's own screen, so this shows
    // that the one update already held the list.
    EXPECT_EQ(host.presented(1, GetParam().headingColumn).character, GetParam().heading[0]);
  });
  host.Press(EscKey).Then([&] {
    // One picture for opening and one for closing: drawing the list in several updates would raise
    // the count.
    EXPECT_EQ(presentsOpen - presentsBefore, 1);
    EXPECT_EQ(host.presents() - presentsOpen, 1);
    for (int i = 0; i < ScreenCells; ++i)
      ASSERT_EQ(host.presented(i / 80 + 1, i % 80 + 1), before.cells[std::size_t(i)]);
  });
  RunUntilZ();
}

TEST_P(WordListTest, ArrowsPressedMeanwhileAreRecordedForTheScreenBelow) {
  arrowPressed = 0;
  // Both arrows are pressed with the list up. The later one wins, so arrowHorizontal ends at 1,
  // for right.
  host.Press(Key()).Press(LeftKey).Press(RightKey).Then([] { EXPECT_EQ(arrowPressed, -1); });
  host.Press(EscKey);
  RunUntilZ();
  EXPECT_EQ(arrowHorizontal, 1);
  ExpectAllAsBefore();
}

TEST_P(WordListTest, TheClockStopsWhileTheListIsUpAndTicksOneSecondAfterItCloses) {
  ShowClock();
  const std::string opened = RowText(2, 71, 8);
  SetTimerEvent(EventOn);
  host.Press(Key());
  // The list stays up for 5.5 seconds with the clock stopped. After Esc the old time must still
  // stand at 0.9 seconds and be gone at 1.1, which places the tick one second after closing.
  host.After(5.5).Then([&] { ExpectImageOnScreen(*GetParam().image); }).Press(EscKey);
  host.After(0.9).Then([&] { EXPECT_EQ(RowText(2, 71, 8), opened); });
  host.After(0.2).Then([&] { EXPECT_NE(RowText(2, 71, 8), opened); });
  RunUntilZ();
}

INSTANTIATE_TEST_SUITE_P(Lists, WordListTest, ::testing::ValuesIn(ListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A list opened inside the quit question switches F4, F5 and F7 back on when
// it closes: from then on they work inside the question.
TEST(WordListNesting, AListInsideTheQuitQuestionGivesTheQuestionItsKeysBack) {
  // Gives the viewer a known first page to show; the F5 step below looks for its text.
  WriteFileBytes("quorblix.doc", "Page one\r\n");
  SetShippedFileDirectories({});
  ScriptedHost host;
  int checks = 0;
  // Confirms that a question is on row 10 and counts the visit, so a step that is skipped shows up
  // in the final total.
  auto questionUp = [&] {
    ++checks;
    EXPECT_EQ(RowText(10, 37, 6), "QUIT? ");
  };
  PastGreeting(host);
  // Before a list, F5 inside the question is an ordinary key: it answers no.
  host.Press(FunctionKey(7)).Then(questionUp).Press(FunctionKey(5)).Then([&] {
    ++checks;
    EXPECT_NE(RowText(10, 37, 6), "QUIT? ");
    EXPECT_NE(RowText(4, 35, 12), "INSTRUCTIONS");
  });
  // A list inside the question, then F5 opens the viewer over the question.
  host.Press(FunctionKey(7)).Then(questionUp).Press(FunctionKey(9)).Then([&] {
    ++checks;
    EXPECT_EQ(RowText(1, 30, 11), "PLACE NAMES");
  });
  // Esc closes only the list and the question is back. F5, which answered no earlier, now opens
  // the viewer.
  host.Press(EscKey).Then(questionUp).Press(FunctionKey(5)).Then([&] {
    ++checks;
    EXPECT_EQ(RowText(4, 35, 12), "INSTRUCTIONS");
    EXPECT_EQ(RowText(5, 1, 8), "Page one");
  });
  // F7 asks again over the question; its no leaves the first one waiting.
  host.Press(EscKey).Then(questionUp).Press(FunctionKey(7)).Then(questionUp).Press(CharKey('n')).Then(questionUp);
  // The first question is still waiting, so it takes a second no to get back to the main screen.
  host.Press(CharKey('n')).Then([&] {
    ++checks;
    EXPECT_NE(RowText(10, 37, 6), "QUIT? ");
  });
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  // Six visits to questionUp and four checks of their own.
  EXPECT_EQ(checks, 10);
  // The directories are shared by the whole process, so they are put back for the tests that
  // follow.
  ResetShippedFileDirectories();
}

}  // namespace

}  // namespace quorblix
