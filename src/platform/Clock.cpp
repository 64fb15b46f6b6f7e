/*
 * Keeps one process-wide pointer to an installed clock, with a static system clock as the
 * fallback. setClock returns the old pointer so that it can be put back.
 */
#include "Clock.h"

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock g_system;
const Clock* g_clock = nullptr;

} // namespace

const Clock& currentClock() {
    return g_clock ? *g_clock : g_system;
}

const Clock* setClock(const Clock* clock) {
    const Clock* previous = g_clock;
    g_clock = clock;
    return previous;
}

} // namespace platform
