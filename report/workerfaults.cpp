/*
 * Keeps one optional fault in an atomic pointer, run by workers before each step.
 */
#include "report/workerfaults.h"

#include <atomic>

namespace {

std::atomic<workerfaults::Fault> g_fault{nullptr};

} // namespace

void workerfaults::install(Fault fault)
{
    g_fault.store(fault, std::memory_order_release);
}

void workerfaults::beforeStep(Step step)
{
    if (const Fault fault = g_fault.load(std::memory_order_acquire))
        fault(step);
}
