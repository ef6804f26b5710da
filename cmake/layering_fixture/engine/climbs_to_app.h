// A lower layer that reaches up: the layering check must refuse it.
#pragma once
#include "app/session.h"
