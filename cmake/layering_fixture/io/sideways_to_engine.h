// Two folders of one layer: neither may include the other.
#pragma once
#include "engine/dispatch.h"
