#include "vbinst.h"

vbide::Application* goVBInst = nullptr;
