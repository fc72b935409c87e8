#pragma once

class TiXmlElement;

// A duration in seconds from an attribute. "nan" or "inf" (or a value beyond
// the float range) would leave a fade or glide running for ever, so such a
// text keeps the default and logs a line.
float GetSecondsAttribute(const TiXmlElement* element, const char* name, float def);
