#include <cstdlib>
#include <string>
#include <vector>

#include "host/terminal/colour_query.h"
#include "host/terminal/terminal_host.h"
#include "platform/signals.h"

namespace quorblix {

// A terminal whose description says 8 or 16 colours may take 256 or direct
// ones (xterm under TERM=xterm, a terminal reached over ssh without
// COLORTERM): it is asked, once the program first wants colours (never under
// NO_COLOR without the colour switch), and what it answers it takes is used.
// One that does not answer is sent no colour its description does not list.
void TerminalHost::PrepareColourQuestion(const TerminalOptions& options) {
  const char* type = std::getenv("TERM");
  colourQuestionDue_ = !options.themeColours &&
                       (available_ == TerminalColours::Eight || available_ == TerminalColours::Sixteen) &&
                       MayAskColours(type != nullptr ? type : "");
  AskColoursWhenWanted();
}

void TerminalHost::AskColoursWhenWanted() {
  if (!colourQuestionDue_ || !colourWanted_ || !active_) return;
  colourQuestionDue_ = false;
  const std::int64_t deadline = Now() + ColourAnswerDelayMicros;
  ColourAnswers answers = AskTerminal(ColourQuestion(), deadline);
  // Only a terminal that reports its rendition is set a colour to report.
  if (answers.closed && answers.reportsRendition && answers.colours != TerminalColours::TrueColour) {
    const ColourAnswers rendition = AskTerminal(RenditionQuestion(), deadline);
    if (rendition.colours) {
      answers.colours = answers.colours ? RicherColours(*answers.colours, *rendition.colours) : rendition.colours;
    }
  }
  if (!answers.colours) return;
  available_ = RicherColours(available_, *answers.colours);
  ChooseColours();
}

// Sends the question and reads until its device attributes come or the
// deadline passes. Keys typed meanwhile are kept; answers that come later
// are dropped by the key decoder.
ColourAnswers TerminalHost::AskTerminal(std::string_view question, std::int64_t deadline) {
  WriteRaw(std::string(question));
  std::vector<std::string> answers;
  ColourAnswers read;
  while (!read.closed && TerminationSignal() == 0) {
    const std::int64_t remaining = deadline - Now();
    if (remaining <= 0) break;
    if (!AwaitInput(remaining)) break;
    for (std::string& answer : decoder_.TakeAnswers()) answers.push_back(std::move(answer));
    read = ReadColourAnswers(answers);
  }
  return read;
}

}  // namespace quorblix
