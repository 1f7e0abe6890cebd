#include "screen/windows.h"

std::string windowBuffer;
