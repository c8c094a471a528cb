#pragma once

// A seam for tests: lets a test make an export's worker threads fail at a chosen step, to show
// that every failure there reaches the thread that waits for the work and ends the export as
// any other error does. The program itself never installs a fault; none installed, a step
// costs one atomic load.
namespace workerfaults {

enum class Step {
    Compression, // a page's content stream, on whichever thread compresses it
    PageWrite,   // a page handed to the file on the page writer's thread
};

using Fault = void (*)(Step step);

// Installs fault for every step from now on; null removes it.
void install(Fault fault);

// Called by a worker before each step: runs the installed fault, which may throw.
void beforeStep(Step step);

} // namespace workerfaults
