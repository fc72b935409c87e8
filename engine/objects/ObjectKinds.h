#pragma once

class TBaseObjectFactory;

// Registers the object kinds of this layer (video, finish wrapper, ghost,
// infrared) with the factory; called once at start-up.
void RegisterObjectKinds(TBaseObjectFactory& factory);

// Registers the tool kinds of this layer (the ghost catcher) with the tools
// manager; called once at start-up.
void RegisterObjectToolKinds();
