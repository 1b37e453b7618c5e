// The add-in's reference to the host IDE's application object.
#pragma once

#include "vbide.h"

// The host IDE's application object that the connector was given, or none.
// Set by the connector (or by a program that stands in for a host); read by
// the wizard's code hand-over.
extern vbide::Application* goVBInst;
