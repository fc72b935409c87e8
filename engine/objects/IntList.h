#pragma once

#include <vector>

class TiXmlElement;

// Appends the ','-separated decimal integers of an attribute. Each piece is
// read as the C library reads an integer (leading blanks, a sign, digits;
// anything else ends it, no digits give 0) and clamped to the int range. An
// absent or empty attribute appends nothing.
void AppendIntList(const TiXmlElement* element, const char* name, std::vector<int>& out);
