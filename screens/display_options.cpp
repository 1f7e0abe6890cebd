/*
 * Settles the colour and sound choices from the equipment word and the command line, and selects
 * the text mode to match before returning.
 */
#include "screens/display_options.h"

#include <string>

#include "screen/console.h"

namespace quorblix {

DisplayOptions SelectDisplayOptions() {
  DisplayOptions options;
  // Both bits must be set: 0x20 alone still counts as colour.
  const bool monochromeAdapter = (EquipmentWord() & 0x30) == 0x30;
  options.colour = monochromeAdapter ? 0 : -1;
  const std::string commandLine = CommandLine();
  if (commandLine.find('M') != std::string::npos) options.colour = 0;
  if (commandLine.find('C') != std::string::npos) options.colour = -1;
  SelectTextMode(0, options.colour != 0);
  options.sound = -1;
  if (commandLine.find('S') != std::string::npos) options.sound = 0;
  return options;
}

}  // namespace quorblix
