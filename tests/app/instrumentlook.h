#pragma once

// "Открыть архив на приборе" chosen as a user chooses it, and waited for to its end.

#include "app/Unit2.h"
#include "archive/instrumentsearch.h"

#include <QAction>
#include <QSignalSpy>

// The window's look for the instrument.
inline InstrumentSearch *instrumentSearchOf(TForm1 &form)
{
    return form.findChild<InstrumentSearch *>();
}

// Chooses the command and waits until the window has had the look's answer; false when none
// came within 10 s.
inline bool lookForInstrument(TForm1 &form)
{
    InstrumentSearch *search = instrumentSearchOf(form);
    if (!search)
        return false;
    QSignalSpy finished(search, &InstrumentSearch::finished);
    form.N8->trigger();
    return finished.wait(10000);
}
