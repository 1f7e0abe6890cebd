// Random names from the current pattern, and the name area of the main screen.
#pragma once

#include <cstdint>
#include <string>

#include "names/letter_sets.h"

constexpr int NameAreaTop = 9;
constexpr int NameAreaLeft = 2;
constexpr int NameAreaBottom = 24;
constexpr int NameAreaRight = 79;
constexpr int NameAreaWidth = NameAreaRight - NameAreaLeft + 1;

// One letter of the set, drawn until a letter in use comes up.
std::string DrawLetter(const LetterSet& set);
// A name as long as the pattern: slots drawn, literals copied in lower case.
std::string GenerateName(const std::string& pattern);
// Capitalises the first character and every character after a run of spaces.
void CapitaliseName(std::string& name);
// Turns a one-character string into its capital letter, where it has one.
void CapitalLetter(std::string& letter);
// Clears the name area and fills it with names made from currentPattern.
void FillNameArea();
// The fill's placement of a name of the given length at (row, column): it
// stays there when it fits on the row, else moves to the start of the next
// row. False when that row is below the area (the name is dropped).
bool FitNameInArea(int& row, int& column, int nameLength);
// How many names of the given length one fill shows.
int NameAreaCapacity(int nameLength);
