#pragma once

#include "platform/progress.h"

#include <QList>

// A progress that records what long work shows on it: every maximum and every value, in order.
class ProgressRecorder final : public Progress
{
public:
    void setMaximum(int maximum) override { maxima.append(maximum); }
    void setValue(int value) override { values.append(value); }

    QList<int> maxima;
    QList<int> values;
};
