#pragma once

#include "archive/loadprogress.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Records what a load shows: the progress bar's maximum and positions, and the status texts.
class RecordingProgress final : public LoadProgress
{
public:
    void setMaximum(int value) override { maximum = value; }
    void setValue(int value) override
    {
        values.append(value);
        if (failAtValue && value == *failAtValue)
            throw std::runtime_error("the progress failed");
    }
    void setStatusText(const QString &text) override { statusTexts.append(text); }

    int maximum = -1;
    QList<int> values;
    QStringList statusTexts;
    // Makes the progress raise when it reaches this value, half-way through a fill.
    std::optional<int> failAtValue;
};
