#pragma once

class TBaseObjectFactory;

// Registers the object kinds of this layer (video, finish wrapper, ghost,
// infrared) with the factory; called once at start-up.
void RegisterObjectKinds(TBaseObjectFactory& factory);
