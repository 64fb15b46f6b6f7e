#pragma once

#include "ProductParameters.h"

// This product's constants, installed into the engine by main().
ProductParameters larkspanProduct();
