/*
 * Holds one process-wide ProductParameters copy, replaced whole by installProductParameters and
 * read by reference.
 */
#include "ProductParameters.h"

namespace {
ProductParameters g_parameters;
}

const ProductParameters& productParameters() {
    return g_parameters;
}

void installProductParameters(const ProductParameters& parameters) {
    g_parameters = parameters;
}
