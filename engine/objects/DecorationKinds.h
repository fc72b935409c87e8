#pragma once

class TBaseObjectFactory;

// The self-running and time-driven kinds (clock hands that tick, fades,
// timers, lights, sequences, text and collection kinds); called once by
// RegisterObjectKinds.
void RegisterDecorationKinds(TBaseObjectFactory& factory);
