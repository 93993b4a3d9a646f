// The names of the behaviour and order kinds, as the debug overlay shows
// them (the tables live with the order code in sea/order.cpp).
#pragma once

#include "sea/order.h"

// By kind; the last entry is MAX.
extern const char* const BehaviourKindName[BEHAVIOUR_MAX + 1];
extern const char* const OrderKindName[ORDER_MAX + 1];
